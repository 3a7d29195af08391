// The short scenes beside the story's chains, each started by walking into its trigger from the
// story slot where the story stands when it may play: Ziv's voice in Tariq's market once he is
// back, the hero's magic words in the hideout's far room, and the lion's word in his den after
// the meeting. Each starts, plays its lines and ends where its scene leaves the hero.
#include <gtest/gtest.h>

#include <algorithm>

#include "StoryPlaythrough.h"

namespace {

using e2e::StoryPlaythrough;
using Json = nlohmann::json;

struct Aside {
    const char* event;
    const char* slotOf;          // the kept chain whose slot the scene plays from
    Json go;                     // the scene event that takes the hero to the trigger's map
    const char* map;             // the map the trigger is on, and its section
    const char* section;
    const char* endMap;          // where the scene leaves the hero
    const char* endSection;
    double endX, endY;           // -1: where he stood
};

class AsideScenes : public StoryPlaythrough {
protected:
    // The trigger of `event` on `map`, from the map's data.
    static Json triggerOf(const std::string& path, const std::string& event) {
        const Json map = Json::parse(e2e::slurp(std::string(MIRAGE_SOURCE_DIR) + "/data/Image/" + path + ".json"));
        for (const auto& t : map["eventTrigger"])
            if (t.value("eventTrigger", "") == event) return t;
        return Json();
    }
};

TEST_F(AsideScenes, EachSceneBesideTheChainsStartsWhereTheHeroWalksIntoItsTriggerAndEndsWhereItLeavesHim) {
    const auto chains = e2e::readPlaythrough(std::string(MIRAGE_SOURCE_DIR) + "/tests/e2e/Playthrough.txt");
    const Aside asides[] = {
        {"Ziv-Market", "Ziv-Found", {{"target", "tariq-market"}, {"type", "City"}, {"section", "1"}, {"x", 800}, {"y", 400}},
         "City/tariq-market/tariq-market", "1", "tariq", "2", 1677, 790},
        {"Ziv-Mystery", "Ziv-Found", {{"target", "tariq-market"}, {"type", "City"}, {"section", "1"}, {"x", 800}, {"y", 400}},
         "City/tariq-market/tariq-market", "1", "tariq", "2", 1677, 790},
        {"Open-Sesame", "Ziv-Found", {{"target", "3"}, {"source", "2"}, {"portalID", "pintu1"}}, "City/hideout/hideout", "3",
         "hideout", "3", -1, -1},
        {"Aslan-Action", "Golem", {{"target", "DungeonAslan"}, {"type", "Battle"}, {"section", "1"}, {"x", 400}, {"y", 400}},
         "Battle/DungeonAslan/DungeonAslan", "1", "tariq", "2", -1, -1},
    };
    const std::string l = "1";
    for (const auto& a : asides) {
        SCOPED_TRACE(a.event);
        const auto kept = std::find_if(chains.begin(), chains.end(), [&](const auto& c) { return c.name == a.slotOf; });
        ASSERT_NE(kept, chains.end());
        ASSERT_TRUE(kept->kept);
        std::filesystem::remove_all(docs());
        std::filesystem::create_directories(docs());
        writeFile(docs() / "EulaVersion.txt", kStoredEulaVersion);
        startFromStorySlot(*kept, l);
        if (HasFatalFailure()) return;
        const Json t = triggerOf(a.map, a.event);
        ASSERT_TRUE(t.is_object()) << "no trigger of " << a.event << " on " << a.map;
        EXPECT_EQ(t["section"], a.section);
        // West of the trigger's middle, then the stick east into it.
        const double x = t["x"].get<double>() - 30, y = t["y"].get<double>() + t["height"].get<double>() / 2;
        std::string input = continueTo(kept->slot);
        const bool toSection = a.go.contains("source");
        input += "420 event " + std::string(toSection ? "changeSection " : "changeMap ") + a.go.dump() + "\n";
        input += "700 event testPlacePlayer " + Json{{"x", x}, {"y", y}}.dump() + "\n";
        input += "720 touch-began 69 261\n725 touch-moved 109 261\n737 touch-ended 109 261\n";
        for (long f = 780; f < 2400; f += 20) input += std::to_string(f) + " tap 284 295\n";
        const std::vector<long> frames{400, 690, 2600};
        std::vector<std::string> args{"--headless", "--frames", "2601", "--set", "isSplashScreen=false", "--set",
                                      "gameMode=menu", "--set", "lang=" + l};
        auto d = playDumping(input, frames, args,
                             "scene.isGameLoaded,scene.field.current,scene.field.section,scene.field.player,"
                             "scene.EventManager,scene.HUD.Dialog,log");
        ASSERT_TRUE(e2e::gameLoaded(d[400]));
        ASSERT_TRUE(e2e::gameLoaded(d[690], std::string(a.map).substr(std::string(a.map).rfind('/') + 1)));
        EXPECT_EQ(d[690]["scene"]["field"]["section"], a.section);
        EXPECT_FALSE(started(d[690], a.event));
        const Json& end = d[2600];
        EXPECT_EQ(eventLog(end), startedAndEnded({a.event})) << end["scene"]["EventManager"].dump();
        int shown = 0;
        for (const auto& m : messages(end)) shown += m.rfind("Show " + std::string(a.event) + " dialog", 0) == 0;
        EXPECT_GE(shown, 2) << "its lines shown";
        EXPECT_TRUE(e2e::gameLoaded(end, a.endMap));
        EXPECT_EQ(end["scene"]["field"]["section"], a.endSection);
        if (a.endX >= 0) {
            EXPECT_NEAR(end["scene"]["field"]["player"]["x"].get<double>(), a.endX, 1);
            EXPECT_NEAR(end["scene"]["field"]["player"]["y"].get<double>(), a.endY, 1);
        }
        EXPECT_EQ(end["scene"]["HUD"]["Dialog"]["shown"], false);
        EXPECT_EQ(missingTexts(end), std::vector<std::string>{});
    }
}

} // namespace
