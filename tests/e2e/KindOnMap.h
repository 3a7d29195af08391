#pragma once
// One enemy kind on a small battle map of ours (tests/e2e/maps/<map>.json)
// beside the hero, its stats tuned for the run, an input timeline played and
// the probe read at the frames asked for.
#include <functional>

#include "MirageRun.h"

namespace e2e {

// The first enemy of a kind in a dumped scene; null when there is none.
inline nlohmann::json enemyOf(const nlohmann::json& scene, const std::string& kind) {
    for (auto& e : scene["field"]["enemies"])
        if (e["kind"] == kind) return e;
    return nullptr;
}
// The attack key from `frame` on, every `gap` frames, `times` times.
inline std::string attackKey(int frame, int times, int gap) {
    std::string t;
    for (int i = 0; i < times; ++i) t += std::to_string(frame + i * gap) + " key J\n";
    return t;
}
// A kind's name as a test's name ("final-boss" is "finalboss").
inline std::string kindTestName(std::string kind) {
    std::erase(kind, '-');
    return kind;
}

class KindOnMap : public Scenario {
protected:
    struct Placement {
        std::string map, kind;
        double x = 0, y = 0;
        std::function<void(nlohmann::json& stats)> tune; // null: the kind's own stats
        std::string timeline;
        std::vector<int> looks; // frames dumped, ascending
        bool dungeonBoss = false; // placed as a dungeon's boss, as the maps place one
    };
    std::string appSave = R"({"EulaManager": {"Agree": true}})";
    std::function<void(const fs::path& data)> moreData; // more changes to the run's data
    // The parts of the probe dumped: a look hands back no more than the scene and the log.
    std::string dumpParts = "log,scene";
    // The scene of each look, with no ERROR line in its log.
    std::vector<nlohmann::json> play(const Placement& p) {
        using Json = nlohmann::json;
        const fs::path data = copyData();
        if (moreData) moreData(data);
        Json map = Json::parse(slurp(fs::path(MIRAGE_SOURCE_DIR) / "tests" / "e2e" / "maps" / (p.map + ".json")));
        map["enemy"] = Json::array({{{"name", p.kind}, {"section", "1"}, {"x", p.x}, {"y", p.y}, {"minLevel", 1}, {"maxLevel", 1}}});
        if (p.dungeonBoss) map["enemy"][0]["isDungeonBoss"] = true;
        fs::create_directories(data / "Image" / "Battle" / p.map);
        writeFile(data / "Image" / "Battle" / p.map / (p.map + ".json"), map.dump(1));
        if (p.tune) editJson(data / "Image" / "Enemy" / p.kind / "stats.json", p.tune);
        writeFile(docs() / "appSave", appSave);
        writeFile(file("in.txt"), p.timeline);
        std::vector<std::string> args{"--headless", "--seed", "7", "--set", "isSplashScreen=false", "--set",
                                      "gameMode=default", "--set", "sceneCurrent=" + p.map, "--set",
                                      "sceneType=Battle", "--set", "period=noon", "--frames",
                                      std::to_string(p.looks.back() + 1), "--input", file("in.txt").string()};
        for (int f : p.looks) {
            const std::string name = "d" + std::to_string(f) + ".json";
            args.insert(args.end(), {"--dump", dumpParts.empty() ? dumpArg(f, name) : dumpArg(f, name, dumpParts)});
        }
        auto r = run(args, dataPrefix());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::vector<Json> scenes;
        for (int f : p.looks) {
            Json d = json("d" + std::to_string(f) + ".json");
            EXPECT_TRUE(errorLines(d).empty()) << d["log"].dump(1);
            d["scene"]["log"] = d["log"];
            scenes.push_back(d["scene"]);
        }
        return scenes;
    }
};

} // namespace e2e
