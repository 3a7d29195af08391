// The golem's chain, played from the slot the game saved on the world map by the lion's
// cave: over the dunes to Zuhal, whose panel names the trembling oasis, through the
// residential quarter to the oasis's spring, where the way down opens; the cave's first
// stretch walked and its rooms fought to the door where Jameel meets the golem alone, the
// second stretch to the golem's room and the veiled man's betrayal, the golem fought down,
// and the end of Zuhal's story on the world map with Tariq's news the next step; a save
// from the HUD there and its Continue.
#include <gtest/gtest.h>

#include <algorithm>

#include "MirageRun.h"
#include "StoryLog.h"
#include "StoryRun.h"

namespace {

using Json = nlohmann::json;

class ZuhalGolem : public e2e::StoryRun {
protected:
    void SetUp() override {
        e2e::StoryRun::SetUp();
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        // The lion bound and the hero on the map by its cave, the fly swamp's road behind him.
        auto scenes = e2e::zuhalScenesToTheQueen();
        scenes.push_back("Aslan-Action");
        lionSlot = saveChapterOneSlot("Aslan-Meet", scenes, "DungeonAslan", {"pre-golem"}, {"DungeonFlies"});
    }
    std::string lionSlot;

    // The attack button every `gap` frames for `frames`.
    void strike(long frames, long gap = 8) {
        for (long f = frame; f < frame + frames; f += gap) act(f);
        frame += frames;
    }

    struct Marks {
        long panel, oasis, cave, second, room, golem, map, saved;
    };
    Marks playTheGolem() {
        Marks m{};
        continueSlot1();
        drag(500, 100, 200, 430, 290);                 // the map drawn west and north until Zuhal shows
        drag(530, 100, 200, 430, 290);
        drag(560, 300, 150, 300, 300);
        at(700, "tap 284 115");                        // Zuhal: over the fly swamp's road
        m.panel = 1540;
        at(1560, "tap 113 297");                       // "Enter"
        hold(1850, {{"Right", 2171}});
        hold(2180, {{"Up", 2280}});                    // along the square to the residential quarter's door
        hold(2570, {{"Up", 2595}});
        hold(2597, {{"Right", 2750}});                 // across the quarter to the oasis's
        hold(3070, {{"Left", 3285}});
        hold(3287, {{"Up", 3360}});                    // along the oasis to the spring: the way down
        frame = m.oasis = 3720;
        go("Right", 140);                              // the first room
        rest(420);
        go("Right", 100);
        go("Up", 62);
        go("Down", 2);
        strike(300);                                   // the second room's snakes
        rest(60);
        go("Up", 20);
        rest(420);
        go("Up", 50);
        go("Left", 40);
        rest(60);
        strike(400);                                   // the third room's pack
        go("Right", 150);
        rest(420);
        go("Right", 118);
        go("Up", 90);                                  // the fourth room's door on: Jameel and the golem
        rest(700);
        m.cave = frame;
        frame = m.second = 7960;
        go("Right", 125);                              // the second stretch's first room
        rest(420);
        go("Right", 40);
        strike(300);                                   // its second room's snakes
        go("Right", 160);
        rest(420);
        go("Right", 210);                              // the third room
        rest(420);
        go("Right", 40);
        strike(400);                                   // the fourth room's pack
        go("Left", 26);
        go("Down", 60);
        rest(420);
        go("Down", 50);
        go("Left", 105);                               // the fifth room
        rest(420);
        go("Down", 2);
        strike(300);                                   // the sixth room's snakes
        go("Down", 50);
        go("Right", 110);
        rest(420);
        m.room = frame;
        go("Right", 30);                               // into the golem's room: the veiled man
        frame = m.golem = 14520;
        go("Right", 2);
        strike(3000, 12);                              // the golem, a potion of the first quick slot every 400
        for (long f = m.golem + 404; f < frame; f += 400) at(f + 3, "key 1");
        m.map = 20990;
        // The HUD's save button stands lower on the world map; slot 1's card, "Save", OK.
        at(m.map + 10, "tap 504 138");
        at(m.map + 40, "tap 383 141");
        at(m.map + 60, "tap 329 182");
        at(m.map + 110, "tap 284 182");
        at(m.map + 140, "tap 18 17");
        m.saved = m.map + 280;
        return m;
    }

