// The HUD's controls on the tutorial battle map, driven only by input: touches,
// held keys, and once in a real window.
#include "MirageRun.h"

#include <cmath>

namespace {

constexpr double PI = 3.14159265358979323846;

class HUDScenario : public e2e::Scenario {
protected:
    // Content 480 x 320 on a 960 x 640 screen.
    static constexpr double W = 480, H = 320;

    std::vector<std::string> baseArgs(long frames) {
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        return {"--headless", "--screen", "960x640", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--set",
                "sceneCurrent=Tutorial", "--set", "sceneType=Battle", "--frames", std::to_string(frames)};
    }
    // Runs with the timeline and the dumps; returns the dumps by frame.
    std::map<long, nlohmann::json> play(const std::string& timeline, const std::vector<long>& at, long frames,
                                        std::vector<std::string> extra = {}, const std::string& prefix = "") {
        return playDumping(timeline, at, extra.empty() ? baseArgs(frames) : std::move(extra), "", prefix);
    }
    static const nlohmann::json& hud(const nlohmann::json& d) { return d["scene"]["HUD"]; }
    static int sent(const nlohmann::json& d, const std::string& name) {
        return hud(d)["sent"].value(name, 0);
    }
    // Where roulette slot n is on the screen at the roulette's resting rotation.
    static std::pair<double, double> slotAt(int n, double rotation) {
        static const double A[8] = {10, 50, 90, 130, -170, -130, -90, -50};
        double a = A[n - 1] * PI / 180, r = rotation * PI / 180;
        double lx = 67 * std::sin(a), ly = 67 * std::cos(a);
        return {W - 40 + std::cos(r) * lx - std::sin(r) * ly, H - 40 + std::sin(r) * lx + std::cos(r) * ly};
    }
    // A drag pressing slot n and going `degrees` around the roulette's centre (counter-clockwise when positive).
    static std::string rouletteDrag(long frame, int n, double rotation, double degrees) {
        auto [sx, sy] = slotAt(n, rotation);
        double cx = W - 40, cy = H - 40;
        double d = std::hypot(sx - cx, sy - cy);
        double a0 = std::atan2(-(sy - cy), sx - cx);
        std::string t;
        for (int i = 0; i <= 3; ++i) {
            double a = a0 + degrees * PI / 180 * i / 3;
            double x = cx + d * std::cos(a), y = cy - d * std::sin(a);
            t += std::to_string(frame + i) + (i == 0 ? " touch-began " : " touch-moved ") + std::to_string(x) + " " +
                 std::to_string(y) + "\n";
            if (i == 3) t += std::to_string(frame + 4) + " touch-ended " + std::to_string(x) + " " + std::to_string(y) + "\n";
        }
        return t;
    }
};

// Until the hero draws his weapon and shows the HUD himself, the timeline shows it.
const char* SHOW = "120 event displayHUD {\"mode\": \"default\"}\n";

TEST_F(HUDScenario, TouchesWalkAttackTurnTheRouletteAndSummon) {
    // A slot whose hero has ziv in his first active slot and souls enough to summon.
    writeFile(file("save.txt"), "100 event saveAll {\"slot\": 2}\n");
    auto first = baseArgs(110);
    first.push_back("--input");
    first.push_back(file("save.txt").string());
    ASSERT_EQ(run(first).exitCode, 0);
    auto slot = json("docs/saveSlot2");
    ASSERT_TRUE(slot.contains("Player")) << slot.dump();
    slot["Player"]["soul"] = 100;
    slot["Player"]["activeDjinns"] = {"ziv", "", "", "", "", ""};
    writeFile(docs() / "saveSlot2", slot.dump());
    std::string t = "20 event debugLoadSlot {\"slot\": 2}\n";
    t += SHOW;
    // The stick: a quarter of the width, four fifths of the height, dragged right.
    t += "130 touch-began 120 256\n131 touch-moved 140 258\n132 touch-moved 160 261\n170 touch-ended 160 261\n";
    // Two taps on the attack button, then a hold of a third of a second.
    double ax = W - 12 - 64 * 0.95 / 2, ay = H - 12 - 64 * 0.95 / 2;
    auto at = [&](long f, const char* phase) {
        return std::to_string(f) + " " + phase + " " + std::to_string(ax) + " " + std::to_string(ay) + "\n";
    };
    t += at(180, "touch-began") + at(183, "touch-ended") + at(200, "touch-began") + at(203, "touch-ended");
    t += at(220, "touch-began") + at(242, "touch-ended");
    // The roulette: 35 degrees turns it, then 25 degrees settles back.
    t += rouletteDrag(260, 1, 205, 35);
    t += rouletteDrag(320, 6, 25, 25);
    // The summon button, then the first portrait onto the wheel's centre.
    double sx = W - 3.7 * 52, sy = H - 0.55 * 52;
    t += "380 tap " + std::to_string(sx) + " " + std::to_string(sy) + "\n";
    t += "410 touch-began 180 100 7\n412 touch-moved 210 130 7\n414 touch-moved 240 160 7\n416 touch-ended 240 160 7\n";
    auto d = play(t, {129, 160, 170, 190, 239, 250, 300, 360, 400, 410, 430, 615, 625, 640}, 641);

    // Walking: the thumb leans right at full length; the release stops it in the same frame.
    auto& held = hud(d[160])["Stick"];
    EXPECT_NEAR(held["angle"].get<double>(), 90, 1e-6);
    EXPECT_DOUBLE_EQ(held["percent"].get<double>(), 1);
    EXPECT_TRUE(held["held"].get<bool>());
    EXPECT_EQ(hud(d[170])["Stick"]["percent"], 0);
    EXPECT_FALSE(hud(d[170])["Stick"]["held"].get<bool>());
    int moves = sent(d[170], "movePlayer");
    EXPECT_GE(moves, 4); // a stop, the first lean, two moves, the stop of the release
    // The hero runs right at twice his walk speed (150 in his stats), and stands in the frame of the release.
    auto& player = d[160]["scene"]["field"]["player"];
    ASSERT_TRUE(player.contains("velocity")) << player.dump();
    EXPECT_NEAR(player["velocity"]["x"].get<double>(), 2 * 150, 1e-6);
    EXPECT_NEAR(player["velocity"]["y"].get<double>(), 0, 1e-6);
    EXPECT_EQ(d[170]["scene"]["field"]["player"]["velocity"]["x"], 0);
    EXPECT_GT(d[170]["scene"]["field"]["player"]["x"].get<double>(), d[129]["scene"]["field"]["player"]["x"].get<double>());

    // Attacking: two taps, two actions; the hold draws souls in and its release cancels.
    EXPECT_EQ(sent(d[190], "playerAction"), 1);
    EXPECT_EQ(sent(d[239], "playerAction"), 2);
    EXPECT_EQ(hud(d[239])["Actions"]["attackBtn"]["state"], "held");
    EXPECT_EQ(sent(d[250], "cancelAttack"), 1);
    EXPECT_EQ(sent(d[250], "playerAction"), 2);
    EXPECT_EQ(hud(d[250])["Actions"]["attackBtn"]["state"], "free");

    // The roulette.
    auto& r1 = hud(d[300])["Actions"]["slotBtns"];
    EXPECT_DOUBLE_EQ(r1["fixedRotation"].get<double>(), 25);
    EXPECT_DOUBLE_EQ(r1["rotation"].get<double>(), 25);
    EXPECT_TRUE(r1["secondHalfInReach"].get<bool>());
    EXPECT_EQ(hud(d[300])["Actions"]["ringBtn"]["markerSeat"], "left");
    auto& r2 = hud(d[360])["Actions"]["slotBtns"];
    EXPECT_DOUBLE_EQ(r2["fixedRotation"].get<double>(), 25);
    EXPECT_DOUBLE_EQ(r2["rotation"].get<double>(), 25);

    // Summon mode: the tint and a partial pause hold the field.
    auto& s = hud(d[400])["Actions"]["summonBtn"];
    EXPECT_TRUE(s["isSummonning"].get<bool>());
    EXPECT_TRUE(s["wheelVisible"].get<bool>());
    EXPECT_EQ(s["fieldPeriod"], "summon-djinn");
    EXPECT_FALSE(d[400]["scene"]["frameLoop"]["running"].get<bool>());
    EXPECT_EQ(d[400]["scene"]["frameLoop"]["fieldSteps"], d[410]["scene"]["frameLoop"]["fieldSteps"]);
    EXPECT_FALSE(hud(d[400])["Actions"]["attackBtn"]["visible"].get<bool>());
    // The drag summons once.
    EXPECT_EQ(sent(d[430], "summonDjinn"), 1);
    EXPECT_EQ(hud(d[430])["Actions"]["summonBtn"]["lastSummon"]["target"], 1);
    // ziv is summoned: summon mode ends when its end effect begins, before its own 4000 ms ran out.
    EXPECT_TRUE(d[430]["scene"]["field"]["player"]["djinn"].contains("summoned"));
    EXPECT_FALSE(hud(d[615])["Actions"]["summonBtn"]["isSummonning"].get<bool>());
    EXPECT_FALSE(hud(d[625])["Actions"]["summonBtn"]["isSummonning"].get<bool>());
    EXPECT_NE(hud(d[625])["Actions"]["summonBtn"]["fieldPeriod"], "summon-djinn");
    EXPECT_TRUE(d[640]["scene"]["frameLoop"]["running"].get<bool>());
    EXPECT_TRUE(hud(d[640])["Actions"]["attackBtn"]["visible"].get<bool>());
    EXPECT_DOUBLE_EQ(hud(d[640])["Actions"]["attackBtn"]["alpha"].get<double>(), 1);
}

const char* KEYS = "130 key-down Right\n170 key-up Right\n180 key-down J\n183 key-up J\n200 key-down D\n201 key-down W\n"
                   "210 key-up D\n211 key-up W\n";

void checkKeys(std::map<long, nlohmann::json>& d) {
    auto& held = d[160]["scene"]["HUD"]["Stick"];
    EXPECT_TRUE(held["held"].get<bool>());
    EXPECT_NEAR(held["angle"].get<double>(), 90, 1e-6);
    EXPECT_DOUBLE_EQ(held["percent"].get<double>(), 1);
    EXPECT_NEAR(d[160]["scene"]["field"]["player"]["velocity"]["x"].get<double>(), 2 * 150, 1e-6);
    EXPECT_FALSE(d[170]["scene"]["HUD"]["Stick"]["held"].get<bool>());
    EXPECT_EQ(d[170]["scene"]["HUD"]["Stick"]["percent"], 0);
    EXPECT_EQ(d[170]["scene"]["field"]["player"]["velocity"]["x"], 0);
    EXPECT_EQ(d[190]["scene"]["HUD"]["sent"].value("playerAction", 0), 1);
    EXPECT_NEAR(d[205]["scene"]["HUD"]["Stick"]["angle"].get<double>(), 45, 1e-6); // right and up: the diagonal
    EXPECT_FALSE(d[215]["scene"]["HUD"]["Stick"]["held"].get<bool>());
    EXPECT_EQ(d[215]["scene"]["HUD"]["Actions"]["attackBtn"]["state"], "free");
}

TEST_F(HUDScenario, HeldKeysWalkAndAttackThroughTheSameControls) {
    auto d = play(std::string(SHOW) + KEYS, {160, 170, 190, 205, 215}, 216);
    checkKeys(d);
}

TEST_F(HUDScenario, KeysInARealWindowUnderXvfb) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    auto args = baseArgs(216);
    args.erase(args.begin()); // not headless
    args.push_back("--unpaced");
    auto d = play(std::string(SHOW) + KEYS, {160, 170, 190, 205, 215}, 216, args,
                  "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x800x24'");
    checkKeys(d);
}

