#pragma once
// A story chain played as a player plays it: a timeline of taps and keys built
// frame by frame, the title's Continue and the HUD's save to slot 1, and what
// a dump tells of the story (the event log, the Book's lists, the task panel).
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "MirageRun.h"

namespace e2e {

class StoryRun : public Scenario {
protected:
    using Json = nlohmann::json;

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

    // Plays the timeline from the title in `lang`, dialogs skipped, with a dump
    // of `parts` at each frame of `dumps`, read back in that order.
    std::vector<Json> playFromTitle(const std::string& lang, long frames, const std::vector<long>& dumps,
                                    const std::string& parts) {
        writeFile(file("in.txt"), in.str());
        std::vector<std::string> args{"--headless", "--frames", std::to_string(frames), "--set", "isSplashScreen=false",
                                      "--set", "gameMode=menu", "--set", "skipDialogs=true", "--set", "lang=" + lang,
                                      "--input", file("in.txt").string()};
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
    // The ids of one of the Book's lists ("bookListTown", "bookListChar" ...).
    static std::vector<std::string> bookIds(const Json& d, const char* list) {
        std::vector<std::string> out;
        for (auto& e : d["scene"]["HUD"]["PauseMenu"]["pages"]["Book"]["record"][list]) out.push_back(e["id"]);
        return out;
    }
    static const Json& task(const Json& d) { return d["scene"]["HUD"]["RecentTask"]; }
};

} // namespace e2e
