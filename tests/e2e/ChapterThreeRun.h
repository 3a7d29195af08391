#pragma once
// Chapter 3's slots as the game saves them on the world map: the story behind
// the hero up to a point, the place opened and the slot saved there.
#include <algorithm>
#include <string>
#include <vector>

#include "StoryRun.h"

namespace e2e {

// A slot saved on the world map at `place` with `started` behind the hero: the
// place opened, the world map reached there, and slot 1 saved by the game.
class ChapterThreeRun : public StoryRun {
protected:
    using OJson = nlohmann::ordered_json;
    void saveOnTheWorldMapAt(const std::string& place, const std::vector<const char*>& started) {
        writeFile(file("save.txt"), "90 event openPlace {\"place\": \"" + place + "\"}\n" + toTheWorldMap(100, place) +
                                        "400 event saveAll {\"slot\": 1}\n");
        saveWith(started, 420, {});
        ASSERT_EQ(OJson::parse(slurp(docs() / "saveSlot1"))["PlaceManager"]["currentActive"], place);
    }
    // The same with the story's main quests before the siege behind the hero (and
    // the quests of `alsoFinished`) and a hero strong enough for the siege (or of `stats`); nothing but the story opens the place:
    // the world map is first reached at Hadjara, where `place` must show opened.
    void saveOnTheWorldMapBeforeTheSiege(const std::string& place, const std::vector<const char*>& started,
                                         const std::vector<const char*>& alsoFinished = {},
                                         const std::string& stats = R"({"level": 45, "str": 90, "dex": 45, "int": 45, "vit": 90})") {
        OJson finished = OJson::array();
        for (const char* q : alsoFinished) finished.push_back(q);
        const OJson rows = OJson::parse(slurp(fs::path(MIRAGE_SOURCE_DIR) / "data/Text/Quests.json"));
        for (auto it = rows.begin(); it != rows.end(); ++it)
            if (it->value("isMainQuest", false) && it.key() != "shammas") finished.push_back(it.key());
        writeFile(file("save.txt"), "90 event openPlace {\"place\": \"hadjara\"}\n" + toTheWorldMap(100, "hadjara") +
                                        toTheWorldMap(400, place) + "700 event saveAll {\"slot\": 1}\n");
        saveWith(started, 720, {"--set", "questFinished=" + OJson{{"default", finished}}.dump(), "--set", "baseStats=" + stats, "--dump",
                                dumpArg(380, "opened.json", "scene.field.worldMap.openedPlaces")});
        const auto opened = json("opened.json")["scene"]["field"]["worldMap"]["openedPlaces"];
        ASSERT_TRUE(std::find(opened.begin(), opened.end(), place) != opened.end()) << "opened: " << opened.dump();
        ASSERT_EQ(OJson::parse(slurp(docs() / "saveSlot1"))["PlaceManager"]["currentActive"], place);
    }

private:
    static std::string toTheWorldMap(long frame, const std::string& place) {
        return std::to_string(frame) + " event changeMap {\"target\": \"Dulshara\", \"type\": \"Places\", \"lastScene\": \"" +
               place + "\"}\n";
    }
    void saveWith(const std::vector<const char*>& started, long frames, const std::vector<std::string>& more) {
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        OJson record = OJson::object();
        for (const char* e : started) record[e] = true;
        std::vector<std::string> args{"--headless", "--frames", std::to_string(frames), "--set", "isSplashScreen=false",
                                      "--set", "gameMode=default", "--set", "sceneCurrent=hadjara-residential", "--set",
                                      "sceneType=City", "--set", "period=noon", "--set",
                                      "startedEvent=" + OJson{{"default", record}}.dump(), "--input", file("save.txt").string()};
        args.insert(args.end(), more.begin(), more.end());
        auto r = run(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
};

} // namespace e2e