    static constexpr const char* kParts =
        "log,scene.isGameLoaded,scene.field.current,scene.field.section,scene.field.type,scene.field.player,"
        "scene.field.enemies,scene.field.achievements,scene.field.worldMap.marker,scene.EventManager,"
        "scene.QuestManager,scene.DayTime,scene.HUD.RecentTask,scene.HUD.PlaceHUD";
    static const Json& quests(const Json& d, const char* list) { return d["scene"]["QuestManager"][list]; }
    static bool done(const Json& d, const std::string& quest) {
        return quests(d, "completed").contains(quest) || quests(d, "finished").contains(quest);
    }
    static void expectIn(const Json& d, const std::string& map, const std::string& section, double x, double y) {
        ASSERT_TRUE(e2e::gameLoaded(d, map));
        EXPECT_EQ(d["scene"]["field"]["type"], "Battle");
        EXPECT_EQ(d["scene"]["field"]["section"], section);
        EXPECT_EQ(d["scene"]["EventManager"]["running"], nullptr);
        EXPECT_DOUBLE_EQ(d["scene"]["field"]["player"]["x"].get<double>(), x);
        EXPECT_DOUBLE_EQ(d["scene"]["field"]["player"]["y"].get<double>(), y);
    }
    // Zuhal's story over: on the world map at Zuhal at noon, the golem's quests done, Tariq's news next.
    static void expectZuhalsEnd(const Json& d) {
        ASSERT_TRUE(e2e::gameLoaded(d, "Dulshara"));
        EXPECT_EQ(d["scene"]["field"]["worldMap"]["marker"]["lastPlace"], "zuhal");
        EXPECT_EQ(d["scene"]["DayTime"]["noonOrNight"], "noon");
        EXPECT_TRUE(done(d, "pre-golem"));
        EXPECT_TRUE(done(d, "golem"));
        EXPECT_EQ(quests(d, "active")["destroyed-tariq"]["currentTask"], "destroyed-tariq");
        EXPECT_EQ(task(d)["taskName"], "destroyed-tariq");
    }
};

TEST_F(ZuhalGolem, TheGolemsCaveAndZuhalsEndPlayByKeysFromTheLionsSlotInEachLanguage) {
    ASSERT_FALSE(lionSlot.empty());
    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        putSlot("saveSlot1", lionSlot);
        in.str("");
        frame = 0;
        const Marks m = playTheGolem();
        const auto d = playFromTitle(lang, m.saved + 10, {450, m.panel, m.oasis, m.cave, m.second, m.room, m.golem, m.map},
                                     kParts, true, {"--seed", "2"});
        const Json &lion = d[0], &panel = d[1], &oasis = d[2], &cave = d[3], &second = d[4], &room = d[5],
                   &golem = d[6], &map = d[7];

        // By the lion's cave the trembling oasis is the step the panel shows; Zuhal's panel names it.
        ASSERT_TRUE(e2e::gameLoaded(lion, "Dulshara"));
        EXPECT_EQ(lion["scene"]["field"]["worldMap"]["marker"]["lastPlace"], "DungeonAslan");
        EXPECT_EQ(task(lion)["taskName"], "pre-golem");
        const auto& zuhal = panel["scene"]["HUD"]["PlaceHUD"]["panel"];
        EXPECT_EQ(zuhal["place"], "zuhal");
        EXPECT_NE(std::find(zuhal["quests"].begin(), zuhal["quests"].end(), task(lion)["title"]), zuhal["quests"].end())
            << zuhal.dump();

        // At the spring the way down opens, and the hero and Dunia run into the cave.
        expectIn(oasis, "DungeonOasis", "1", 1057, 6216.5);
        EXPECT_EQ(eventLog(oasis), (std::vector<std::string>{"Golem-Djinn start", "Golem-Djinn end"}));
        EXPECT_EQ(e2e::beatsOf(oasis, "Golem-Djinn"), e2e::upTo(2));
        EXPECT_EQ(task(oasis)["taskName"], "pre-golem");

        // The fourth room's door plays Jameel's fight alone instead of leading on.
        ASSERT_TRUE(e2e::gameLoaded(cave, "DungeonOasis3"));
        EXPECT_EQ(cave["scene"]["EventManager"]["running"]["name"], "Golem-Djinn-2");
        // Its close leaves the hero in the second stretch.
        expectIn(second, "DungeonOasis2", "1", 732, 2660);
        EXPECT_EQ(eventLog(second).back(), "Golem-Djinn-2 end");
        EXPECT_EQ(e2e::beatsOf(second, "Golem-Djinn-2"), e2e::upTo(4));

        // Its rooms walked and fought to the golem's, where the veiled man has left Jameel and the golem rises.
        expectIn(room, "DungeonOasis2", "7", 2778.5, 5998);
        expectIn(golem, "DungeonOasis3", "1", 3130, 5900);
        EXPECT_EQ(eventLog(golem).back(), "Golem-Meeting end");
        EXPECT_EQ(e2e::beatsOf(golem, "Golem-Meeting"), e2e::upTo(6));
        EXPECT_TRUE(done(golem, "pre-golem"));
        EXPECT_EQ(quests(golem, "active")["golem"]["currentTask"], "golem");
        EXPECT_EQ(task(golem)["taskName"], "golem");
        int bosses = 0;
        for (auto& e : golem["scene"]["field"]["enemies"]) bosses += e["kind"] == "golem" && e["isDungeonBoss"] == true;
        EXPECT_EQ(bosses, 1);

        // The golem down, the oasis and the restaurant's talk, and the news from Tariq: the world map.
        expectZuhalsEnd(map);
        EXPECT_EQ(eventLog(map), (std::vector<std::string>{"Golem-Djinn start", "Golem-Djinn end", "Golem-Djinn-2 start",
                                                            "Golem-Djinn-2 end", "Golem-Meeting start", "Golem-Meeting end",
                                                            "Golem-End start", "Golem-End end"}));
        EXPECT_EQ(e2e::beatsOf(map, "Golem-End"), e2e::upTo(14));
        EXPECT_DOUBLE_EQ(map["scene"]["field"]["achievements"]["STY_4_CLEAR_ZUHAL"].get<double>(), 100);
        EXPECT_TRUE(e2e::errorLines(map).empty()) << map["log"].dump(1);
        EXPECT_EQ(e2e::brokenTexts(map), std::vector<std::string>{});

        // The slot saved there loads back on the world map with the same story.
        in.str("");
        continueSlot1();
        const auto l = playFromTitle(lang, 460, {450}, kParts, true, {"--seed", "2"});
        expectZuhalsEnd(l[0]);
        std::vector<std::string> story;
        for (auto& e : l[0]["scene"]["EventManager"]["startedEvent"]) story.push_back(e);
        for (const char* e : {"Golem-Djinn", "Golem-Djinn-2", "Golem-Meeting", "Golem-End"})
            EXPECT_NE(std::find(story.begin(), story.end(), e), story.end()) << e;
    }
}

} // namespace
