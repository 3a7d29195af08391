// The Zuhal chain's events on a fake world: each plays its beats in order with
// every line in each language, Dunia's rest waits for the journey's quest and
// plays once, the arrival scenes leave the square at noon whatever the hour,
// and the restaurant's meal hands over to the eating contest.
#include <gtest/gtest.h>

#include <algorithm>

#include "StoryEvents.h"
#include "../FakeWorld.h"
#include "../StoryClock.h"
#include "Script/Game/Creature.h"
#include "Script/Game/Fields/EventManager.h"
#include "Script/Scene.h"

namespace {

using namespace Script::Game;

class ZuhalEvents : public storytest::StoryEvents<testworld::FakeWorld> {
protected:
    // On the way to Zuhal, at the given period.
    void onTheWay(const std::string& period) {
        world.stageSide.activeQuests = {"to-zuhal"};
        world.stageSide.period = period;
        world.night = period == "night";
    }
    // Plays the event from the given room of the map the hero stands in, at the period;
    // the stage's map changes (periods, clears, section changes, rebuilds) in order.
    std::vector<std::string> mapChangesOf(const char* event, const char* map, const char* section, const std::string& period) {
        world.stageSide.map = map;
        world.stageSide.sectionName = section;
        onTheWay(period);
        EXPECT_TRUE(manager->startEvent(event));
        storytest::runFor(200000);
        EXPECT_EQ(manager->running(), nullptr);
        std::vector<std::string> seen;
        for (const auto& c : world.stageSide.calls)
            if (c.rfind("period ", 0) == 0 || c == "reset" || c.rfind("section ", 0) == 0 || c.rfind("rebuild ", 0) == 0)
                seen.push_back(c);
        return seen;
    }
};

TEST_F(ZuhalEvents, EachEventPlaysItsBeatsInOrderWithEveryLineInEachLanguage) {
    const struct {
        const char* event;
        int beats;
        bool wordless = false;
        const char* after = nullptr; // the story event it waits for
    } cases[] = {{"Zuhal-Start", 6},      {"Dunia-Tired", 4}, {"Restaurant-Champ", 11}, {"Restaurant-Flashback", 8},
                 {"Hamid-Search", 5},     {"Inn-Clue", 11},   {"Inn-Found", 5},         {"Inn-Fight", 10},
                 {"Inn-Back", 10},        {"Highland-Split", 6}, {"Highland-Djinn", 3},   {"Highland-Fight", 12},
                 {"Expert-First-Meet", 5}, {"Expert-First-Meet-End", 6}, {"Expert-Second-Meet", 2, true},
                 {"Expert-Second-Meet-End", 2}, {"Expert-Third-Meet", 6}, {"Expert-Third-Meet-End", 5},
                 {"QueenFlies-Meeting", 3}, {"QueenFlies-End", 7}, {"Ziv-Stolen", 12, false, "QueenFlies-End"},
                 {"Ziv-Infiltrate", 1}, {"Ziv-Market", 1}, {"Ziv-Mystery", 1}, {"Ziv-Found", 10}, {"Ziv-End", 10},
                 {"Aslan-Clue", 5}, {"Aslan-Clue-End", 6}, {"Aslan-Meet", 11}, {"Aslan-Action", 1},
                 {"Golem-Djinn", 2, false, "Aslan-Meet"}, {"Golem-Djinn-2", 4}, {"Golem-Meeting", 6}, {"Golem-End", 14}};
    for (const char* lang : {"0", "1", "2"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.event) + " in language " + lang);
            storytest::useLanguage(lang);
            platform::log().clear();
            world.hudSide.lines.clear();
            manager->startedEvent.clear();
            world.started.clear();
            if (c.after) world.started.push_back(c.after);
            onTheWay("noon");
            ASSERT_TRUE(manager->startEvent(c.event));
            storytest::runFor(200000);
            EXPECT_EQ(manager->running(), nullptr) << "the event has ended";
            std::vector<int> expected(c.beats);
            for (int i = 0; i < c.beats; ++i) expected[i] = i + 1;
            EXPECT_EQ(storytest::beatsOf(c.event), expected);
            EXPECT_EQ(world.hudSide.lines.empty(), c.wordless);
            EXPECT_EQ(storytest::missingTexts(world.hudSide.lines), std::vector<std::string>{});
        }
}

