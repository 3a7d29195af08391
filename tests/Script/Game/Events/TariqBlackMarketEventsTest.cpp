// The black market's events in Tariq on a fake world: each plays its beats in
// order with every line in each language; the quest opens only after the quake,
// Goltas's scene only on its quest, the eggs' clue only after it, the night in
// the room only on the egg's quest and the watch only on its second task; and each
// hands out what its scene gives, in the order the field needs it (the djinn
// before the world map, the book after the field is handed back, nothing
// waited for once the world map is on its way).
#include <gtest/gtest.h>

#include <algorithm>

#include "StoryEvents.h"
#include "../FakeWorld.h"
#include "../StoryClock.h"
#include "Script/Game/Fields/EventManager.h"
#include "Script/Scene.h"
#include "Text/Dictionary.h"
#include "Text/Localized.h"

namespace {

using namespace Script::Game;
using nlohmann::json;

// The fake stage, also noting the grants, maps and music a scene asks for.
struct RecordingStage : testworld::FakeStage {
    void unlockDjinn(const std::string& d) override { note("unlockDjinn " + d); }
    void unlockChar(const std::string& c) override { note("unlockChar " + c); }
    void changeMap(const json& r) override {
        note("changeMap " + r.value("target", "") + " " + r.value("type", "") + " " + r.value("lastScene", ""));
    }
    bool rebuildField(const Fields::StageMap& m) override {
        note("rebuild " + m.name + " " + Fields::sceneKindName(m.type) + " " + m.section.value_or("") + " " + m.option);
        return true;
    }
};

struct MarketWorld : testworld::FakeWorld {
    RecordingStage recording;
    Fields::StageSide& stage() override { return recording; }
};

class TariqBlackMarketEvents : public storytest::StoryEvents<MarketWorld> {
protected:
    void SetUp() override {
        StoryEvents::SetUp();
        for (const char* e : {"acquireGold", "discardItem", "displayAlertMessage", "openPlace", "achievementEvent"})
            ids.push_back({e, Script::scene.addEventListener(e, [this, e](json& p) {
                               auto fields = p;
                               fields.erase("name");
                               sent.push_back(std::string(e) + " " + fields.dump());
                               calls().push_back(std::string("sent ") + e);
                           })});
    }
    void TearDown() override {
        for (auto& [e, id] : ids) Script::scene.removeEventListener(e, id);
        StoryEvents::TearDown();
    }
    std::vector<std::string>& calls() { return world.recording.calls; }
    // Where a call stands in the record; the record's size when it is missing.
    long at(const std::string& call) {
        return std::find(calls().begin(), calls().end(), call) - calls().begin();
    }
    void play(const std::string& event) {
        calls().clear();
        sent.clear();
        ASSERT_TRUE(manager->startEvent(event)) << event;
        storytest::runFor(200000);
        ASSERT_EQ(manager->running(), nullptr) << event << " has ended";
    }

    std::vector<std::pair<std::string, int>> ids;
    std::vector<std::string> sent;
};

TEST_F(TariqBlackMarketEvents, EachEventPlaysItsBeatsInOrderWithEveryLineInEachLanguage) {
    const struct {
        const char* event;
        int beats;
        const char* period = "noon"; // the mayor's chain plays at night
    } cases[] = {{"BM-Quest", 6}, {"BM-Fight", 4}, {"BM-Found", 7}, {"BM-Tutorial", 7}, {"Scripture-Binder", 4},
                 {"Eggs-Clue", 7}, {"Eggs-Room", 3}, {"Eggs-Thief", 8}, {"Eggs-Auction", 4},
                 {"Eggs-Morning", 4}, {"Eggs-Antique", 2}, {"Eggs-Exotic", 4}, {"Eggs-Check", 1}, {"Eggs-End", 6},
                 {"NightScorpion-Start", 2}, {"NightScorpion-Mid", 2}, {"NightScorpion-Shaman", 5}, {"NightScorpion-End", 3},
                 {"Scorpion-Clue", 6}, {"Scorpion-Catch", 5}, {"Scorpion-Shaman", 4}, {"Mayor-Clue", 16, "night"},
                 {"Mayor-Rescue", 1, "night"}, {"Mayor-Sanaz", 6, "night"}, {"Mayor-Fight", 5, "night"},
                 {"Mayor-End", 14, "night"}, {"Shaman-Mayor", 5}};
    for (const char* lang : {"0", "1", "2"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.event) + " in language " + lang);
            storytest::useLanguage(lang);
            platform::log().clear();
            world.hudSide.lines.clear();
            manager->startedEvent.clear();
            world.started = {"Quake-Meet-End", "Scripture-Binder", "Eggs-Auction", "Eggs-Morning", "Eggs-End",
                             "NightScorpion-End", "Scorpion-Shaman"};
            world.recording.period = c.period;
            world.recording.activeQuests = {"scripture-appraise", "see-egg"};
            world.recording.taskNames = {{"see-egg", "see-egg2"}};
            play(c.event);
            std::vector<int> expected(c.beats);
            for (int i = 0; i < c.beats; ++i) expected[i] = i + 1;
            EXPECT_EQ(storytest::beatsOf(c.event), expected);
            EXPECT_GE(world.hudSide.lines.size(), 1u);
            EXPECT_EQ(storytest::missingTexts(world.hudSide.lines), std::vector<std::string>{});
        }
}

