// Doors taken as a player takes them who holds the stick toward the arrow and keeps holding
// it: the story's own play up to the door, from the story slot before it, then the key held
// down and never let go. The door's sensor holds the hero inside it until its bar fills.
#include "MirageRun.h"
#include "StorySlots.h"

#include <sstream>

namespace {

using Json = nlohmann::json;

class HeldIntoADoor : public e2e::Scenario {
protected:
    // The chain's own English play up to `from`, started from the story slot of the kept chain
    // before it; from there `key` is held down to the end of the run.
    std::map<long, Json> playThenHold(const std::string& chainName, long from, const std::string& key, const std::vector<long>& at,
                                      const std::string& then = "") {
        const auto chains = e2e::readPlaythrough(std::string(MIRAGE_SOURCE_DIR) + "/tests/e2e/Playthrough.txt");
        size_t i = 0;
        while (i < chains.size() && chains[i].name != chainName) ++i;
        EXPECT_TRUE(i > 0 && i < chains.size() && chains[i - 1].kept) << chainName << " follows no kept chain";
        if (i == 0 || i >= chains.size()) return {};
        writeFile(docs() / "EulaVersion.txt", kStoredEulaVersion);
        for (const auto& name : e2e::storySlotDocuments(chains[i - 1]))
            e2e::fs::copy_file(e2e::storySlotFolder(chains[i - 1].name, "1") / name, docs() / name,
                               e2e::fs::copy_options::overwrite_existing);
        std::istringstream lines(chains[i].timeline("1"));
        std::string timeline;
        for (std::string line; std::getline(lines, line);) {
            if (line.empty()) continue;
            const long f = std::stol(line);
            // What was held before lets go as the chain lets it go.
            if (f < from || (f == from && line.find(" key-up ") != std::string::npos)) timeline += line + "\n";
        }
        timeline += std::to_string(from) + " key-down " + key + "\n" + then;
        return playDumping<long>(timeline, at,
                                 {"--headless", "--frames", std::to_string(at.back() + 1), "--set", "isSplashScreen=false",
                                  "--set", "gameMode=menu", "--set", "lang=1"},
                                 "log,scene.isGameLoaded,scene.field.current,scene.field.section,scene.field.player,scene.EventManager,"
                                 "scene.HUD.Stick,scene.HUD.AlertMessage,scene.HUD.Actions");
    }
    static double heroX(const Json& d) { return d["scene"]["field"]["player"]["x"].get<double>(); }
    static double heroY(const Json& d) { return d["scene"]["field"]["player"]["y"].get<double>(); }
    static bool started(const Json& d, const std::string& event) {
        for (const auto& e : d["scene"]["EventManager"]["eventLog"])
            if (e["event"] == event && e["phase"] == "start") return true;
        return false;
    }
};

// Tariq's square, the market's door at the top (x 788..928, y 210..234) when the task is to
// meet Jameel in the market: Up held from the street below until the market is entered.
TEST_F(HeldIntoADoor, TariqsMarketDoorTakesTheHeroWhoHoldsUpIntoIt) {
    const auto d = playThenHold("Kareem-Errand", 884, "Up", {870, 1060, 1290});
    ASSERT_EQ(d.size(), 3u);
    const Json &street = d.at(870), &held = d.at(1060), &market = d.at(1290);
    ASSERT_TRUE(e2e::gameLoaded(street, "tariq"));
    EXPECT_EQ(street["scene"]["field"]["section"], "1");
    // Still holding Up: stopped at the square's top edge by the door, its bar filling.
    ASSERT_TRUE(e2e::gameLoaded(held, "tariq"));
    EXPECT_NEAR(held["scene"]["field"]["player"]["x"].get<double>(), 858, 60);
    EXPECT_LT(heroY(held), 234.0);
    EXPECT_TRUE(e2e::gameLoaded(market, "tariq-market")) << "holding Up into the door never took the hero into the market";
}

// Hadjara's valley after Hadjara-Start: the door back to the ledge's foot (section 2 to 1,
// x 1045..1155, y 920..940) at the section's bottom edge, Down held from the valley above it;
// taken through, the held key walks him on to the climb, Hadjara-Start-2.
TEST_F(HeldIntoADoor, HadjarasValleyDoorTakesTheHeroWhoHoldsDownIntoItToTheClimb) {
    const auto d = playThenHold("Night-Road", 9064, "Down", {8979, 9240, 9800});
    ASSERT_EQ(d.size(), 3u);
    const Json &valley = d.at(8979), &held = d.at(9240), &climb = d.at(9800);
    ASSERT_TRUE(e2e::gameLoaded(valley, "hadjara-rural"));
    EXPECT_EQ(valley["scene"]["field"]["section"], "2");
    EXPECT_TRUE(started(valley, "Hadjara-Start"));
    EXPECT_FALSE(started(valley, "Hadjara-Start-2"));
    // Holding Down at the section's bottom edge by the door, its bar filling.
    ASSERT_TRUE(e2e::gameLoaded(held, "hadjara-rural"));
    EXPECT_EQ(held["scene"]["field"]["section"], "2");
    EXPECT_NEAR(held["scene"]["field"]["player"]["x"].get<double>(), 1100, 55);
    EXPECT_GT(heroY(held), 920.0);
    ASSERT_TRUE(e2e::gameLoaded(climb, "hadjara-rural"));
    EXPECT_EQ(climb["scene"]["field"]["section"], "1") << "holding Down into the door never took the hero to the ledge's foot";
    EXPECT_TRUE(started(climb, "Hadjara-Start-2")) << "the climb did not start";
}

// The same square: Up held from the street below and let go on the market door's arrow, drawn
// under the door (its middle at about 858, 245). Standing still there, the attack button shows
// its door face and the bar fills, and in its 3.5 s and the fade he is in the market.
TEST_F(HeldIntoADoor, TariqsMarketDoorTakesTheHeroWhoStandsStillOnItsArrow) {
    const auto d = playThenHold("Kareem-Errand", 884, "Up", {870, 980, 1100, 1400}, "975 key-up Up\n");
    ASSERT_EQ(d.size(), 4u);
    const Json &street = d.at(870), &on = d.at(980), &filling = d.at(1100), &market = d.at(1400);
    ASSERT_TRUE(e2e::gameLoaded(street, "tariq"));
    EXPECT_EQ(street["scene"]["field"]["section"], "1");
    ASSERT_TRUE(e2e::gameLoaded(on, "tariq"));
    EXPECT_NEAR(heroX(on), 858, 45);
    EXPECT_NEAR(heroY(on), 245, 20) << "he did not stop on the arrow";
    // Still on the arrow, let alone: the door face and its bar part way.
    ASSERT_TRUE(e2e::gameLoaded(filling, "tariq"));
    EXPECT_NEAR(heroY(filling), heroY(on), 1) << "he moved after he let go";
    EXPECT_EQ(filling["scene"]["HUD"]["Actions"]["attackBtn"]["face"], "portal") << "the attack button does not show the door face";
    const Json& bar = filling["scene"]["HUD"]["AlertMessage"]["portal"];
    EXPECT_EQ(bar["action"], "pintu1");
    EXPECT_DOUBLE_EQ(bar.value("alpha", 0.0), 1.0) << "the bar is not shown";
    EXPECT_GT(bar.value("width", 0.0), 20.0) << "the bar does not fill";
    EXPECT_LT(bar.value("width", 0.0), 102.0);
    EXPECT_TRUE(e2e::gameLoaded(market, "tariq-market")) << "standing still on the arrow never took the hero into the market";
}

// Hadjara's valley door again, Down held into it; the key is let go while the screen is black and
// Left pressed before the next section shows: once he stands in it, the held Left walks him.
TEST_F(HeldIntoADoor, AKeyPressedWhileTheDoorsFadeIsBlackWalksTheHeroOnArrival) {
    const auto d = playThenHold("Night-Road", 9064, "Down", {9340, 9400, 9550}, "9345 key-up Down\n9360 key-down Left\n");
    ASSERT_EQ(d.size(), 3u);
    const Json &black = d.at(9340), &arrived = d.at(9400), &walked = d.at(9550);
    ASSERT_TRUE(e2e::gameLoaded(black, "hadjara-rural"));
    EXPECT_EQ(black["scene"]["field"]["section"], "2");
    EXPECT_FALSE(black["scene"]["HUD"]["Stick"].value("held", true)) << "Down still holds the stick: the door's fade has not begun";
    ASSERT_TRUE(e2e::gameLoaded(arrived, "hadjara-rural"));
    ASSERT_EQ(arrived["scene"]["field"]["section"], "1");
    ASSERT_TRUE(e2e::gameLoaded(walked, "hadjara-rural"));
    EXPECT_TRUE(walked["scene"]["HUD"]["Stick"].value("held", false)) << "the key held down does not hold the stick";
    EXPECT_LT(heroX(walked), heroX(arrived) - 150) << "the Left pressed in the fade never walked him";
}

} // namespace