TEST_F(ZuhalEvents, DuniasRestWaitsForTheJourneysQuestAndPlaysOnce) {
    world.stageSide.activeQuests.clear();
    EXPECT_FALSE(manager->startEvent("Dunia-Tired")) << "without the quest the door just leads into the square";
    world.stageSide.finishedQuests = {"to-zuhal"};
    EXPECT_FALSE(manager->startEvent("Dunia-Tired")) << "a finished journey plays nothing";
    onTheWay("noon");
    ASSERT_TRUE(manager->startEvent("Dunia-Tired"));
    storytest::runFor(200000);
    EXPECT_FALSE(manager->startEvent("Dunia-Tired")) << "played once";
}

TEST_F(ZuhalEvents, TheArrivalScenesLeaveTheSquareAtNoonEvenAtNight) {
    const struct {
        const char* event;
        std::vector<std::string> close;
    } cases[] = {{"Zuhal-Start", {"town zuhal", "period noon", "reset", "rebuild zuhal 1"}},
                 {"Dunia-Tired", {"period noon", "reset", "rebuild zuhal 1"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        manager->startedEvent.clear();
        world.stageSide.calls.clear();
        onTheWay("night");
        ASSERT_TRUE(manager->startEvent(c.event));
        storytest::runFor(200000);
        const auto& calls = world.stageSide.calls;
        auto first = std::find_if(calls.begin(), calls.end(), [](const std::string& s) { return s.rfind("period ", 0) == 0; });
        ASSERT_NE(first, calls.end());
        EXPECT_EQ(*first, "period noon") << "the scene is set at noon before its map";
        // The close: the book's page (on the arrival), noon, then the square rebuilt.
        auto rebuild = std::find(calls.begin(), calls.end(), std::string("rebuild zuhal 1"));
        ASSERT_NE(rebuild, calls.end());
        std::vector<std::string> close;
        for (auto it = calls.begin(); it <= rebuild; ++it)
            if (it->rfind("town ", 0) == 0 || it->rfind("period ", 0) == 0 || *it == "reset" || it->rfind("rebuild ", 0) == 0)
                close.push_back(*it);
        ASSERT_GE(close.size(), c.close.size());
        EXPECT_EQ(std::vector<std::string>(close.end() - c.close.size(), close.end()), c.close);
    }
}

// The quests hear of the meal before the contest opens: when the field is handed
// back, and again as the scene hands over to the contest; the flashback opens the
// champion's page of the book.
TEST_F(ZuhalEvents, TheMealTellsTheQuestsBeforeTheContestStarts) {
    std::vector<std::string> heard;
    bool recordedAtContest = false;
    auto quest = Script::scene.addEventListener("taskQuestTrigger", [&](nlohmann::json& e) {
        heard.push_back("quest " + e.value("eventName", std::string()));
    });
    auto contest = Script::scene.addEventListener("startEatingContest", [&](nlohmann::json&) {
        heard.push_back("contest");
        recordedAtContest = manager->hasStarted("Restaurant-Champ");
    });
    ASSERT_TRUE(manager->startEvent("Restaurant-Champ"));
    storytest::runFor(200000);
    Script::scene.removeEventListener("taskQuestTrigger", quest);
    Script::scene.removeEventListener("startEatingContest", contest);
    EXPECT_EQ(heard, (std::vector<std::string>{"quest Restaurant-Champ", "quest Restaurant-Champ", "contest"}));
    EXPECT_TRUE(recordedAtContest);
    const auto& calls = world.stageSide.calls;
    auto rebuild = std::find(calls.begin(), calls.end(), std::string("rebuild restaurant 1"));
    EXPECT_NE(rebuild, calls.end()) << "the contest plays over the restaurant";

    world.stageSide.calls.clear();
    ASSERT_TRUE(manager->startEvent("Restaurant-Flashback"));
    storytest::runFor(200000);
    auto page = std::find(calls.begin(), calls.end(), std::string("char champion"));
    ASSERT_NE(page, calls.end());
    EXPECT_LT(page - calls.begin(), std::find(calls.begin(), calls.end(), std::string("rebuild restaurant 1")) - calls.begin());
}

// Started at night, the inn's door scene stays at night; the inn and the quarter afterwards are at noon.
TEST_F(ZuhalEvents, TheInnsDoorIsSeenAtNightAndItsInsideAtNoon) {
    onTheWay("night");
    ASSERT_TRUE(manager->startEvent("Inn-Clue"));
    storytest::runFor(200000);
    std::vector<std::string> periods;
    for (const auto& c : world.stageSide.calls)
        if (c.rfind("period ", 0) == 0 || c.rfind("rebuild ", 0) == 0) periods.push_back(c);
    ASSERT_FALSE(periods.empty());
    EXPECT_EQ(periods.front(), "period night") << "the door scene keeps the hour";
    const auto noon = std::find(periods.begin(), periods.end(), std::string("period noon"));
    const auto rebuild = std::find(periods.begin(), periods.end(), std::string("rebuild zuhal-oasis 1"));
    ASSERT_NE(noon, periods.end());
    ASSERT_NE(rebuild, periods.end());
    EXPECT_LT(noon - periods.begin(), rebuild - periods.begin()) << "noon before the quarter is rebuilt";
    EXPECT_EQ(std::find(rebuild, periods.end(), std::string("period night")), periods.end());
}

// In the den the walk from the far room to the sleeping hollow is a section change of
// the map the hero stands in: no map is read again, so the pack made in the far room
// sleeps on there; the far room keeps the night it was found at, the hollow is at noon.
TEST_F(ZuhalEvents, TheInnsFightMovesRoomsWithinTheDenAndEndsAtNoon) {
    const auto seen = mapChangesOf("Inn-Fight", "DungeonWolf", "4", "night");
    const auto night = std::find(seen.begin(), seen.end(), std::string("period night"));
    ASSERT_NE(night, seen.end());
    EXPECT_EQ(std::vector<std::string>(night, seen.end()),
              (std::vector<std::string>{"period night", "section 7", "period noon", "reset", "rebuild DungeonWolf 7"}))
        << "after the far room is staged the map is cleared once only, at the close";
}

// The return's two cut-aways are maps of their own, each read afresh; the night by the
// water does not outlast the scene, whose close leaves the inn's quarter at noon.
TEST_F(ZuhalEvents, TheReturnCutsAwayToNewMapsAndLeavesTheOasisAtNoon) {
    const auto seen = mapChangesOf("Inn-Back", "DungeonWolf", "7", "noon");
    const std::vector<std::string> cutAways{"reset", "period noon",  "reset", "period noon",
                                            "period night", "period noon", "reset", "rebuild zuhal-oasis 2"};
    ASSERT_GE(seen.size(), cutAways.size());
    EXPECT_EQ(std::vector<std::string>(seen.end() - cutAways.size(), seen.end()), cutAways)
        << "the caves, then the oasis by night, each on a cleared field; noon before the quarter is rebuilt";
}

} // namespace

namespace {

using namespace Script::Game;

// The fake stage, also noting the grants, the world-map change, the enemies a
// scene makes and kills, and the option a field is rebuilt with.
struct HighlandStage : testworld::FakeStage {
    Fields::World* world = nullptr;
    std::vector<std::shared_ptr<Creature>> made;
    Creature* addEnemy(const std::string& section, const std::string& kind, double, double, int, int) override {
        note("enemy " + section + " " + kind);
        onField.insert(kind);
        made.push_back(std::make_shared<Creature>(*world, "", "", "", "", true));
        made.back()->name = kind;
        return made.back().get();
    }
    void kill(Creature& who) override { note("kill " + who.name); }
    void fadeIn(const std::string& color, double ms, bool wait) override {
        note("fadeIn " + color + " " + std::to_string(int(ms)) + (wait ? " wait" : ""));
        FakeStage::fadeIn(color, ms, wait);
    }
    void unlockDjinn(const std::string& d) override { note("unlockDjinn " + d); }
    void changeMap(const nlohmann::json& r) override {
        note("changeMap " + r.value("target", "") + " " + r.value("type", "") + " " + r.value("lastScene", ""));
    }
    bool rebuildField(const Fields::StageMap& m) override {
        note("rebuild " + m.name + " " + m.section.value_or("") + " " + m.option);
        return true;
    }
};

struct HighlandWorld : testworld::FakeWorld {
    HighlandWorld() { highland.world = this; }
    HighlandStage highland;
    Fields::StageSide& stage() override { return highland; }
};

class HighlandEvents : public storytest::StoryEvents<HighlandWorld> {
protected:
    const std::vector<std::string>& calls() const { return world.highland.calls; }
    long at(const std::string& call) const { return std::find(calls().begin(), calls().end(), call) - calls().begin(); }
    // The event started where its trigger lies, played to its end.
    void play(const char* event, const char* section, const char* map = "DungeonArxa") {
        world.highland.calls.clear();
        world.highland.map = map;
        world.highland.sectionName = section;
        ASSERT_TRUE(manager->startEvent(event)) << event;
        storytest::runFor(200000);
        ASSERT_EQ(manager->running(), nullptr) << event << " has ended";
    }
};

// The rockslide carries the hero to the room below within the map he stands in (Dunia
// is not lost with a cleared map); each scene hands the highland back from its own room
// with the rooms behind it left out, and the last leaves for the world map.
TEST_F(HighlandEvents, EachSceneHandsTheHighlandBackFromItsOwnRoom) {
    const struct {
        const char *event, *section;
        std::vector<std::string> maps;
    } cases[] = {
        // The base's clear at the start, the scene's own stage, then its close.
        {"Highland-Split", "6", {"reset", "reset", "section 7", "reset", "rebuild DungeonArxa 7 exclude-prior"}},
        {"Highland-Djinn", "13", {"reset", "reset", "reset", "rebuild DungeonArxa 13 exclude-prior"}},
        {"Highland-Fight", "13", {"reset", "reset", "reset", "changeMap Dulshara Places DungeonArxa"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        play(c.event, c.section);
        std::vector<std::string> maps;
        for (const auto& s : calls())
            if (s == "reset" || s.rfind("section ", 0) == 0 || s.rfind("rebuild ", 0) == 0 || s.rfind("changeMap ", 0) == 0)
                maps.push_back(s);
        EXPECT_EQ(maps, c.maps);
    }
}

// The roar fells the three wolves though the hero never strikes them, and leaves the
// djinn to be fought; bound in the middle of the last scene, arxa joins only at its
// close, once the stage is cleared and before the world map reads the roster.
TEST_F(HighlandEvents, TheRoarFellsTheWolvesAndArxaJoinsOnlyAtTheClose) {
    play("Highland-Djinn", "13");
    EXPECT_EQ(std::count(calls().begin(), calls().end(), std::string("kill wolf")), 3);
    EXPECT_EQ(at("kill arxa"), long(calls().size())) << "the djinn is fought, not felled";

    play("Highland-Fight", "13");
    const long djinn = at("unlockDjinn arxa"), map = at("changeMap Dulshara Places DungeonArxa");
    ASSERT_LT(map, long(calls().size()));
    EXPECT_EQ(std::count(calls().begin(), calls().end(), std::string("unlockDjinn arxa")), 1);
    EXPECT_LT(djinn, map);
    const long lastReset = std::find(calls().rbegin(), calls().rend(), std::string("reset")).base() - calls().begin() - 1;
    EXPECT_LT(lastReset, djinn) << "the capture in the scene grants nothing";
}

// Each of the huntsman's meetings is staged on its own room of the caves and hands that
// room back with the rooms behind it left out; the snakes of the second, made for the
// first room, and every beast a scene makes go with the scene.
TEST_F(HighlandEvents, EachMeetingWithTheHuntsmanHandsItsOwnRoomBack) {
    const struct {
        const char *event, *section, *rebuild;
        std::vector<std::string> enemies;
    } cases[] = {
        {"Expert-First-Meet", "1", "rebuild DungeonFlies 1 exclude-prior", std::vector<std::string>(5, "enemy 1 toad")},
        {"Expert-First-Meet-End", "1", "rebuild DungeonFlies 1 exclude-prior", {}},
        {"Expert-Second-Meet", "3", "rebuild DungeonFlies 3 exclude-prior", std::vector<std::string>(4, "enemy 1 snake")},
        {"Expert-Second-Meet-End", "3", "rebuild DungeonFlies 3 exclude-prior", {}},
        {"Expert-Third-Meet", "7", "rebuild DungeonFlies 7 exclude-prior", std::vector<std::string>(4, "enemy 7 snake")},
        {"Expert-Third-Meet-End", "7", "rebuild DungeonFlies 7 exclude-prior", {}},
        {"QueenFlies-Meeting", "12", "rebuild DungeonFlies 12 exclude-prior", {"enemy 12 queen-flies"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        play(c.event, c.section, "DungeonFlies");
        std::vector<std::string> enemies, rebuilds;
        for (const auto& s : calls()) {
            if (s.rfind("enemy ", 0) == 0) enemies.push_back(s);
            if (s.rfind("rebuild ", 0) == 0) rebuilds.push_back(s);
        }
        EXPECT_EQ(enemies, c.enemies);
        EXPECT_EQ(rebuilds, std::vector<std::string>{c.rebuild});
        EXPECT_LT(at("reset"), at(c.rebuild)) << "the scene's beasts are cleared before the room is handed back";
    }
}

// The queen's end, played at night, keeps the night in her room, overhears Behran in
// the next room at noon and leaves for the world map at noon; the black its last line
// is read over is lifted as the map changes.
TEST_F(HighlandEvents, TheQueensEndOverhearsBehranAtNoonAndLeavesForTheWorldMap) {
    world.highland.period = "night";
    world.night = true;
    play("QueenFlies-End", "12", "DungeonFlies");
    std::vector<std::string> seen;
    for (const auto& s : calls())
        if (s.rfind("period ", 0) == 0 || s.rfind("section ", 0) == 0 || s == "reset" || s.rfind("rebuild ", 0) == 0 ||
            s.rfind("changeMap ", 0) == 0 || s.rfind("fadeIn black", 0) == 0)
            seen.push_back(s);
    const auto room = std::find(seen.begin(), seen.end(), std::string("period night"));
    ASSERT_NE(room, seen.end()) << "the queen's room keeps the hour";
    EXPECT_EQ(std::vector<std::string>(room, seen.end()),
              (std::vector<std::string>{"period night", "section 13", "period noon", "fadeIn black 1000 wait", "reset",
                                        "fadeIn black 1000", "changeMap Dulshara Places DungeonFlies"}));
}

} // namespace

namespace {

using namespace Script::Game;

// The highland's stage, also noting each map a scene stages.
struct ZivStage : HighlandStage {
    bool stageMap(const std::string& name, Fields::SceneKind type, const std::optional<std::string>& section,
                  const std::optional<std::string>& portal, const std::optional<std::string>& portalID,
                  const std::string& period) override {
        note("stage " + name + " " + section.value_or(""));
        return HighlandStage::stageMap(name, type, section, portal, portalID, period);
    }
};

struct ZivWorld : testworld::FakeWorld {
    ZivWorld() { ziv.world = this; }
    ZivStage ziv;
    Fields::StageSide& stage() override { return ziv; }
};

class ZivEvents : public storytest::StoryEvents<ZivWorld> {
protected:
    const std::vector<std::string>& calls() const { return world.ziv.calls; }
    long at(const std::string& call) const { return std::find(calls().begin(), calls().end(), call) - calls().begin(); }
    void play(const char* event, const char* map, const char* section) {
        world.ziv.calls.clear();
        world.ziv.map = map;
        world.ziv.sectionName = section;
        ASSERT_TRUE(manager->startEvent(event)) << event;
        storytest::runFor(200000);
        ASSERT_EQ(manager->running(), nullptr) << event << " has ended";
    }
    // The calls that start with one of `prefixes`, in order.
    std::vector<std::string> only(std::initializer_list<const char*> prefixes) const {
        std::vector<std::string> out;
        for (const auto& c : calls())
            for (const char* p : prefixes)
                if (c.rfind(p, 0) == 0) {
                    out.push_back(c);
                    break;
                }
        return out;
    }
};

// The theft waits for the queen's end; when it comes it is the close's: the hunter's page,
// the djinn taken, noon, and only then the restaurant built, the hideout's rooms each read
// afresh on the way (the storeroom by way of the black market, not walked into).
TEST_F(ZivEvents, TheTheftWaitsForTheQueensEndAndTakesTheDjinnAtTheClose) {
    world.ziv.map = "tariq";
    EXPECT_FALSE(manager->startEvent("Ziv-Stolen"));
    storytest::runFor(200000);
    EXPECT_FALSE(manager->hasStarted("Ziv-Stolen"));
    EXPECT_EQ(at("djinn stolen"), long(calls().size())) << "nothing is stolen before the queen's end";

    world.started.push_back("QueenFlies-End");
    world.ziv.period = "noon";
    play("Ziv-Stolen", "tariq", "1");
    EXPECT_EQ(only({"stage ", "section "}),
              (std::vector<std::string>{"stage tariq 1", "stage hideout 3", "stage black-market 1", "stage hideout 8"}));
    const auto close = only({"char ", "djinn ", "period ", "rebuild "});
    const auto page = std::find(close.begin(), close.end(), std::string("char expert-hunter"));
    ASSERT_NE(page, close.end());
    EXPECT_EQ(std::vector<std::string>(page, close.end()),
              (std::vector<std::string>{"char expert-hunter", "djinn stolen", "period noon", "rebuild restaurant 1 "}));
    EXPECT_NE(std::find(close.begin(), page, std::string("period night")), page) << "the hideout is seen by night";
}

// Each scene of the hideout gives the djinn back and takes them at its own points: Behran's
// men see Ziv for the length of the first meeting only, the storeroom gives him back for good.
TEST_F(ZivEvents, EachHideoutSceneGivesAndTakesTheDjinnAtItsOwnPoints) {
    const struct {
        const char *event, *section;
        std::vector<std::string> seen;
    } cases[] = {
        {"Ziv-Infiltrate", "2", {"stage hideout 2", "rebuild hideout 2 "}},
        {"Ziv-Found", "2", {"djinn back", "stage hideout 2", "djinn stolen", "rebuild hideout 2 "}},
        {"Ziv-End", "8", {"djinn back", "stage hideout 8", "stage black-market 1", "stage hideout 3", "rebuild hideout 2 "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        play(c.event, "hideout", c.section);
        EXPECT_EQ(only({"djinn ", "stage ", "rebuild "}), c.seen);
    }
}

// The informant's last line opens the lion's cave on the world map, before the hideout is handed back.
TEST_F(ZivEvents, TheInformantOpensTheLionsCaveBeforeTheHideoutIsHandedBack) {
    long opened = -1;
    auto l = Script::scene.addEventListener("openPlace", [&](nlohmann::json& e) {
        if (e.value("place", "") == "DungeonAslan") opened = long(calls().size());
    });
    play("Ziv-End", "hideout", "8");
    Script::scene.removeEventListener("openPlace", l);
    ASSERT_GE(opened, 0);
    EXPECT_LT(opened, at("rebuild hideout 2 "));
}

// Ziv's two voice scenes stand on the lion's cave's first room and end in Tariq's east street;
// the stranger's name is his own in every language.
TEST_F(ZivEvents, TheVoiceScenesEndInTariqAndTheStrangerKeepsHisName) {
    for (const char* event : {"Ziv-Market", "Ziv-Mystery"}) {
        SCOPED_TRACE(event);
        play(event, "tariq", "2");
        EXPECT_EQ(only({"stage ", "rebuild "}), (std::vector<std::string>{"stage DungeonAslan 1", "rebuild tariq 2 "}));
    }
    for (const char* lang : {"0", "1", "2"}) {
        freshRun(lang);
        play("Ziv-Mystery", "tariq", "2");
        ASSERT_FALSE(world.hudSide.lines.empty());
        EXPECT_EQ(world.hudSide.lines.front().first, "Mystery Man") << lang;
    }
}

// Each scene of the lion's cave hands the cave back from its own room with the rooms behind
// it left out; the meeting goes deeper by a section change, reads the first hall afresh by way
// of the black market, and grants the lion only at its close, before the world map reads the roster.
TEST_F(ZivEvents, EachCaveSceneHandsItsRoomBackAndTheLionJoinsOnlyAtTheClose) {
    const struct {
        const char *event, *section;
        std::vector<std::string> seen;
    } cases[] = {
        {"Aslan-Clue", "2", {"stage DungeonAslan 2", "enemy 2 wolf", "rebuild DungeonAslan 2 exclude-prior"}},
        {"Aslan-Clue-End", "2", {"stage DungeonAslan 2", "rebuild DungeonAslan 3 exclude-prior"}},
        {"Aslan-Meet", "7", {"stage DungeonAslan 7", "section 8", "stage black-market 1", "stage DungeonAslan 2",
                             "unlockDjinn aslan", "changeMap Dulshara Places DungeonAslan"}},
        {"Aslan-Action", "1", {"stage DungeonAslan 1", "rebuild tariq 2 "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        play(c.event, "DungeonAslan", c.section);
        EXPECT_EQ(only({"stage ", "section ", "enemy ", "rebuild ", "unlockDjinn ", "changeMap "}), c.seen);
        if (std::string(c.event) != "Aslan-Meet") continue;
        const long lastReset = std::find(calls().rbegin(), calls().rend(), std::string("reset")).base() - calls().begin() - 1;
        EXPECT_LT(lastReset, at("unlockDjinn aslan")) << "the capture in the scene grants nothing";
    }
}

// The lion's memory is the film of the hour it plays at: the night's after a night, the noon's otherwise.
TEST_F(ZivEvents, TheLionsMemoryFollowsTheHour) {
    for (const auto& [period, film] : {std::pair{"night", "Video/aslan-night.mp4"}, {"noon", "Video/aslan-noon.mp4"},
                                       {"morning", "Video/aslan-noon.mp4"}}) {
        SCOPED_TRACE(period);
        freshRun("1");
        world.ziv.period = period;
        play("Aslan-Meet", "DungeonAslan", "7");
        std::vector<std::string> films;
        for (const auto& l : platform::log().lines())
            if (l.message.find("Event video") != std::string::npos)
                films.push_back(l.message.find(film) != std::string::npos ? film : l.message);
        EXPECT_EQ(films, std::vector<std::string>{film});
    }
}

// The golem's chain waits for the lion; its scenes go from the oasis into the cave's first
// stretch, from the golem's room to the second, and hand the golem's room over for the fight.
TEST_F(ZivEvents, TheGolemsChainWaitsForTheLionAndLeadsThroughTheCave) {
    world.ziv.map = "zuhal-oasis";
    EXPECT_FALSE(manager->startEvent("Golem-Djinn")) << "before the lion the way down stays shut";
    storytest::runFor(200000);
    EXPECT_FALSE(manager->hasStarted("Golem-Djinn"));
    world.started.push_back("Aslan-Meet");
    const struct {
        const char *event, *map, *section;
        std::vector<std::string> seen;
    } cases[] = {
        {"Golem-Djinn", "zuhal-oasis", "1", {"stage zuhal-oasis 1", "rebuild DungeonOasis 1 "}},
        {"Golem-Djinn-2", "DungeonOasis", "4", {"stage DungeonOasis3 1", "rebuild DungeonOasis2 1 "}},
        {"Golem-Meeting", "DungeonOasis2", "7", {"stage DungeonOasis3 1", "rebuild DungeonOasis3 1 "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        play(c.event, c.map, c.section);
        EXPECT_EQ(only({"stage ", "rebuild ", "changeMap "}), c.seen);
    }
    EXPECT_FALSE(manager->startEvent("Golem-Djinn-2")) << "the door leads on once its scene has played";
}

// The golem's end keeps the hour of the fight at the oasis, eats at noon, goes on at noon,
// and sends the town's achievement only once the world map has been asked for.
TEST_F(ZivEvents, TheGolemsEndEatsAtNoonAndEndsOnTheWorldMapBeforeTheAchievement) {
    long achieved = -1;
    auto l = Script::scene.addEventListener("achievementEvent", [&](nlohmann::json& e) {
        if (e["params"].value("achievementName", "") == "STY_4_CLEAR_ZUHAL") achieved = long(calls().size());
    });
    world.ziv.period = "night";
    play("Golem-End", "DungeonOasis3", "1");
    Script::scene.removeEventListener("achievementEvent", l);
    EXPECT_EQ(only({"stage ", "period ", "changeMap "}),
              (std::vector<std::string>{"stage DungeonOasis3 1", "period night", "period night", "stage zuhal-oasis 2",
                                        "period night", "period noon", "stage restaurant 2", "period noon",
                                        "changeMap Dulshara Places zuhal"}));
    EXPECT_GT(achieved, at("changeMap Dulshara Places zuhal"));
}

} // namespace

