#pragma once
// What a story chain's scenario shares: the slot the game saves at the chain's
// start, the input written frame by frame as a player plays it, and the
// probe's records a chain reads (the event log, the quests, the task panel).
#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "MirageRun.h"

namespace e2e {

// The story events of chapter 1, from the first walk to the mayor's end.
inline const std::vector<const char*>& chapterOneStory() {
    static const std::vector<const char*> events{
        "Tutorial-Walk", "Tutorial-Fight", "Tutorial-Fight-End", "Tutorial-Potion", "Tutorial-Potion-End",
        "Tutorial-Split-Tutorial-Dagger", "Get-Dagger", "Zared-Wakeup", "Jameel-Nightjar", "Dunia-Shaman",
        "Kareem-Quest", "Get-Tongue", "Tutorial-Wanted", "Tutorial-Djinn", "Kareem-Quest-End", "Armadillo-Meeting",
        "Armadillo-Meeting-End", "Armadillo-Meeting-End-2", "Armadillo-Finish", "Meet-In-House", "Kareem-Anger",
        "Ghost-Start", "Ghost-Start-2", "Ghost-End", "Masha-Kick", "Brother-Scarf", "Scarf-Back", "Dunia-Request",
        "EvilShaman-Clue", "EvilShaman-Meeting", "Azalea-Invite", "Azalea-Meet", "Azalea-Quest", "Azalea-Fight",
        "Azalea-End", "Misha-Clue", "Quake-Clue", "Quake-Meet-End", "BM-Quest", "BM-Fight", "BM-Found",
        "BM-Tutorial", "BM-Try", "Scripture-Binder", "Eggs-Clue", "Eggs-Room", "Eggs-Thief", "Eggs-Auction",
        "Eggs-Morning", "Eggs-Antique", "Eggs-Exotic", "Eggs-Check", "Eggs-End", "NightScorpion-Start",
        "NightScorpion-Mid", "NightScorpion-Shaman", "NightScorpion-End", "Scorpion-Clue", "Scorpion-Catch",
        "Scorpion-Shaman", "Mayor-Clue", "Mayor-Rescue", "Mayor-Sanaz", "Mayor-Fight", "Mayor-End"};
    return events;
}

class StoryChain : public Scenario {
protected:
    // A slot's quests the story has left behind, finished as it leaves them; `keep` stays active.
    static void finishQuestsBut(nlohmann::ordered_json& slot, const std::vector<std::string>& keep) {
        auto& q = slot["QuestManager"];
        std::vector<std::string> done;
        for (auto it = q["active"].begin(); it != q["active"].end(); ++it)
            if (std::find(keep.begin(), keep.end(), it.key()) == keep.end()) done.push_back(it.key());
        for (const auto& name : done) {
            auto quest = q["active"][name];
            q["active"].erase(name);
            quest["status"] = "finished";
            quest["currentTaskIndex"] = quest["tasks"].size();
            q["finished"][name] = quest;
        }
    }

    std::ostringstream in;
    void at(long frame, const std::string& what) { in << frame << " " << what << "\n"; }
    void hold(long from, const std::vector<std::pair<std::string, long>>& keys) {
        for (const auto& [key, until] : keys) {
            at(from, "key-down " + key);
            at(until, "key-up " + key);
        }
    }
    // The attack button, also a door's and a talk spot's action.
    void act(long frame) { at(frame, "key J"); }
    // "Continue", the card of slot 1, "yes".
    void continueSlot1() {
        at(60, "tap 448 220");
        at(140, "tap 244 160");
        at(160, "tap 329 182");
    }
    // The HUD's save button, slot 1's card, "Save", OK, and the menu closed.
    void saveToSlot1(long from) {
        at(from, "tap 542 110");
        at(from + 30, "tap 383 141");
        at(from + 50, "tap 329 182");
        at(from + 100, "tap 284 182");
        at(from + 130, "tap 18 17");
    }

    // The event log's entries, "name start" / "name end", in order.
    static std::vector<std::string> eventLog(const nlohmann::json& d) {
        std::vector<std::string> out;
        for (auto& e : d["scene"]["EventManager"]["eventLog"])
            out.push_back(e["event"].get<std::string>() + " " + e["phase"].get<std::string>());
        return out;
    }
    static const nlohmann::json& task(const nlohmann::json& d) { return d["scene"]["HUD"]["RecentTask"]; }
    static const nlohmann::json& active(const nlohmann::json& d) { return d["scene"]["QuestManager"]["active"]; }
};

} // namespace e2e
