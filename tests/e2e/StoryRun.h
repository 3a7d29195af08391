#pragma once
// A story chain played as a player plays it: a timeline of taps and keys built
// frame by frame, the title's Continue and the HUD's save to slot 1, and what
// a dump tells of the story (the event log, the Book's lists, the task panel).
#include <algorithm>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "MirageRun.h"

namespace e2e {

// Chapter 1's story events as its last scene leaves them: the golem fought, Tariq in ruins.
inline const std::vector<const char*>& chapterOneStory() {
    static const std::vector<const char*> events{
        "Tutorial-Walk", "Tutorial-Fight", "Tutorial-Fight-End", "Tutorial-Potion", "Tutorial-Potion-End",
        "Tutorial-Split-Tutorial-Dagger", "Get-Dagger", "Zared-Wakeup", "Jameel-Nightjar", "Dunia-Shaman", "Kareem-Quest",
        "Get-Tongue", "Tutorial-Wanted", "Tutorial-Djinn", "Kareem-Quest-End", "Armadillo-Meeting", "Armadillo-Meeting-End",
        "Armadillo-Meeting-End-2", "Armadillo-Finish", "Meet-In-House", "Kareem-Anger", "Ghost-Start", "Ghost-Start-2",
        "Ghost-End", "Masha-Kick", "Brother-Scarf", "Scarf-Back", "Dunia-Request", "Coop-End", "EvilShaman-Clue",
        "EvilShaman-Meeting", "Azalea-Invite", "Azalea-Meet", "Azalea-Quest", "Azalea-Fight", "Azalea-End", "Misha-Clue",
        "Quake-Clue", "Quake-Meet-End", "BM-Quest", "BM-Fight", "BM-Found", "BM-Tutorial", "BM-Try", "Scripture-Binder",
        "Eggs-Clue", "Eggs-Room", "Eggs-Thief", "Eggs-Auction", "Eggs-Morning", "Eggs-Antique", "Eggs-Exotic", "Eggs-Check",
        "Eggs-End", "NightScorpion-Start", "NightScorpion-Mid", "NightScorpion-Shaman", "NightScorpion-End",
        "Scorpion-Clue", "Scorpion-Catch", "Scorpion-Shaman", "Mayor-Clue", "Mayor-Rescue", "Mayor-Sanaz", "Mayor-Fight",
        "Mayor-End", "Zuhal-Start", "Dunia-Tired", "Restaurant-Champ", "Restaurant-Flashback", "Hamid-Search", "Inn-Clue",
        "Inn-Found", "Inn-Back", "Highland-Fight", "Shaman-Mayor", "QueenFlies-End", "Ziv-Stolen", "Ziv-Infiltrate",
        "Ziv-Found", "Ziv-End", "Aslan-Clue", "Aslan-Clue-End", "Aslan-Meet", "Golem-Djinn", "Golem-Djinn-2", "Golem-Meeting",
        "Golem-End"};
    return events;
}

// The scenes of Zuhal's chain up to the queen of the flies that the list above leaves out.
inline const std::vector<const char*>& zuhalScenesToTheQueen() {
    static const std::vector<const char*> events{"Inn-Fight", "Highland-Split", "Highland-Djinn", "Expert-First-Meet",
                                                 "Expert-First-Meet-End", "Expert-Second-Meet", "Expert-Second-Meet-End",
                                                 "Expert-Third-Meet", "Expert-Third-Meet-End", "QueenFlies-Meeting"};
    return events;
}

class StoryRun : public Scenario {
protected:
    using Json = nlohmann::json;

    // A slot's quests the story has left behind, finished as it leaves them; those of `keep` stay as they are.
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