TEST_F(HUDScenario, BadTouchesLeaveNothingPressedAndTheHeroFree) {
    std::string t = SHOW;
    t += "130 touch-moved 100 250 5\n131 touch-ended 100 250 6\n";          // phases without a "began"
    t += "132 touch-began -50 400 2\n133 touch-ended 900 -20 2\n";          // off the screen
    t += "140 touch-began 100 250 1\n141 touch-began 437 277 2\n";          // the stick and the attack button at once
    t += "142 touch-began 300 100 3\n143 touch-ended 300 100 1\n";          // a third finger; the first lifts
    t += "150 touch-ended 437 277 2\n170 touch-ended 300 100 3\n";
    auto d = play(t, {175}, 176);
    auto& h = hud(d[175]);
    EXPECT_FALSE(h["Stick"]["held"].get<bool>());
    EXPECT_EQ(h["Stick"]["percent"], 0);
    EXPECT_EQ(h["Actions"]["attackBtn"]["state"], "free");
    EXPECT_TRUE(h["Actions"]["focus"].is_null());
    EXPECT_EQ(h["sent"].value("playerAction", 0), 1);
}

TEST_F(HUDScenario, ScreenshotsPlaceEveryControlByItsDistanceFromTheEdges) {
    for (auto [screen, w, h] : {std::tuple{"1136x640", 568.0, 320.0}, std::tuple{"2048x1536", 480.0, 360.0}}) {
        auto args = baseArgs(141);
        args[2] = screen;
        args.push_back("--screenshot");
        args.push_back("140:" + file(std::string(screen) + ".png").string());
        auto d = play(std::string(SHOW) + "125 event showPickupButton {}\n", {140}, 141, args);
        auto& hd = hud(d[140]);
        auto inside = [&, screen = screen, w = w, h = h](const nlohmann::json& part, const std::string& what) {
            ASSERT_TRUE(part.contains("bounds")) << what;
            auto& b = part["bounds"];
            EXPECT_TRUE(part["visible"].get<bool>()) << what << " " << screen;
            EXPECT_GE(b["left"].get<double>(), -1e-6) << what << " " << screen;
            EXPECT_GE(b["top"].get<double>(), -1e-6) << what << " " << screen;
            EXPECT_LE(b["right"].get<double>(), w + 1e-6) << what << " " << screen;
            EXPECT_LE(b["bottom"].get<double>(), h + 1e-6) << what << " " << screen;
        };
        EXPECT_DOUBLE_EQ(d[140]["content"]["width"].get<double>(), w);
        auto& a = hd["Actions"];
        inside(hd["Stick"], "stick");
        EXPECT_DOUBLE_EQ(hd["Stick"]["x"].get<double>(), 69);
        EXPECT_DOUBLE_EQ(hd["Stick"]["y"].get<double>(), h - 59);
        inside(a["attackBtn"], "attack button");
        EXPECT_NEAR(a["attackBtn"]["bounds"]["right"].get<double>(), w - 12, 1e-6);
        EXPECT_NEAR(a["attackBtn"]["bounds"]["bottom"].get<double>(), h - 12, 1e-6);
        inside(a["pickupBtn"], "pick-up button");
        inside(a["summonBtn"], "summon button");
        EXPECT_NEAR(a["summonBtn"]["y"].get<double>(), h - 0.55 * 52, 1e-6);
        EXPECT_DOUBLE_EQ(a["slotBtns"]["x"].get<double>(), w - 40);
        EXPECT_DOUBLE_EQ(a["slotBtns"]["y"].get<double>(), h - 40);
        for (int i = 0; i < 4; ++i) inside(a["slotBtns"]["slots"][i], "slot " + std::to_string(i + 1));
        EXPECT_TRUE(e2e::fs::exists(file(std::string(screen) + ".png")));
        // To look at them: MIRAGE_KEEP_SCREENSHOTS=folder.
        if (const char* keep = std::getenv("MIRAGE_KEEP_SCREENSHOTS"))
            e2e::fs::copy_file(file(std::string(screen) + ".png"), e2e::fs::path(keep) / (std::string(screen) + ".png"),
                               e2e::fs::copy_options::overwrite_existing);
    }
}

} // namespace
