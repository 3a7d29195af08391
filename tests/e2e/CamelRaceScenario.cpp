// The camel race through the game: started on the test town, the player's
// racer runs at double speed while turbo is held, jumps an obstacle and a
// pick-up that refills the drained reserve, the rivals decide their jumps
// from the seeded generator, a suspend stands the race still, and the exit
// button ends it; by keys and by taps alike. A second start is a fresh race.
#include "MiniGameScenario.h"

namespace {

using Json = nlohmann::json;

class CamelRaceScenario : public e2e::MiniGameScenario {
protected:
    std::map<int, Json> race(const std::string& controls, const std::vector<int>& dumps, const std::string& seed = "7") {
        const std::string timeline = "30 event displayHUD {\"mode\": \"default\"}\n40 event startCamelRace {}\n"
                                     "300 suspend\n350 resume\n" +
                                     controls;
        return play("1", timeline, dumps, "log,scene.isGameLoaded,scene.field.current,scene.HUD", false, seed);
    }
    static const Json& camel(const Json& d) { return d["scene"]["HUD"]["MiniGame"]["CamelRace"]; }
    static const Json& you(const Json& d) { return camel(d)["racers"][1]; }
    static double travel(const Json& d) { return you(d)["travel"]; }
    // Turbo held from 50 to 80 drains the reserve to 900; the jump at 130 clears the first obstacle and takes its pick-up.
    static const std::string& keys() {
        static const std::string k = "50 key-down t\n80 key-up t\n130 key space\n145 key space\n400 key q\n";
        return k;
    }
    static const std::string& touches() {
        // The turbo button let go outside it; the exit pressed once and let go outside, then tapped.
        static const std::string t = "50 touch-began 48 272\n80 touch-ended 240 160\n130 tap 432 272\n145 tap 432 272\n"
                                     "370 touch-began 444 36\n375 touch-ended 300 160\n400 tap 444 36\n";
        return t;
    }
    static const std::vector<int>& frames() {
        static const std::vector<int> f{20, 45, 70, 71, 90, 91, 132, 250, 305, 345, 390, 410, 430};
        return f;
    }
};

TEST_F(CamelRaceScenario, TurboJumpPickUpAndExitByKeysAndByTapsAlike) {
    auto k = race(keys() + "420 event startCamelRace {}\n", frames());
    ASSERT_TRUE(e2e::gameLoaded(k[20], "Test-Town"));
    ASSERT_EQ(camel(k[45])["state"], "running") << camel(k[45]).dump();
    EXPECT_EQ(k[45]["scene"]["HUD"]["MiniGame"]["isVisible"], true);
    EXPECT_EQ(k[45]["scene"]["HUD"]["visible"], false);
    ASSERT_EQ(camel(k[45])["racers"].size(), 4u);
    EXPECT_EQ(you(k[45])["side"], "player");
    EXPECT_EQ(you(k[45])["baseline"], 150);

    // Held turbo: twice the distance of the speed in a frame; let go: the plain distance.
    EXPECT_EQ(you(k[71])["turbo"], true);
    EXPECT_NEAR(travel(k[71]) - travel(k[70]), 2 * you(k[71])["speed"].get<double>() / 60, 1e-6);
    EXPECT_EQ(you(k[91])["turbo"], false);
    EXPECT_NEAR(travel(k[91]) - travel(k[90]), you(k[91])["speed"].get<double>() / 60, 1e-6);
    EXPECT_NEAR(you(k[91])["turboEnergy"].get<double>(), 900, 1e-6);

    // The jump rises above the baseline and catches the pick-up that refills the reserve.
    EXPECT_EQ(you(k[132])["jumping"], true);
    EXPECT_LT(you(k[132])["bottom"].get<double>(), 150);
    EXPECT_EQ(camel(k[250])["pickupsCaught"], 1);
    EXPECT_NEAR(you(k[250])["turboEnergy"].get<double>(), 1000, 1e-6);
    EXPECT_EQ(you(k[250])["decisions"], "") << "the player decides his own jumps";
    for (int i : {0, 2, 3}) EXPECT_NE(camel(k[250])["racers"][i]["decisions"], "") << "rival " << i;

    // Suspended, the race stands still.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(camel(k[345])["racers"][i]["travel"], camel(k[305])["racers"][i]["travel"]) << i;
    EXPECT_GT(travel(k[390]), travel(k[345]));
    // The track is recycled, never grown: as many markers, obstacles and pick-ups as at the start.
    for (const char* kind : {"markers", "obstacles", "pickups"}) EXPECT_EQ(camel(k[390])[kind], camel(k[45])[kind]) << kind;
    EXPECT_NEAR(camel(k[390])["trackX"].get<double>(), 240 - travel(k[390]), 1e-9) << "the player's racer stays mid-screen";

    // Left: the HUD is back; a new start is a fresh race.
    EXPECT_EQ(camel(k[410])["state"], "left");
    EXPECT_EQ(k[410]["scene"]["HUD"]["MiniGame"]["isVisible"], false);
    EXPECT_EQ(k[410]["scene"]["HUD"]["visible"], true);
    EXPECT_EQ(k[410]["scene"]["HUD"]["mode"], "default");
    EXPECT_EQ(camel(k[430])["state"], "running");
    EXPECT_EQ(camel(k[430])["pickupsCaught"], 0);
    for (auto& r : camel(k[430])["racers"]) {
        EXPECT_LT(r["travel"].get<double>(), 60);
        EXPECT_NEAR(r["turboEnergy"].get<double>(), 1000, 1e-9);
    }

    // The same by taps on the buttons: the same race, frame for frame.
    auto t = race(touches(), frames());
    ASSERT_TRUE(e2e::gameLoaded(t[20], "Test-Town"));
    for (int f : {71, 91, 132, 250, 390}) EXPECT_EQ(camel(t[f])["racers"], camel(k[f])["racers"]) << "frame " << f;
    EXPECT_EQ(camel(t[390])["state"], "running") << "an exit let go outside the button leaves the race running";
    EXPECT_EQ(camel(t[410])["state"], "left");
    EXPECT_EQ(t[410]["scene"]["HUD"]["visible"], true);
}

TEST_F(CamelRaceScenario, TheRivalsJumpByChanceFromTheSeededGenerator) {
    auto a = race("", {20, 290}, "7");
    auto b = race("", {20, 290}, "8");
    ASSERT_TRUE(e2e::gameLoaded(a[20], "Test-Town"));
    ASSERT_TRUE(e2e::gameLoaded(b[20], "Test-Town"));
    auto decisions = [](const Json& d) {
        std::string all;
        for (int i : {0, 2, 3}) all += camel(d)["racers"][i]["decisions"].get<std::string>() + "|";
        return all;
    };
    EXPECT_NE(decisions(a[290]), decisions(b[290]));
    EXPECT_EQ(decisions(race("", {20, 290}, "7")[290]), decisions(a[290])) << "the same seed, the same jumps";
    const std::string all = decisions(a[290]);
    EXPECT_NE(all.find('J'), std::string::npos);
}

} // namespace
