// Every djinn of the table summoned in turn on the tutorial's battle map with
// its two scorpions: each summon the hero can own holds the enemies, runs to
// its end and gives the hero back, also when the smoke never shows its eighth
// frame or the game is suspended at it; the two name-only rows cannot be
// summoned and nothing waits on them.
#include <algorithm>

#include "MirageRun.h"

#include "Text/DjinnList.h"

namespace {

using Json = nlohmann::json;

const std::vector<std::string>& ownable() {
    // shiqq first, while the two scorpions still stand for it to hex.
    static const std::vector<std::string> ids = {"shiqq", "ziv",    "azalea",  "vabette", "ayn",     "arxa",  "aslan",
                                                 "usta",  "fuj",    "siraj",   "zima",    "torbar",  "izliv", "odgovor",
                                                 "temiz", "zelen",  "hashiba", "levant",  "vazdiin", "estel", "alev"};
    return ids;
}

class DjinnSummon : public e2e::Scenario {
protected:
    static constexpr int START = 300, EACH = 900, DURING = 40, HEXED = 240;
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
    // The djinn sweep the room: no dungeon clear may pause the game between two summons.
    std::string timeline = event(100, "debugDungeon", {{"cancel", true}});
    std::vector<int> dumps;
    const auto& ids = ownable();
    for (size_t i = 0; i < ids.size(); ++i) {
        const int f = START + static_cast<int>(i) * EACH;
        Json debug{{"grant", {"ziv"}}, {"slots", {ids[i]}}, {"soul", 100}, {"clearCooldown", true}};
        // ziv's smoke ends after five frames, so its eighth never shows.
        if (ids[i] == "ziv") debug["smokeEndFrames"] = 5;
        timeline += event(f, "debugDjinn", debug);
        timeline += event(f + 1, "summonDjinn", {{"target", 1}, {"isStart", true}});
        dumps.push_back(f + DURING);
        if (ids[i] == "shiqq") dumps.push_back(f + HEXED);
        dumps.push_back(f + EACH - 10);
    }
    // The name-only rows: a grant and a summon of them are refused.
    const int named = START + static_cast<int>(ids.size()) * EACH;
    for (int k = 0; k < 2; ++k) {
        const int f = named + k * 60;
        timeline += event(f, "debugDjinn", {{"slots", {k ? "ifrit" : "bog"}}, {"soul", 100}});
        timeline += event(f + 1, "summonDjinn", {{"target", 1}, {"isStart", true}});
        dumps.push_back(f + 20);
    }
    writeFile(file("in.txt"), timeline);
    auto a = args(dumps.back() + 1);
    a.insert(a.end(), {"--input", file("in.txt").string()});
    for (int f : dumps) a.insert(a.end(), {"--dump", dumpArg(f, "d" + std::to_string(f) + ".json", "log,scene.field")});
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
        // Standing (or idling while he stands): the hero has control again. The
        // scorpions shiqq hexed come back fighting, so he may be taking a blow.
        const std::string state = after["state"];
        EXPECT_TRUE(state.rfind("stand", 0) == 0 || state.rfind("idle", 0) == 0 ||
                    (ids[i] == "shiqq" && state.rfind("hit", 0) == 0))
            << state;
        EXPECT_FALSE(after["unaffected"].get<bool>());
    }
    {
        // shiqq turned the scorpions around it into toads; none vanished meanwhile.
        const int f = START + static_cast<int>(std::find(ids.begin(), ids.end(), "shiqq") - ids.begin()) * EACH;
        auto d = json("d" + std::to_string(f + HEXED) + ".json");
        int toads = 0, standing = 0;
        for (auto& e : d["scene"]["field"]["enemies"]) {
            if (e["willRemoved"].get<bool>()) continue;
            ++standing;
            toads += e["kind"] == "toad";
        }
        EXPECT_GE(toads, 1) << d["scene"]["field"]["enemies"].dump();
        EXPECT_EQ(standing, 2) << d["scene"]["field"]["enemies"].dump();
    }
    for (int k = 0; k < 2; ++k) {
        const char* id = k ? "ifrit" : "bog";
        SCOPED_TRACE(id);
        const int f = named + k * 60 + 20;
        auto d = json("d" + std::to_string(f) + ".json");
        Json p = d["scene"]["field"]["player"];
        EXPECT_FALSE(p["djinn"].contains("summoned"));
        EXPECT_FALSE(p["djinn"]["isOnSummon"].get<bool>());
        EXPECT_EQ(p["djinn"]["slots"][0]["djinn"], "");
        EXPECT_FALSE(p["djinn"]["enemiesHeld"].get<bool>());
        EXPECT_NE(d["log"].dump().find(std::string("no djinn \\\"") + id), std::string::npos) << d["log"].dump(1);
    }
}

TEST_F(DjinnSummon, ASuspendAtTheEighthFrameStillEndsTheSummon) {
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    std::string timeline;
    timeline += event(START, "debugDjinn", {{"grant", {"ziv"}}, {"slots", {"arxa"}}, {"soul", 100}});
    timeline += event(START + 1, "summonDjinn", {{"target", 1}, {"isStart", true}});
    writeFile(file("in.txt"), timeline);
    // arxa's end effect begins near frame START + 190; the world would come back 42 frames into it.
    std::string suspends;
    for (int f = START + 150; f < START + 330; f += 6) suspends += std::to_string(f) + " suspend\n" + std::to_string(f + 3) + " resume\n";
    writeFile(file("in.txt"), timeline + suspends);
    const int last = START + 700;
    auto a = args(last + 1);
    a.insert(a.end(), {"--input", file("in.txt").string(), "--dump", dumpArg(START + DURING, "during.json"), "--dump",
                       dumpArg(START + 150, "suspended.json"), "--dump", dumpArg(last, "end.json")});
    auto r = run(a);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The summon began, and still ran when the suspends came.
    for (const char* name : {"during.json", "suspended.json"}) {
        SCOPED_TRACE(name);
        auto d = json(name);
        ASSERT_TRUE(e2e::gameLoaded(d, "Tutorial"));
        Json p = d["scene"]["field"]["player"];
        ASSERT_TRUE(p["djinn"].contains("summoned")) << p["djinn"].dump();
        EXPECT_EQ(p["djinn"]["summoned"]["name"], "arxa");
        EXPECT_TRUE(p["djinn"]["isOnSummon"].get<bool>());
        EXPECT_LT(p["soul"].get<double>(), 100);
    }
    auto d = json("end.json");
    EXPECT_TRUE(e2e::errorLines(d).empty()) << d["log"].dump(1);
    Json p = d["scene"]["field"]["player"];
    EXPECT_FALSE(p["djinn"].contains("summoned")) << p["djinn"].dump();
    EXPECT_FALSE(p["djinn"]["isOnSummon"].get<bool>());
    EXPECT_FALSE(p["djinn"]["enemiesHeld"].get<bool>());
    const std::string state = p["state"];
    EXPECT_TRUE(state.rfind("stand", 0) == 0 || state.rfind("idle", 0) == 0) << state;
}

} // namespace
