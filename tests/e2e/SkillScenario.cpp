// Skills used from the HUD roulette on the tutorial battle map: the SP, the
// overlay standing in for the hero, the cooldown that refuses a second use,
// and a pause in the middle of a mirage that freezes its copies.
#include "MirageRun.h"

namespace {

class SkillScenario : public e2e::Scenario {
protected:
    std::vector<std::string> baseArgs(long frames) {
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        // Without the made sounds, so the log names each sound asked for.
        return {"--headless", "--art", "none", "--screen", "960x640", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--set",
                "sceneCurrent=Tutorial", "--set", "sceneType=Battle", "--frames", std::to_string(frames)};
    }
    // A dump at each frame of `at`, of `parts` of the probe (all of it when empty).
    std::map<long, nlohmann::json> play(const std::string& timeline, const std::vector<long>& at, long frames,
                                        const std::string& parts = "") {
        writeFile(file("input.txt"), timeline);
        auto args = baseArgs(frames);
        args.push_back("--input");
        args.push_back(file("input.txt").string());
        for (long f : at) {
            args.push_back("--dump");
            args.push_back(parts.empty() ? dumpArg(f, "d" + std::to_string(f) + ".json")
                                         : dumpArg(f, "d" + std::to_string(f) + ".json", parts));
        }
        auto r = run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::map<long, nlohmann::json> out;
        for (long f : at) out[f] = json("d" + std::to_string(f) + ".json");
        return out;
    }
    // A saved slot 2 whose hero has learnt x-slash and mirage, with both in the first quick slots.
    void writeSkilledSlot(bool strong = true) {
        writeFile(file("save.txt"), "100 event saveAll {\"slot\": 2}\n");
        auto args = baseArgs(110);
        args.push_back("--input");
        args.push_back(file("save.txt").string());
        ASSERT_EQ(run(args).exitCode, 0);
        auto slot = json("docs/saveSlot2");
        ASSERT_TRUE(slot.contains("Player")) << slot.dump();
        auto& p = slot["Player"];
        if (strong) {
            p["level"] = 30;
            p["int"] = 60;
        }
        p["skills"]["x-slash"] = 1;
        p["skills"]["mirage"] = 1;
        p["skills"]["dash"] = 1;
        p["skills"]["fatal-dagger"] = 1;
        p["quicks"] = {{"1", {{"name", "x-slash"}, {"num", 1}, {"isSkill", true}}},
                       {"2", {{"name", "mirage"}, {"num", 1}, {"isSkill", true}}}};
        // The roulette shows the HUD's quick slots.
        auto& roulette = slot["HUD"]["slotsItem"];
        roulette[0] = {{"name", "x-slash"}, {"num", 1}, {"isSkill", true}, {"quickSlot", 1}};
        roulette[1] = {{"name", "mirage"}, {"num", 1}, {"isSkill", true}, {"quickSlot", 2}};
        roulette[2] = {{"name", "dash"}, {"num", 1}, {"isSkill", true}, {"quickSlot", 3}};
        roulette[3] = {{"name", "fatal-dagger"}, {"num", 1}, {"isSkill", true}, {"quickSlot", 4}};
        writeFile(docs() / "saveSlot2", slot.dump());
    }
    static const nlohmann::json& hero(const nlohmann::json& d) { return d["scene"]["field"]["player"]; }
    static const nlohmann::json& skills(const nlohmann::json& d) { return hero(d)["skills"]; }
    // A tap on the roulette slot that holds `name` (as the dump places it).
    static std::string tapSlot(const nlohmann::json& d, const std::string& name, long frame) {
        for (auto& s : d["scene"]["HUD"]["Actions"]["slotBtns"]["slots"])
            if (s["item"].is_object() && s["item"].value("name", "") == name) {
                auto& b = s["bounds"];
                const double x = (b["left"].get<double>() + b["right"].get<double>()) / 2;
                const double y = (b["top"].get<double>() + b["bottom"].get<double>()) / 2;
                std::string at = " " + std::to_string(x) + " " + std::to_string(y) + "\n";
                return std::to_string(frame) + " touch-began" + at + std::to_string(frame + 2) + " touch-ended" + at;
            }
        ADD_FAILURE() << "no roulette slot holds " << name;
        return "";
    }
    // The visible skill overlay in the display tree.
    static bool overlayShown(const nlohmann::json& node) {
        if (node.value("visible", true) == false) return false;
        if (node.value("image", "") == "Image/Player/Skill/sprite.png") return true;
        if (node.contains("children"))
            for (auto& c : node["children"])
                if (overlayShown(c)) return true;
        return false;
    }
};

const char* START = "20 event debugLoadSlot {\"slot\": 2}\n120 event displayHUD {\"mode\": \"default\"}\n";

TEST_F(SkillScenario, AUsePaysItsSpShowsTheOverlayAndItsCooldownRefusesASecondUse) {
    writeSkilledSlot();
    auto probe = play(START, {150}, 151);
    ASSERT_TRUE(skills(probe[150]).is_object()) << hero(probe[150]).dump();
    EXPECT_EQ(skills(probe[150])["levels"]["x-slash"], 1);
    std::string t = START + tapSlot(probe[150], "x-slash", 200) + tapSlot(probe[150], "x-slash", 300);
    auto d = play(t, {199, 204, 299, 305, 320}, 321);

    const double sp = hero(d[199])["sp"].get<double>();
    ASSERT_GE(sp, 30);
    EXPECT_FALSE(skills(d[199])["isOnSkill"].get<bool>());
    // Used: 30 SP, the overlay plays x-slash and the hero's own sprite is hidden.
    EXPECT_NEAR(hero(d[204])["sp"].get<double>(), sp - 30, 1);
    EXPECT_TRUE(skills(d[204])["isOnSkill"].get<bool>());
    EXPECT_EQ(skills(d[204])["sequence"].get<std::string>().rfind("x-slash-", 0), 0u) << skills(d[204]).dump();
    EXPECT_FALSE(hero(d[204])["spriteVisible"].get<bool>());
    EXPECT_TRUE(overlayShown(d[204]["display"]));
    EXPECT_TRUE(d[204]["scene"]["ItemManager"]["cooldowns"].contains("x-slash"));
    // Over by frame 299; its cooldown still runs.
    EXPECT_FALSE(skills(d[299])["isOnSkill"].get<bool>());
    EXPECT_TRUE(hero(d[299])["spriteVisible"].get<bool>());
    EXPECT_FALSE(overlayShown(d[299]["display"]));
    EXPECT_TRUE(d[299]["scene"]["ItemManager"]["cooldowns"].contains("x-slash"));
    // A second use during the cooldown changes nothing.
    EXPECT_FALSE(skills(d[305])["isOnSkill"].get<bool>());
    EXPECT_DOUBLE_EQ(hero(d[305])["sp"].get<double>(), hero(d[299])["sp"].get<double>());
    EXPECT_TRUE(e2e::errorLines(d[320]).empty()) << d[320]["log"].dump(1);
    for (auto& l : d[320]["log"])
        EXPECT_EQ(l.dump().find("skill localized nil"), std::string::npos) << l.dump();
}

TEST_F(SkillScenario, APauseInAMirageFreezesItsCopiesUntilTheResume) {
    writeSkilledSlot();
    auto probe = play(START, {150}, 151);
    std::string t = START + tapSlot(probe[150], "mirage", 200);
    t += "212 event pause {}\n272 event resume {}\n";
    auto d = play(t, {213, 271, 300, 360}, 361);

    auto& frozen = skills(d[213]);
    ASSERT_TRUE(frozen["isOnSkill"].get<bool>()) << frozen.dump();
    ASSERT_EQ(frozen["copies"].size(), 1u) << frozen.dump();
    EXPECT_EQ(skills(d[271])["copies"], frozen["copies"]) << "the copy's slide waits for the resume";
    EXPECT_EQ(skills(d[271])["frame"], frozen["frame"]) << "and so does the overlay";
    EXPECT_TRUE(d[271]["scene"]["field"]["mirages"].empty()) << "no ally while paused";
    // Resumed: the slide ends, the copy becomes a mirage ally below the hero, the skill ends.
    EXPECT_FALSE(skills(d[360])["isOnSkill"].get<bool>());
    ASSERT_EQ(d[360]["scene"]["field"]["mirages"].size(), 1u);
    EXPECT_NEAR(d[360]["scene"]["field"]["mirages"][0]["y"].get<double>(), hero(d[300])["y"].get<double>() + 25, 1);
    EXPECT_TRUE(skills(d[360])["copies"].empty());
    EXPECT_TRUE(e2e::errorLines(d[360]).empty()) << d[360]["log"].dump(1);
}

// A hero whose SP is short of the fatal dagger's 210: nothing starts, no SP is paid, no cooldown runs,
// and the SP bar blinks four times, 200 ms (12 frames) each.
TEST_F(SkillScenario, ASkillTheHeroCannotPayForStartsNoCooldownAndBlinksTheSpBar) {
    writeSkilledSlot(false);
    auto probe = play(START, {150}, 151);
    ASSERT_LT(hero(probe[150])["sp"].get<double>(), 210) << "a hero of level 1";
    std::string t = START + tapSlot(probe[150], "fatal-dagger", 200);
    std::vector<long> at;
    for (long f = 199; f <= 270; ++f) at.push_back(f);
    // Seventy-two frames looked at: only what is read of each.
    auto d = play(t, at, 271, "log,scene.field.player,scene.HUD.PlayerHUD,scene.ItemManager");
    auto alpha = [&](long f) { return d[f]["scene"]["HUD"]["PlayerHUD"]["sp"]["alertAlpha"].get<double>(); };
    EXPECT_DOUBLE_EQ(alpha(199), 0);
    std::vector<long> lit; // the frames where the alert light comes on
    for (long f = 200; f <= 270; ++f)
        if (alpha(f) > alpha(f - 1) + 0.5) lit.push_back(f);
    ASSERT_EQ(lit.size(), 4u) << ::testing::PrintToString(lit);
    for (size_t i = 1; i < lit.size(); ++i) EXPECT_EQ(lit[i] - lit[i - 1], 12) << i;
    EXPECT_DOUBLE_EQ(alpha(lit[3] + 12), 0) << "dark after the fourth";
    EXPECT_DOUBLE_EQ(alpha(270), 0);
    EXPECT_FALSE(skills(d[210])["isOnSkill"].get<bool>());
    EXPECT_DOUBLE_EQ(hero(d[210])["sp"].get<double>(), hero(d[199])["sp"].get<double>());
    EXPECT_FALSE(d[210]["scene"]["ItemManager"]["cooldowns"].contains("fatal-dagger"));
    // The refusal's sound was asked for (there is no sound file: the log names it).
    EXPECT_NE(d[210]["log"].dump().find("not-enough-sp"), std::string::npos);
    EXPECT_TRUE(e2e::errorLines(d[210]).empty()) << d[210]["log"].dump(1);
}

// With the stick untouched the dash runs along the hero's heading on his
// physics body: 0.012 x 90 x 90 units at level 1, and it ends by itself.
TEST_F(SkillScenario, ADashCoversItsDistanceAlongTheHeading) {
    writeSkilledSlot();
    auto probe = play(START, {150}, 151);
    std::string t = START + tapSlot(probe[150], "dash", 200);
    auto d = play(t, {199, 205, 260}, 261);
    EXPECT_EQ(skills(d[205])["sequence"].get<std::string>().rfind("dash-", 0), 0u) << skills(d[205]).dump();
    EXPECT_FALSE(skills(d[260])["isOnSkill"].get<bool>());
    const double dx = hero(d[260])["x"].get<double>() - hero(d[199])["x"].get<double>();
    const double dy = hero(d[260])["y"].get<double>() - hero(d[199])["y"].get<double>();
    const double sign = hero(d[199])["isHeadingLeft"].get<bool>() ? 1 : -1;
    EXPECT_NEAR(dx * sign, 0.012 * 90 * 90, 6) << "dx " << dx;
    EXPECT_NEAR(dy, 0, 1);
    EXPECT_TRUE(e2e::errorLines(d[260]).empty()) << d[260]["log"].dump(1);
}

} // namespace
