// The small scenes beside the chains, played as a player meets them. The peddler of
// Tariq's market, there from the dagger on, is met from the first slot in Tariq: a
// word with him, his question answered by a tap on its first option, the stat potion
// in the bag and its notice. The rebel by the hall's bedroom door, there from the
// letter's first step on, is met from the first slot of chapter 2: his line, the
// dark, and the hero by the hall's west door. On the developers' town the hero steps
// into the dung on the lane and says so, and the way down at the lane's east end
// takes him to the trial cave, where the armadillo and her young close in on him.
#include <gtest/gtest.h>

#include <algorithm>

#include "StoryPlaythrough.h"

namespace {

using e2e::StoryPlaythrough;
using Json = nlohmann::json;

constexpr const char* kTapLine = " tap 284 295\n";

class SmallScenes : public StoryPlaythrough {
protected:
    // The documents of a kept chain's slot, and the timeline that continues from it.
    std::string fromSlotOf(const std::string& chainName, const std::string& l) {
        const auto chains = e2e::readPlaythrough(std::string(MIRAGE_SOURCE_DIR) + "/tests/e2e/Playthrough.txt");
        const auto kept = std::find_if(chains.begin(), chains.end(), [&](const auto& c) { return c.name == chainName; });
        EXPECT_NE(kept, chains.end());
        if (kept == chains.end()) return "";
        EXPECT_TRUE(kept->kept);
        std::filesystem::remove_all(docs());
        std::filesystem::create_directories(docs());
        writeFile(docs() / "EulaVersion.txt", kStoredEulaVersion);
        startFromStorySlot(*kept, l);
        return continueTo(kept->slot);
    }
    std::vector<std::string> storyArgs(long frames, const std::string& l) const {
        return {"--headless", "--frames", std::to_string(frames), "--set", "isSplashScreen=false", "--set", "gameMode=menu",
                "--set", "lang=" + l};
    }
    // The developers' town at noon, started straight on its map.
    std::vector<std::string> townArgs(long frames) const {
        return {"--headless", "--frames", std::to_string(frames), "--set", "isSplashScreen=false", "--set", "gameMode=default",
                "--set", "sceneCurrent=Test-Town", "--set", "sceneType=City", "--set", "period=noon", "--set", "lang=1"};
    }
    static std::string taps(long from, long until, long every = 20) {
        std::string t;
        for (long f = from; f <= until; f += every) t += std::to_string(f) + kTapLine;
        return t;
    }
    static std::string ev(long frame, const std::string& name, const Json& fields) {
        return std::to_string(frame) + " event " + name + " " + fields.dump() + "\n";
    }
    static int linesShown(const Json& d, const std::string& event) {
        int shown = 0;
        for (const auto& m : messages(d)) shown += m.rfind("Show " + event + " dialog", 0) == 0;
        return shown;
    }
    static const Json& box(const Json& d) { return d["scene"]["HUD"]["Dialog"]; }
    static constexpr const char* kParts =
        "scene.isGameLoaded,scene.field.current,scene.field.section,scene.field.player,scene.field.enemies,"
        "scene.EventManager,scene.HUD.Dialog,scene.HUD.AlertMessage,scene.ItemManager,log";
};

TEST_F(SmallScenes, ThePeddlerInTariqsMarketGivesTheStatPotionChosenByATap) {
    const std::string l = "1";
    const std::string start = fromSlotOf("Jameel-And-Dunia", l);
    if (HasFatalFailure() || start.empty()) return;
    // To the market beside the peddler; a word with him; his lines tapped on until his question.
    std::string input = start + ev(420, "changeMap", {{"target", "tariq-market"}, {"type", "City"}, {"section", "1"}, {"x", 290}, {"y", 380}}) +
                        ev(700, "testPlacePlayer", {{"x", 290}, {"y", 380}}) + "710 key-down Left\n714 key-up Left\n720 key J\n";
    std::vector<long> looks;
    for (long f = 730; f <= 1100; f += 10) looks.push_back(f);
    looks.insert(looks.begin(), 715);
    auto d = playDumping(input + taps(740, 1100), looks, storyArgs(1101, l), kParts);
    ASSERT_TRUE(e2e::gameLoaded(d[715], "tariq-market"));
    EXPECT_FALSE(started(d[715], "Reset-Potion-Giveaway"));
    long asked = 0;
    for (long f : looks)
        if (box(d[f]).contains("choices") && box(d[f])["choices"].value("visible", false)) {
            asked = f;
            break;
        }
    ASSERT_GT(asked, 0) << "the peddler's question is put: " << box(d[1100]).dump();
    const Json options = box(d[asked])["choices"]["options"];
    ASSERT_EQ(options.size(), 3u) << box(d[asked]).dump();

    // The same run, its taps stopped before the question, then its first option tapped.
    const long chosen = asked + 40, end = chosen + 600;
    input += taps(740, asked) + std::to_string(chosen) + " tap " + std::to_string(options[0]["x"].get<double>()) + " " +
             std::to_string(options[0]["y"].get<double>()) + "\n" + taps(chosen + 30, end - 100);
    d = playDumping(input, std::vector<long>{715, chosen + 90, end}, storyArgs(end + 1, l), kParts);
    ASSERT_TRUE(e2e::gameLoaded(d[715], "tariq-market"));
    const Json& last = d[end];
    EXPECT_EQ(eventLog(last), startedAndEnded({"Reset-Potion-Giveaway"}));
    EXPECT_TRUE(started(last, "Reset-Potion-Giveaway"));
    EXPECT_GE(linesShown(last, "Reset-Potion-Giveaway"), 2) << "his question and his word after the gift";
    EXPECT_EQ(bagOf(last)["stat-reset-potion"], 1) << last["scene"]["ItemManager"].dump();
    EXPECT_EQ(bagOf(last).count("skill-reset-potion"), 0u);
    EXPECT_EQ(d[chosen + 90]["scene"]["HUD"]["AlertMessage"]["upper"]["text"], "You found 1 Stat Reset Potion!");
    EXPECT_EQ(box(last)["shown"], false);
    EXPECT_EQ(missingTexts(last), std::vector<std::string>{});
}

TEST_F(SmallScenes, TheRebelByTheBedroomDoorTellsOfTheBedAndTheHeroStandsByTheHallsWestDoor) {
    const std::string l = "1";
    const std::string start = fromSlotOf("Sandstorm-Camel", l);
    if (HasFatalFailure() || start.empty()) return;
    const long end = 1500;
    const std::string input = start + ev(420, "changeMap", {{"target", "rebellion-HQ"}, {"type", "City"}, {"section", "2"}, {"x", 2895}, {"y", 760}}) +
                              ev(700, "testPlacePlayer", {{"x", 2895}, {"y", 760}}) +
                              "710 key-down Right\n714 key-up Right\n720 key J\n" + taps(740, 1000);
    auto d = playDumping(input, std::vector<long>{715, end}, storyArgs(end + 1, l), kParts);
    ASSERT_TRUE(e2e::gameLoaded(d[715], "rebellion-HQ"));
    EXPECT_EQ(d[715]["scene"]["field"]["section"], "2");
    EXPECT_FALSE(started(d[715], "Tutorial-Sleep-NR"));
    const Json& last = d[end];
    EXPECT_EQ(eventLog(last), startedAndEnded({"Tutorial-Sleep-NR"}));
    EXPECT_EQ(linesShown(last, "Tutorial-Sleep-NR"), 1);
    ASSERT_TRUE(e2e::gameLoaded(last, "rebellion-HQ"));
    EXPECT_EQ(last["scene"]["field"]["section"], "2");
    EXPECT_NEAR(last["scene"]["field"]["player"]["x"].get<double>(), 2353, 1);
    EXPECT_NEAR(last["scene"]["field"]["player"]["y"].get<double>(), 467, 1);
    EXPECT_EQ(box(last)["shown"], false);
    EXPECT_EQ(missingTexts(last), std::vector<std::string>{});
}

TEST_F(SmallScenes, OnTheDevelopersTownTheHeroStepsInDungAndTheWayDownLeadsToTheArmadillos) {
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    // West of the dung, the stick east into it; then to the lane's east end and into the way down.
    const long end = 2600;
    std::string input = ev(30, "displayHUD", {{"mode", "default"}}) + ev(40, "testPlacePlayer", {{"x", 490}, {"y", 475}}) +
                        "60 touch-began 69 261\n65 touch-moved 109 261\n90 touch-ended 109 261\n" + taps(150, 300) +
                        ev(400, "changeSection", {{"target", "2"}, {"source", "1"}, {"portalID", "pintu1"}}) +
                        ev(600, "testPlacePlayer", {{"x", 1530}, {"y", 440}}) +
                        "610 touch-began 69 261\n615 touch-moved 109 261\n660 touch-ended 109 261\n" + taps(700, end - 200);
    auto d = playDumping(input, std::vector<long>{20, 350, 590, end}, townArgs(end + 1), kParts);
    ASSERT_TRUE(e2e::gameLoaded(d[20], "Test-Town"));
    const Json& dung = d[350];
    EXPECT_EQ(eventLog(dung), startedAndEnded({"simplevent-poo"}));
    EXPECT_EQ(linesShown(dung, "simplevent-poo"), 1);
    EXPECT_EQ(dung["scene"]["field"]["player"]["heading"], "up") << dung["scene"]["field"]["player"].dump();
    ASSERT_TRUE(e2e::gameLoaded(d[590], "Test-Town"));
    EXPECT_EQ(d[590]["scene"]["field"]["section"], "2");

    const Json& last = d[end];
    EXPECT_EQ(eventLog(last), startedAndEnded({"simplevent-poo", "TestEvent"}));
    EXPECT_EQ(linesShown(last, "TestEvent"), 3);
    ASSERT_TRUE(e2e::gameLoaded(last, "Dungeon4"));
    EXPECT_EQ(last["scene"]["field"]["section"], "5");
    std::map<std::string, int> foes;
    for (const auto& e : last["scene"]["field"]["enemies"])
        if (!e.value("willRemoved", false)) ++foes[e.value("kind", "?")];
    EXPECT_EQ(foes, (std::map<std::string, int>{{"armadillo", 1}, {"baby-dillo", 4}})) << "the family to fight: " << last["scene"]["field"]["enemies"].dump() << last["scene"]["field"]["player"].dump();
    EXPECT_EQ(box(last)["shown"], false);
    EXPECT_EQ(missingTexts(last), std::vector<std::string>{});
}

} // namespace
