#pragma once
// What the mini-game scenarios share: a copy of the data with a host NPC in
// the test town's townsman's place, a run on that town in a language, taps,
// and the dialog box as the probe shows it.
#include "MirageRun.h"

#include <algorithm>
#include <fstream>
#include <map>

namespace e2e {

class MiniGameScenario : public Scenario {
protected:
    using Json = nlohmann::json;

    void SetUp() override {
        Scenario::SetUp();
        data_ = copyData();
    }
    void hostOnTestTown(const std::string& alias) {
        editJson(data_ / "Image" / "City" / "Test-Town" / "Test-Town.json", [&](Json& map) {
            for (auto& n : map["npc"])
                if (n["alias"] == "Townsman") n["alias"] = alias;
        });
    }
    // The host texts of a game ("auction", "eating-contest") in a language.
    Json hostTexts(const std::string& lang, const std::string& game) const {
        static const std::map<std::string, std::string> files = {{"0", "ID/MiniGameList-Localized-id.json"},
                                                                 {"1", "EN/MiniGameList-Localized-en.json"},
                                                                 {"2", "JP/MiniGameList-Localized-jp.json"}};
        return Json::parse(std::ifstream(data_ / "Text" / files.at(lang)))[game];
    }
    // A run on the test town at noon, dumping `parts` at each frame; the last dump has no ERROR line.
    std::map<int, Json> play(const std::string& lang, const std::string& timeline, const std::vector<int>& dumps,
                             const std::string& parts, bool keepSlots = false, const std::string& seed = "7",
                             const std::vector<std::string>& more = {}) {
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}, "SettingManager": {"dialogSpeed": 3}})");
        if (!keepSlots) fs::remove(docs() / "saveSlot1");
        std::vector<std::string> args{"--headless", "--seed", seed, "--screen", "960x640", "--set", "isSplashScreen=false",
                                      "--set", "gameMode=default", "--set", "sceneCurrent=Test-Town", "--set",
                                      "sceneType=City", "--set", "period=noon", "--set", "lang=" + lang, "--frames",
                                      std::to_string(dumps.back() + 1)};
        args.insert(args.end(), more.begin(), more.end());
        return playDumping(timeline, dumps, std::move(args), parts, dataPrefix());
    }
    static std::string tap(int frame, double x, double y) {
        return std::to_string(frame) + " tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
    }
    static std::string taps(int from, int to, double x, double y, int every = 10) {
        std::string t;
        for (int f = from; f <= to; f += every) t += tap(f, x, y);
        return t;
    }
    // Walks up to the host at (x + 35, y) and talks; the dialog is tapped on until frame at + 180.
    static std::string talk(int at, double x, double y) {
        std::string t = std::to_string(at) + " event testPlacePlayer {\"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y) + "}\n";
        t += std::to_string(at + 30) + " event playerAction {\"data\": {\"phase\": \"ended\"}}\n";
        return t + taps(at + 50, at + 180, 240, 290);
    }
    static const Json& dialog(const Json& d) { return d["scene"]["HUD"]["Dialog"]; }
    static std::string unwrapped(const Json& dialog) {
        std::string t = dialog["text"];
        t.erase(std::remove(t.begin(), t.end(), '\n'), t.end());
        return t;
    }
    static std::vector<std::string> options(const Json& d) {
        std::vector<std::string> out;
        for (auto& o : dialog(d)["choices"]["options"]) out.push_back(o["text"]);
        return out;
    }

    fs::path data_;
};

} // namespace e2e
