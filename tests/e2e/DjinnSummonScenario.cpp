// Every djinn the hero can own summoned in turn on the tutorial's battle map:
// each summon holds the enemies, runs to its end and gives the hero back.
#include "MirageRun.h"

#include "Text/DjinnList.h"

namespace {

using Json = nlohmann::json;

const std::vector<std::string>& ownable() {
    static const std::vector<std::string> ids = {"ziv",   "azalea", "vabette", "ayn",    "arxa",   "aslan",  "usta",
                                                 "fuj",   "siraj",  "zima",    "torbar", "izliv",  "odgovor", "temiz",
                                                 "zelen", "shiqq",  "hashiba", "levant", "vazdiin", "estel", "alev"};
    return ids;
}

class DjinnSummon : public e2e::Scenario {
protected:
    static constexpr int START = 300, EACH = 900, DURING = 40;
    std::vector<std::string> args(int frames) const {
        return {"--headless", "--seed", "7", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--set",
                "sceneCurrent=Tutorial", "--set", "sceneType=Battle", "--frames", std::to_string(frames)};
    }
    static std::string event(int frame, const std::string& name, const Json& payload) {
        return std::to_string(frame) + " event " + name + " " + payload.dump() + "\n";
    }
    Json player(int frame) {
        auto d = json("d" + std::to_string(frame) + ".json");
        EXPECT_TRUE(e2e::errorLines(d).empty()) << "frame " << frame << ": " << d["log"].dump(1);
        return d["scene"]["field"]["player"];
    }
};

TEST_F(DjinnSummon, EachDjinnRunsToItsEndAndGivesTheHeroBack) {
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    std::string timeline;
    std::vector<int> dumps;
    const auto& ids = ownable();
    for (size_t i = 0; i < ids.size(); ++i) {
        const int f = START + static_cast<int>(i) * EACH;
        timeline += event(f, "debugDjinn", {{"grant", {"ziv"}}, {"slots", {ids[i]}}, {"soul", 100}, {"clearCooldown", true}});
        timeline += event(f + 1, "summonDjinn", {{"target", 1}, {"isStart", true}});
        dumps.push_back(f + DURING);
        dumps.push_back(f + EACH - 10);
    }
    writeFile(file("in.txt"), timeline);
    auto a = args(dumps.back() + 1);
    a.insert(a.end(), {"--input", file("in.txt").string()});
    for (int f : dumps) a.insert(a.end(), {"--dump", dumpArg(f, "d" + std::to_string(f) + ".json")});
    auto r = run(a);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(ids[i]);
        const int f = START + static_cast<int>(i) * EACH;
        Json during = player(f + DURING);
        ASSERT_TRUE(during["djinn"].contains("summoned")) << during["djinn"].dump();
        EXPECT_EQ(during["djinn"]["summoned"]["name"], ids[i]);
        EXPECT_TRUE(during["djinn"]["isOnSummon"].get<bool>());
        EXPECT_TRUE(during["djinn"]["enemiesHeld"].get<bool>());
        EXPECT_EQ(during["state"], "summon-djinn-left");
        EXPECT_LT(during["soul"].get<double>(), 100);
        Json after = player(f + EACH - 10);
        EXPECT_FALSE(after["djinn"].contains("summoned")) << after["djinn"]["summoned"].dump();
        EXPECT_FALSE(after["djinn"]["isOnSummon"].get<bool>());
        EXPECT_FALSE(after["djinn"]["enemiesHeld"].get<bool>());
        // Standing (or idling while he stands): the hero has control again.
        const std::string state = after["state"];
        EXPECT_TRUE(state.rfind("stand", 0) == 0 || state.rfind("idle", 0) == 0) << state;
        EXPECT_FALSE(after["unaffected"].get<bool>());
    }
}

} // namespace