    // Slot 1 as the game saves it on the world map by `place`, chapter 1's story started up to
    // `last` and with the events of `more`; the quests it leaves behind are finished but those of
    // `keep`, which the story must have left on, and the places of `opened` open as its roads left
    // them. Returns the slot's text; every language's run starts from it again.
    std::string saveChapterOneSlot(const std::string& last, const std::vector<const char*>& more, const std::string& place,
                                   const std::vector<std::string>& keep, const std::vector<std::string>& opened = {}) {
        nlohmann::ordered_json started = nlohmann::ordered_json::object();
        for (const char* e : chapterOneStory()) {
            started[e] = true;
            if (last == e) break;
        }
        for (const char* e : more) started[e] = true;
        writeFile(file("save.txt"), "100 event changeMap {\"target\": \"Dulshara\", \"type\": \"Places\", \"lastScene\": \"" + place +
                                        "\"}\n400 event saveAll {\"slot\": 1}\n");
        auto r = run({"--headless", "--frames", "420", "--set", "isSplashScreen=false", "--set", "gameMode=default",
                      "--set", "sceneCurrent=tariq", "--set", "sceneType=City", "--set", "period=noon",
                      "--set", "startedEvent=" + nlohmann::ordered_json{{"default", started}}.dump(), "--input",
                      file("save.txt").string()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        auto rec = nlohmann::ordered_json::parse(slurp(docs() / "saveSlot1"), nullptr, false);
        if (rec.is_discarded() || !rec.contains("QuestManager")) {
            ADD_FAILURE() << "no slot saved on the world map by " << place;
            return "";
        }
        EXPECT_EQ(rec["PlaceManager"]["currentActive"], place);
        for (const auto& name : keep) EXPECT_TRUE(rec["QuestManager"]["active"].contains(name)) << "the story leaves " << name << " on";
        finishQuestsBut(rec, keep);
        for (const auto& name : opened) rec["PlaceManager"]["openedPlaces"][name] = true;
        writeFile(docs() / "saveSlot1", rec.dump());
        return slurp(docs() / "saveSlot1");
    }

    std::ostringstream in;
    void at(long frame, const std::string& what) { in << frame << " " << what << "\n"; }
    // Each key held from the end of the one before it.
    void hold(long from, const std::vector<std::pair<std::string, long>>& keys) {
        for (const auto& [key, until] : keys) {
            at(from, "key-down " + key);
            at(until, "key-up " + key);
            from = until;
        }
    }
    // The attack button, also a door's and a talk's action.
    void act(long frame) { at(frame, "key J"); }
    // Steps from a frame on: `frame` is where the next one starts.
    long frame = 0;
    void keys(const std::string& key, long frames) {
        at(frame, "key-down " + key);
        frame += frames;
        at(frame, "key-up " + key);
    }
    // A step and a breath before the next.
    void go(const char* key, long frames) {
        keys(key, frames);
        frame += 2;
    }
    void rest(long frames) { frame += frames; }
    // A question asked by the button (a bed, a hidden spot), its line shown whole and its second answer taken.
    void takeTheSecondAnswer() {
        act(frame);
        frame += 15;
        at(frame, "tap 240 290");
        at(frame + 6, "tap 240 290");
        at(frame + 15, "tap 264 96");
        frame += 30;
    }
    // The attack button every 12 frames for `frames`, turning left and right now and then
    // so that a foe behind the hero is met too; then a breath.
    void fight(long frames) {
        const long end = frame + frames;
        for (int k = 1; frame < end; ++k) {
            act(frame);
            frame += 12;
            if (k % 8 == 0) keys((k / 8) % 2 ? "Left" : "Right", 3);
        }
        frame += 30;
    }
    // The button held on a door until its bar is full, and the change of room.
    void throughTheDoor() {
        keys("J", 60);
        frame += 160;
    }
    // A drag across the world map, in five steps.
    void drag(long from, int x0, int y0, int x1, int y1) {
        at(from, "touch-began " + std::to_string(x0) + " " + std::to_string(y0));
        for (int i = 1; i <= 5; ++i)
            at(from + 3 * i, "touch-moved " + std::to_string(x0 + (x1 - x0) * i / 5) + " " + std::to_string(y0 + (y1 - y0) * i / 5));
        at(from + 18, "touch-ended " + std::to_string(x1) + " " + std::to_string(y1));
    }
    // "Continue", the card of slot 1, "yes".
    void continueSlot1() {
        at(60, "tap 448 220");
        at(140, "tap 244 160");
        at(160, "tap 329 182");
    }
    // "Continue", the automatic slot's card, "yes".
    void continueSlot0() {
        at(60, "tap 448 220");
        at(140, "tap 244 98");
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

    // Plays the timeline from the title in `lang`, dialogs skipped unless asked
    // for, with a dump of `parts` at each frame of `dumps`, read back in that order.
    std::vector<Json> playFromTitle(const std::string& lang, long frames, const std::vector<long>& dumps,
                                    const std::string& parts, bool skipDialogs = true, const std::vector<std::string>& more = {}) {
        writeFile(file("in.txt"), in.str());
        std::vector<std::string> args{"--headless", "--frames", std::to_string(frames), "--set", "isSplashScreen=false",
                                      "--set", "gameMode=menu", "--set", std::string("skipDialogs=") + (skipDialogs ? "true" : "false"),
                                      "--set", "lang=" + lang, "--input", file("in.txt").string()};
        args.insert(args.end(), more.begin(), more.end());
        for (long f : dumps)
            args.insert(args.end(), {"--dump", dumpArg(f, "d" + std::to_string(f) + ".json", parts)});
        auto r = run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::vector<Json> out;
        for (long f : dumps) out.push_back(json("d" + std::to_string(f) + ".json"));
        return out;
    }

    // The event log's entries, "name start" / "name end", in order.
    static std::vector<std::string> eventLog(const Json& d) {
        std::vector<std::string> out;
        for (auto& e : d["scene"]["EventManager"]["eventLog"])
            out.push_back(e["event"].get<std::string>() + " " + e["phase"].get<std::string>());
        return out;
    }
    // Each event started and ended in its turn: the event log's entries for them.
    static std::vector<std::string> playedInTurn(std::initializer_list<const char*> events) {
        std::vector<std::string> out;
        for (const char* e : events) {
            out.push_back(std::string(e) + " start");
            out.push_back(std::string(e) + " end");
        }
        return out;
    }
    // The event log ends with these events, each started and ended in its turn.
    static ::testing::AssertionResult logEndsWith(const Json& d, std::initializer_list<const char*> events) {
        const auto log = eventLog(d), played = playedInTurn(events);
        if (log.size() >= played.size() && std::equal(played.begin(), played.end(), log.end() - played.size()))
            return ::testing::AssertionSuccess();
        auto fail = ::testing::AssertionFailure() << "the event log:";
        for (const auto& e : log) fail << " \"" << e << "\"";
        return fail;
    }
    // The ids of one of the Book's lists ("bookListTown", "bookListChar" ...).
    static std::vector<std::string> bookIds(const Json& d, const char* list) {
        std::vector<std::string> out;
        for (auto& e : d["scene"]["HUD"]["PauseMenu"]["pages"]["Book"]["record"][list]) out.push_back(e["id"]);
        return out;
    }
    static const Json& task(const Json& d) { return d["scene"]["HUD"]["RecentTask"]; }
};

} // namespace e2e