TEST_F(TariqBlackMarketEvents, TheQuestWaitsForTheQuakeGoltasForHisQuestAndTheEggsForGoltas) {
    const struct {
        const char* event;
        std::vector<std::string> started;
        std::set<std::string> active;
        bool starts;
        std::string task = "";
    } cases[] = {
        {"BM-Quest", {}, {}, false},
        {"BM-Quest", {"Quake-Clue"}, {"quake-cave"}, false},
        {"BM-Quest", {"Quake-Meet-End"}, {}, true},
        {"Scripture-Binder", {"BM-Tutorial", "BM-Try"}, {"scripture-get"}, false},
        {"Scripture-Binder", {}, {"scripture-appraise"}, true},
        {"Eggs-Clue", {"BM-Tutorial"}, {"scripture-appraise"}, false},
        {"Eggs-Clue", {"Scripture-Binder"}, {}, true},
        // The night in the room waits for the egg's quest, the watch for its second task.
        {"Eggs-Room", {"Eggs-Clue"}, {}, false},
        {"Eggs-Room", {"Eggs-Clue"}, {"see-egg"}, true, "see-egg1"},
        {"Eggs-Thief", {"Eggs-Room"}, {}, false},
        {"Eggs-Thief", {"Eggs-Clue"}, {"see-egg"}, false, "see-egg1"},
        {"Eggs-Thief", {"Eggs-Room"}, {"see-egg"}, true, "see-egg2"},
        {"Eggs-Auction", {}, {}, true},
        // Ankaa's word waits for the watchman's, Jamal's for Ankaa's; Goltas and the nest wait for nobody.
        {"Eggs-Morning", {"Eggs-Thief"}, {}, false},
        {"Eggs-Morning", {"Eggs-Auction"}, {}, true},
        {"Eggs-Exotic", {"Eggs-Auction"}, {}, false},
        {"Eggs-Exotic", {"Eggs-Morning"}, {}, true},
        {"Eggs-Antique", {}, {}, true},
        {"Eggs-Check", {}, {}, true},
        {"Eggs-End", {}, {}, true},
        // The shaman's night waits for the nest; its other scenes follow from where their triggers lie.
        {"NightScorpion-Start", {"Eggs-Check"}, {}, false},
        {"NightScorpion-Start", {"Eggs-End"}, {}, true},
        {"NightScorpion-Mid", {}, {}, true},
        {"NightScorpion-Shaman", {}, {}, true},
        {"NightScorpion-End", {}, {}, true},
        // Neither the fight nor the find nor the first visit has a condition of its own.
        {"BM-Fight", {}, {}, true},
        {"BM-Found", {}, {}, true},
        {"BM-Tutorial", {}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        manager->startedEvent.clear();
        world.started = c.started;
        world.recording.activeQuests = c.active;
        world.recording.taskNames.clear();
        if (!c.task.empty()) world.recording.taskNames["see-egg"] = c.task;
        EXPECT_EQ(manager->startEvent(c.event), c.starts);
        storytest::runFor(200000);
    }
}

TEST_F(TariqBlackMarketEvents, TheFightIsRebuiltOnItsSectionAndAynJoinsBeforeTheWorldMap) {
    play("BM-Fight");
    EXPECT_LT(at("rebuild DungeonAyn Battle 5 exclude-prior"), long(calls().size()));

    play("BM-Found");
    const long djinn = at("unlockDjinn ayn"), map = at("changeMap Dulshara Places DungeonAyn");
    ASSERT_LT(map, long(calls().size())) << "the find ends on the world map";
    EXPECT_LT(djinn, map) << "Ayn is in the roster before the world map reads it";
    EXPECT_LT(at("reset"), djinn);
    // The map change drops every signal a task waits on: nothing after it may
    // wait, or the find never ends and its quest task is never counted.
    const std::vector<std::string> after(calls().begin() + map, calls().end());
    EXPECT_EQ(std::count(after.begin(), after.end(), std::string("fadeInFromBlack 1000 wait")), 0);
    EXPECT_EQ(std::count(after.begin(), after.end(), std::string("fadeInFromBlack 1000")), 1);
}

// The egg's three nights close where the next step is: the room, the market
// where the thief was, the square below it; all of them at night.
TEST_F(TariqBlackMarketEvents, TheEggsNightsCloseAtNightWhereTheNextStepIs) {
    world.recording.activeQuests = {"see-egg"};
    world.recording.taskNames = {{"see-egg", "see-egg2"}};
    const struct {
        const char* event;
        const char* rebuild;
    } cases[] = {{"Eggs-Room", "rebuild tariq-residential City 2 "},
                 {"Eggs-Thief", "rebuild tariq-market City 1 "},
                 {"Eggs-Auction", "rebuild tariq City 1 "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        play(c.event);
        const long rebuild = at(c.rebuild);
        ASSERT_LT(rebuild, long(calls().size()));
        EXPECT_LT(at("period night"), rebuild);
        EXPECT_EQ(std::count(calls().begin() + rebuild, calls().end(), std::string("period noon")), 0);
    }
}

// The nest's mouth rebuilds the nest where the hero stands; its end sends him to
// the world map at the nest, with nothing waited for after the change.
TEST_F(TariqBlackMarketEvents, TheNestsMouthRebuildsItAndItsEndIsOnTheWorldMapAtTheNest) {
    play("Eggs-Check");
    EXPECT_LT(at("rebuild DungeonEgg Battle 1 "), long(calls().size()));

    play("Eggs-End");
    const long map = at("changeMap Dulshara Places DungeonEgg");
    ASSERT_LT(map, long(calls().size()));
    EXPECT_EQ(std::count_if(calls().begin(), calls().end(), [](const std::string& c) { return c.rfind("rebuild", 0) == 0; }), 0);
    const std::vector<std::string> after(calls().begin() + map, calls().end());
    EXPECT_EQ(std::count(after.begin(), after.end(), std::string("fadeInFromBlack 1000 wait")), 0);
}

// The shaman's night: the yard rebuilt at night where the hero stands, the
// house without the yard, and the quarter at noon, the period set before it is built.
TEST_F(TariqBlackMarketEvents, TheShamansNightRebuildsTheYardTheHouseAndTheQuarterAtNoon) {
    world.started = {"Eggs-End"};
    const struct {
        const char* event;
        const char* rebuild;
        const char* period; // the period set last before the rebuild
    } cases[] = {{"NightScorpion-Start", "rebuild DungeonShaman Battle 1 ", "period night"},
                 {"NightScorpion-Shaman", "rebuild DungeonShaman Battle 2 exclude-prior", "period noon"},
                 {"NightScorpion-End", "rebuild tariq-residential City 2 ", "period noon"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        play(c.event);
        const auto rebuild = std::find(calls().begin(), calls().end(), std::string(c.rebuild));
        ASSERT_NE(rebuild, calls().end());
        const auto period = std::find_if(std::make_reverse_iterator(rebuild), calls().rend(),
                                         [](const std::string& s) { return s.rfind("period ", 0) == 0; });
        ASSERT_NE(period, calls().rend());
        EXPECT_EQ(*period, c.period);
    }
}

TEST_F(TariqBlackMarketEvents, TheFirstVisitGivesThreeHundredGoldOnce) {
    play("BM-Tutorial");
    EXPECT_EQ(std::count(sent.begin(), sent.end(), std::string(R"(acquireGold {"quantity":300})")), 1);
    EXPECT_LT(at("rebuild black-market City 1 "), long(calls().size()));
}

TEST_F(TariqBlackMarketEvents, GoltasOpensTheBookAfterTheFieldIsHandedBack) {
    world.recording.activeQuests = {"scripture-appraise"};
    world.recording.type = Fields::SceneKind::City;
    play("Scripture-Binder");
    const long handedBack = at("release"), book = at("unlockChar goltas");
    ASSERT_LT(book, long(calls().size()));
    EXPECT_LT(handedBack, book);
    EXPECT_EQ(world.recording.type, Fields::SceneKind::City) << "the scene type is the map's again";
    EXPECT_LT(at("chase"), book);
    const std::string notice = json{{"hideDelay", 3000}, {"mode", "notification"},
                                    {"text", Text::D().longText("Event-Scripture-Binder")}}.dump();
    EXPECT_EQ(sent, (std::vector<std::string>{R"(discardItem {"itemName":"scripture","num":1})",
                                              "displayAlertMessage " + notice}));
    EXPECT_LT(book, at("sent discardItem"));
}

TEST_F(TariqBlackMarketEvents, TheCatchWaitsForTheDayAfterTheNightAndTheMayorForTheNightAfterDunia) {
    const struct {
        const char* event;
        std::vector<std::string> started;
        const char* period;
        bool starts;
    } cases[] = {
        {"Scorpion-Catch", {"NightScorpion-End"}, "night", false},
        {"Scorpion-Catch", {"Scorpion-Clue"}, "noon", false},
        {"Scorpion-Catch", {"NightScorpion-End"}, "noon", true},
        {"Mayor-Clue", {"Scorpion-Shaman"}, "noon", false},
        {"Mayor-Clue", {"Scorpion-Catch"}, "night", false},
        {"Mayor-Clue", {"Scorpion-Shaman"}, "night", true},
        // The rest follow from where their triggers lie.
        {"Scorpion-Clue", {}, "night", true},
        {"Scorpion-Shaman", {}, "noon", true},
        {"Mayor-Rescue", {}, "noon", true},
        {"Mayor-Sanaz", {}, "noon", true},
        {"Mayor-Fight", {}, "noon", true},
        {"Mayor-End", {}, "noon", true},
        {"Shaman-Mayor", {}, "night", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " at " + c.period);
        manager->startedEvent.clear();
        world.started = c.started;
        world.recording.period = c.period;
        EXPECT_EQ(manager->startEvent(c.event), c.starts);
        storytest::runFor(200000);
        // A refused start is not recorded, so a later trigger can still start it.
        EXPECT_EQ(manager->startedEvent.count(c.event) > 0, c.starts);
    }
}

// Each scene closes where the chain goes on, in the period it leaves: the
// mayor's night keeps the town dark, his end brings the day back first.
TEST_F(TariqBlackMarketEvents, TheCulpritAndTheMayorCloseWhereTheChainGoesOn) {
    world.started = {"NightScorpion-End", "Scorpion-Shaman"};
    const struct {
        const char* event;
        const char* period;
        const char* rebuild;
        const char* lastPeriod; // the period set last before the rebuild; empty: none asked
    } cases[] = {{"Scorpion-Clue", "noon", "rebuild tariq-residential City 1 ", ""},
                 {"Scorpion-Catch", "noon", "rebuild tariq City 1 ", "period noon"},
                 {"Scorpion-Shaman", "noon", "rebuild tariq-residential City 2 ", ""},
                 {"Mayor-Clue", "night", "rebuild tariq City 1 ", "period night"},
                 {"Mayor-Rescue", "night", "rebuild Mayor-Mansion Battle 1 ", "period night"},
                 {"Mayor-Sanaz", "night", "rebuild Mayor-Mansion Battle 1 ", "period night"},
                 {"Mayor-Fight", "night", "rebuild Mayor-Mansion Battle 6 exclude-prior", "period night"},
                 {"Mayor-End", "night", "rebuild tariq City 2 ", "period noon"},
                 {"Shaman-Mayor", "noon", "rebuild tariq City 1 ", "period noon"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        world.recording.period = c.period;
        play(c.event);
        const auto rebuild = std::find(calls().begin(), calls().end(), std::string(c.rebuild));
        ASSERT_NE(rebuild, calls().end());
        EXPECT_EQ(std::count_if(calls().begin(), calls().end(), [](const std::string& s) { return s.rfind("rebuild", 0) == 0; }), 1);
        if (*c.lastPeriod) {
            const auto period = std::find_if(std::make_reverse_iterator(rebuild), calls().rend(),
                                             [](const std::string& s) { return s.rfind("period ", 0) == 0; });
            ASSERT_NE(period, calls().rend());
            EXPECT_EQ(*period, c.lastPeriod);
        }
    }
}

// Dunia's talk plays where she stands and hands the field back as the map it found.
TEST_F(TariqBlackMarketEvents, DuniasTalkPlaysInlineAndGivesTheTownBack) {
    world.recording.type = Fields::SceneKind::City;
    play("Scorpion-Shaman");
    EXPECT_EQ(at("resetStatuses"), long(calls().size())) << "no loading reset";
    EXPECT_EQ(world.recording.type, Fields::SceneKind::City);
    EXPECT_LT(at("rebuild tariq-residential City 2 "), at("release"));
}

// The mayor's clue switches to the rescue's lines for the hero's waking.
TEST_F(TariqBlackMarketEvents, TheMayorsClueEndsOnTheRescuesLines) {
    world.started = {"Scorpion-Shaman"};
    world.recording.period = "night";
    play("Mayor-Clue");
    const auto& lines = world.hudSide.lines;
    ASSERT_GE(lines.size(), 5u);
    storytest::useLanguage("1");
    Text::Chapter1::instance().setCurrentEvent("Mayor-Rescue");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lines[lines.size() - 5 + i].second, *Text::Chapter1::instance().getDialog("zared" + std::to_string(i + 1)));
    EXPECT_LT(at("unlockChar exo-merchant"), at("rebuild tariq City 1 "));
}

// The mayor's end: Fuj won, the mayor's and Sanaz's pages, Zuhal opened and
// the achievement sent once the field is back in Tariq; a second trigger grants nothing.
TEST_F(TariqBlackMarketEvents, TheMayorsEndGrantsFujZuhalAndTheTownsClearOnce) {
    play("Mayor-End");
    const long djinn = at("unlockDjinn fuj"), rebuild = at("rebuild tariq City 2 ");
    ASSERT_LT(rebuild, long(calls().size()));
    EXPECT_LT(djinn, rebuild);
    EXPECT_LT(at("unlockChar mayor"), rebuild);
    EXPECT_LT(at("unlockChar sanaz"), rebuild);
    const long achievement = at("sent achievementEvent");
    EXPECT_LT(rebuild, achievement);
    EXPECT_LT(at("sent openPlace"), rebuild);
    const auto lastFade = std::find(calls().rbegin(), calls().rend(), std::string("fadeInFromBlack 1000 wait"));
    ASSERT_NE(lastFade, calls().rend());
    EXPECT_LT(achievement, long(calls().rend() - lastFade - 1)) << "the achievement before the fade in";
    EXPECT_EQ(std::count(sent.begin(), sent.end(), std::string(R"(openPlace {"place":"zuhal"})")), 1);
    EXPECT_EQ(std::count(sent.begin(), sent.end(),
                         std::string(R"(achievementEvent {"params":{"achievementName":"STY_3_CLEAR_TARIQ"}})")),
              1);

    calls().clear();
    sent.clear();
    EXPECT_FALSE(manager->startEvent("Mayor-End"));
    storytest::runFor(200000);
    EXPECT_EQ(at("unlockDjinn fuj"), long(calls().size()));
    EXPECT_EQ(sent, std::vector<std::string>{});
}

// Sanaz as the town's mayor thanks the hero who freed her in one line; one who
// never reached her hears in four how she was found.
TEST_F(TariqBlackMarketEvents, SanazsTalkHasOneLineForTheHeroWhoFreedHerAndFourOtherwise) {
    const auto shown = [this](bool freed) {
        freshRun("1");
        world.started = freed ? std::vector<std::string>{"Mayor-Sanaz"} : std::vector<std::string>{};
        play("Shaman-Mayor");
        return world.hudSide.lines.size();
    };
    const auto withoutHer = shown(false), withHer = shown(true);
    EXPECT_EQ(withoutHer, withHer + 3);
    Text::Chapter1::instance().setCurrentEvent("Shaman-Mayor");
    const auto thanks = *Text::Chapter1::instance().getDialog("shaman9_1");
    EXPECT_NE(std::find_if(world.hudSide.lines.begin(), world.hudSide.lines.end(),
                           [&](const auto& l) { return l.second == thanks; }),
              world.hudSide.lines.end());
}

} // namespace
