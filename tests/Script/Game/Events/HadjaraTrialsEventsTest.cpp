// The temple's trials of silence and darkness on a fake world: the way down
// waits for the three halls behind the entrance to be cleared, and plays again
// on every run; it hides the fallen trunk, drops the hero into the hall below
// and rebuilds it without the rooms above; the swim crosses the cave's black
// water to a far bank rebuilt without the packs behind it; each talk at the
// bottom ends on the world map at its trial. In the valley of death a handle is
// picked up once and a valve turned on every try, each vent landing the hero in
// its own hall, and the tank's talk ends on the world map; back at the temple the
// teacher's talk ends in its hall. The capture climbs to the summit at night and
// flies the hero to the temple top; the cardinal's fight ends the storm and hands
// him to the fight there. Each plays every line in each language at the period it finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "StoryEvents.h"
#include "../FakeWorld.h"
#include "../StoryClock.h"
#include "Script/Game/Fields/EventManager.h"
#include "Script/Game/Fields/MapTable.h"
#include "Script/Scene.h"
#include "platform/Log.h"

namespace {

using namespace Script::Game;
using nlohmann::json;

// The fake stage, also telling what a scene stages, rebuilds, leaves for and hides.
struct TrialStage : storytest::StagingStage {
    void changeSection(const std::string& target, const std::string& portalID, std::function<void()> done) override {
        note("stage " + map + " section " + target + " through " + portalID + " " + period);
        FakeStage::changeSection(target, portalID, std::move(done));
    }
    bool rebuildField(const Fields::StageMap& m) override {
        note("rebuild " + m.name + " " + Fields::sceneKindName(m.type) + " " + m.section.value_or("") + " " + m.option);
        return false;
    }
    void changeMap(const json& request) override { note("map " + request.value("target", "") + " at " + request.value("lastScene", "")); }
    void setObjectAlpha(const std::string& name, double alpha) override { note("alpha " + name + " " + std::to_string(int(alpha))); }
    // The hour a scene sets is the one the next stage is read at.
    void changePeriod(const std::string& p, bool immediate) override {
        FakeStage::changePeriod(p, immediate);
        period = p;
    }
    void weather(const std::optional<std::string>& kind) override { note("weather " + kind.value_or("none")); }
    Creature* getNPC(const std::string& name, const json* data) override {
        cast(name, data);
        if (data)
            note("npc " + name + " " + std::to_string(int(data->value("x", 0.0))) + " " +
                 std::to_string(int(data->value("y", 0.0))) + " " + data->value("heading", json::array()).dump());
        return nullptr;
    }
};

struct TrialWorld : testworld::FakeWorld {
    TrialStage trial;
    Fields::StageSide& stage() override { return trial; }
};

class HadjaraTrialsEvents : public storytest::StoryEvents<TrialWorld> {
protected:
    void SetUp() override {
        StoryEvents::SetUp();
        counting = Script::scene.addEventListener("noEnemiesLeft", [this](json& e) {
            asked.push_back(e.value("section", "") + (e.value("isDead", true) ? " dead" : " living"));
            e["count"] = left[e.value("section", "")];
        });
    }
    void TearDown() override {
        Script::scene.removeEventListener("noEnemiesLeft", counting);
        StoryEvents::TearDown();
    }
    std::vector<std::string>& calls() { return world.trial.calls; }
    // The log's lines that begin with `prefix`.
    static std::vector<std::string> logged(const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& l : platform::log().lines())
            if (l.message.rfind(prefix, 0) == 0) out.push_back(l.message);
        return out;
    }
    std::vector<std::string> only(const char* kind) {
        std::vector<std::string> out;
        for (const auto& c : calls())
            if (c.rfind(kind, 0) == 0) out.push_back(c);
        return out;
    }
    void play(const std::string& event, const std::string& lang, const std::string& period) {
        freshRun(lang.c_str());
        calls().clear();
        world.trial.period = period;
        ASSERT_TRUE(manager->startEvent(event));
        storytest::runFor(400000);
        EXPECT_EQ(manager->running(), nullptr) << "the event has ended";
    }
    // A scene played in each language at noon and at night: its beats in order, every
    // line with its text, the maps it stages, and what it hides, rebuilds or leaves for.
    struct Scene {
        const char* event;
        int beats;
        size_t lines;
        std::vector<std::string> stages, leaves;
    };
    void expectScene(const Scene& sc) {
        for (const char* lang : {"0", "1", "2"})
            for (const char* period : {"noon", "night"}) {
                SCOPED_TRACE(std::string(sc.event) + " at " + period + " in language " + lang);
                play(sc.event, lang, period);
                std::vector<int> beats(size_t(sc.beats));
                for (int i = 0; i < sc.beats; ++i) beats[size_t(i)] = i + 1;
                EXPECT_EQ(storytest::beatsOf(sc.event), beats);
                ASSERT_EQ(world.hudSide.lines.size(), sc.lines);
                EXPECT_EQ(storytest::missingTexts(world.hudSide.lines), std::vector<std::string>{});
                std::vector<std::string> stages;
                for (const auto& st : sc.stages) stages.push_back("stage " + st + " " + period);
                EXPECT_EQ(only("stage"), stages);
                std::vector<std::string> leaves;
                for (const char* kind : {"alpha", "rebuild", "map"})
                    for (const auto& c : only(kind)) leaves.push_back(c);
                EXPECT_EQ(leaves, sc.leaves);
            }
    }
    // The map holds one trigger of the event, in `section`, shown from `appearOn` on.
    static void expectOneTrigger(const char* type, const char* map, const char* event, const char* section,
                                 const char* appearOn) {
        SCOPED_TRACE(event);
        auto table = Fields::MapTables::instance().get(type, map);
        ASSERT_TRUE(table) << map;
        size_t found = 0;
        for (const auto& e : table->eventTrigger)
            if (e.raw.value("eventTrigger", "") == event) {
                ++found;
                EXPECT_EQ(e.section, section);
                EXPECT_EQ(e.gate.appearOn.value_or(""), appearOn);
            }
        EXPECT_EQ(found, 1u);
    }
    std::map<std::string, int> left; // what stands in each section, as the enemy manager counts it
    std::vector<std::string> asked;
    int counting = 0;
};

// A living foe or a pack still to spring in any of the three halls keeps the way
// down shut, and the trigger is tried again; once all three are clear it opens.
TEST_F(HadjaraTrialsEvents, TheWayDownWaitsForTheThreeHallsBehindTheEntrance) {
    const struct {
        std::map<std::string, int> left;
        bool starts;
    } cases[] = {{{{"2", 0}, {"3", 0}, {"4", 0}}, true},
                 {{{"2", 1}, {"3", 0}, {"4", 0}}, false},
                 {{{"2", 0}, {"3", 2}, {"4", 0}}, false},
                 {{{"2", 0}, {"3", 0}, {"4", 1}}, false},
                 {{{"2", 0}, {"3", 0}, {"4", 0}, {"6", 3}}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.left));
        left = c.left;
        asked.clear();
        manager->startedEvent.clear();
        EXPECT_EQ(manager->startEvent("Silence-Recurrent"), c.starts);
        storytest::runFor(400000);
        EXPECT_EQ(manager->running(), nullptr);
        if (c.starts) EXPECT_EQ(asked, (std::vector<std::string>{"2 living", "3 living", "4 living"}));
        else EXPECT_FALSE(asked.empty());
    }
}

// The crossings play on every firing of their trigger; the talks at the bottom only once.
TEST_F(HadjaraTrialsEvents, TheWayDownAndTheSwimPlayOnEveryRunAndTheTalksBelowOnlyOnce) {
    const struct {
        const char *crossing, *talk;
    } trials[] = {{"Silence-Recurrent", "Hadjara-Temple-Silence"}, {"Hadjara-Swim-Recurrent", "Hadjara-Enlightment"}};
    for (const auto& t : trials) {
        SCOPED_TRACE(t.crossing);
        for (int run = 1; run <= 2; ++run) {
            EXPECT_TRUE(manager->startEvent(t.crossing)) << "played again, run " << run;
            storytest::runFor(400000);
        }
        ASSERT_TRUE(manager->startEvent(t.talk));
        storytest::runFor(400000);
        EXPECT_FALSE(manager->startEvent(t.talk));
    }
}

// Both scenes keep the hour they find; the fall hides the trunk and rebuilds the
// hall below without the rooms above, the talk ends on the world map at the ruins.
TEST_F(HadjaraTrialsEvents, BothScenesPlayEveryLineAtThePeriodTheyFindAndLeaveWhereTheTrialGoesOn) {
    const Scene scenes[] = {{"Silence-Recurrent", 10, 5, {"DungeonSilence Battle 1"},
                             {"alpha silence1-kayu-turun 0", "rebuild DungeonSilence Battle 6 exclude-prior"}},
                            {"Hadjara-Temple-Silence", 5, 10, {"DungeonSilence Battle 6"}, {"map Dulshara at DungeonSilence"}},
                            {"Hadjara-Swim-Recurrent", 5, 1, {"DungeonDarkness Battle 4", "DungeonDarkness section 5 through pintu1"},
                             {"rebuild DungeonDarkness Battle 5 exclude-prior-enemy"}},
                            {"Hadjara-Enlightment", 6, 4, {"DungeonDarkness Battle 9"}, {"map Dulshara at DungeonDarkness"}}};
    for (const auto& sc : scenes) expectScene(sc);
}

// The ruins hold the trunk the fall hides, the way down where the entrance's
// hall meets it, and the talk's spot beside the landing once the fall has played;
// the cave its window once the ceremony has been watched, and the bottom's spot
// once the swim has played.
TEST_F(HadjaraTrialsEvents, TheTrialsHoldTheTrunkAndTheirTriggers) {
    auto ruins = Fields::MapTables::instance().get("Battle", "DungeonSilence");
    ASSERT_TRUE(ruins);
    size_t trunks = 0;
    for (const auto& o : ruins->object) trunks += o.name == "silence1-kayu-turun" && o.section == "1";
    EXPECT_EQ(trunks, 1u);
    const struct {
        const char *map, *event, *section, *appearOn;
    } triggers[] = {{"DungeonSilence", "Silence-Recurrent", "1", ""},
                    {"DungeonSilence", "Hadjara-Temple-Silence", "6", "Silence-Recurrent"},
                    {"DungeonDarkness", "Hadjara-Swim-Recurrent", "4", "Hadjara-Temple-Clue-2"},
                    {"DungeonDarkness", "Hadjara-Enlightment", "9", "Hadjara-Swim-Recurrent"}};
    for (const auto& t : triggers) expectOneTrigger("Battle", t.map, t.event, t.section, t.appearOn);
}

// The valley of death: a handle is picked up once, a valve turned as often as the
// player likes; the tank at the bottom plays once.
TEST_F(HadjaraTrialsEvents, TheValleysHandlesAndTankPlayOnceItsValvesOnEveryTurn) {
    const struct {
        const char* event;
        bool again;
    } cases[] = {{"DungeonDeath1-Pick", false},     {"DungeonDeath2-Pick", false},     {"DungeonDeath3-Pick", false},
                 {"DungeonDeath1-Recurrent", true}, {"DungeonDeath2-Recurrent", true}, {"DungeonDeath3-Recurrent", true},
                 {"Hadjara-Gas", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        ASSERT_TRUE(manager->startEvent(c.event));
        storytest::runFor(400000);
        for (int turn = 2; turn <= 3; ++turn) {
            EXPECT_EQ(manager->startEvent(c.event), c.again) << "turn " << turn;
            storytest::runFor(400000);
        }
        EXPECT_EQ(manager->running(), nullptr);
    }
}

// Each of the valley's scenes keeps the hour it finds: a handle's pick-up speaks
// its line and leaves the hero in the hall the pick-up sets; each vent reads its
// landing hall afresh behind the white and rebuilds it, the third without the
// halls before it and with the pipes' pictures drawn below the hero; the tank's
// talk ends on the world map at the valley.
TEST_F(HadjaraTrialsEvents, TheValleysScenesPlayAtThePeriodTheyFindAndLeaveTheHeroWhereTheyLandHim) {
    const Scene scenes[] = {
        {"DungeonDeath1-Pick", 1, 1, {"DungeonDeath Battle 7"}, {"rebuild DungeonDeath Battle 7 "}},
        {"DungeonDeath2-Pick", 1, 1, {"DungeonDeath Battle 4"}, {"rebuild DungeonDeath Battle 3 "}},
        {"DungeonDeath3-Pick", 1, 1, {"DungeonDeath Battle 5"}, {"rebuild DungeonDeath Battle 6 "}},
        {"DungeonDeath1-Recurrent", 3, 0, {"DungeonDeath Battle 7", "open-gate City 1", "DungeonDeath Battle 6"},
         {"rebuild DungeonDeath Battle 6 "}},
        {"DungeonDeath2-Recurrent", 3, 0, {"DungeonDeath Battle 7", "open-gate City 1", "DungeonDeath Battle 5"},
         {"rebuild DungeonDeath Battle 5 "}},
        {"DungeonDeath3-Recurrent", 4, 0, {"DungeonDeath Battle 7", "open-gate City 1", "DungeonDeath Battle 8"},
         {"alpha deathdun-sec7-bar 0", "alpha deathdun-sec7-pipatoppar 0", "alpha deathdun-sec8-pipa2 0",
          "rebuild DungeonDeath Battle 8 exclude-prior"}},
        {"Hadjara-Gas", 8, 17, {"DungeonDeath Battle 11"}, {"map Dulshara at DungeonDeath"}},
    };
    for (const auto& sc : scenes) expectScene(sc);
}

// The inventor's hidden button plays once: the house it stages already holds the
// secret door, kept out of view until the rebuild at the end shows it.
TEST_F(HadjaraTrialsEvents, TheInventorsButtonPlaysOnceAndTheRebuiltHouseShowsItsSecretDoor) {
    expectScene({"Button-Inventor", 3, 4, {"hadjara-inventor City 1"},
                 {"alpha inv-pintu-rahasia 0", "rebuild hadjara-inventor City 1 "}});
    EXPECT_FALSE(manager->startEvent("Button-Inventor"));
}

// The inventor's talk plays once, from his workshop through his back room to the
// street outside, and leaves the hero there with the guards at his door.
TEST_F(HadjaraTrialsEvents, TheInventorsTalkPlaysOnceAndEndsInTheStreetOutsideHisHouse) {
    expectScene({"Hadjara-Inventor", 8, 46,
                 {"hadjara-inventor City 3", "hadjara-inventor section 2 through pintu1", "hadjara-residential City 1"},
                 {"rebuild hadjara-residential City 1 "}});
    EXPECT_FALSE(manager->startEvent("Hadjara-Inventor"));
}

// Back at the temple once the tank is broken, the teacher's talk plays once in the
// back room and leaves the hero in the hall; the townsman at prayer stands near
// the teacher by day and farther off, his back turned, at night.
TEST_F(HadjaraTrialsEvents, TheTemplesPaymentPlaysOnceAndTheTownsmanKeepsToTheHour) {
    expectScene({"Hadjara-Temple-Payment", 8, 39, {"hadjara-temple City 3"}, {"rebuild hadjara-temple City 1 "}});
    const struct {
        const char *period, *townsman;
    } hours[] = {{"noon", "npc man-2 5250 420 [\"left\",\"front\"]"}, {"night", "npc man-2 5220 380 [\"right\",\"back\"]"}};
    for (const auto& h : hours) {
        SCOPED_TRACE(h.period);
        play("Hadjara-Temple-Payment", "1", h.period);
        const auto npcs = only("npc");
        EXPECT_NE(std::find(npcs.begin(), npcs.end(), h.townsman), npcs.end()) << testing::PrintToString(npcs);
    }
    EXPECT_FALSE(manager->startEvent("Hadjara-Temple-Payment"));
    // The temple's hall starts it from the gate once the valley is quiet.
    expectOneTrigger("City", "hadjara-temple", "Hadjara-Temple-Payment", "1", "Hadjara-Gas");
}

// With the guards gone from the inventor's door, the talk outside it plays where the
// hero stands, once, and starts from the street only after the temple's payment.
TEST_F(HadjaraTrialsEvents, TheTalkOutsideTheInventorsDoorPlaysWhereTheHeroStandsOnce) {
    expectScene({"Hadjara-Into-Capture", 1, 5, {}, {}});
    EXPECT_FALSE(manager->startEvent("Hadjara-Into-Capture"));
    expectOneTrigger("City", "hadjara-residential", "Hadjara-Into-Capture", "1", "Hadjara-Temple-Payment");
}

// Inside the inventor's door the cardinal is there first: the capture keeps the
// hour it finds in the house, then climbs to the summit at night in the snowstorm,
// where the crowd stands at the ground's half scale, and flies off in the inventor's
// machine at full scale; it opens the inventor's page and leaves the hero at the
// foot of the temple top. It plays once, from the house once the talk outside it has.
TEST_F(HadjaraTrialsEvents, TheCaptureClimbsToTheSummitAtNightAndFliesTheHeroToTheTempleTop) {
    for (const char* lang : {"0", "1", "2"})
        for (const std::string period : {"noon", "night"}) {
            SCOPED_TRACE(period + " in language " + lang);
            play("Hadjara-Capture", lang, period);
            EXPECT_EQ(storytest::beatsOf("Hadjara-Capture"), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
            ASSERT_EQ(world.hudSide.lines.size(), 60u);
            EXPECT_EQ(storytest::missingTexts(world.hudSide.lines), std::vector<std::string>{});
            EXPECT_EQ(only("stage"), (std::vector<std::string>{"stage hadjara-inventor City 1 " + period,
                                                               "stage hadjara-summit City 1 night",
                                                               "stage hadjara-summit section 2 through pintu1 night",
                                                               "stage balloon-inventor City 1 night"}));
            EXPECT_EQ(only("weather"), std::vector<std::string>{"weather snowstorm"}) << "the summit's storm, left to the map's end";
            EXPECT_EQ(logged("Event section scale"), (std::vector<std::string>{"Event section scale, Hadjara-Capture, 0.5",
                                                                               "Event section scale, Hadjara-Capture, 1"}));
            EXPECT_EQ(only("char"), std::vector<std::string>{"char inventor"});
            EXPECT_EQ(only("rebuild"), std::vector<std::string>{"rebuild hadjara-top Battle 1 "});
            EXPECT_EQ(world.trial.period, "night") << "the temple top is reached at night";
        }
    EXPECT_FALSE(manager->startEvent("Hadjara-Capture"));
    expectOneTrigger("City", "hadjara-inventor", "Hadjara-Capture", "1", "Hadjara-Into-Capture");
}

// The cardinal's fight plays its four scenes at the hour it finds: the snowstorm
// over the troop, none over the hall (the storm is ended by the fight's own flag),
// the storm again outside the temple top until it fades away for good, and the
// boy's death; it hands the hero to the fight on the temple top without the halls
// behind him, whose clearing starts Hadjara's end. Once only, from the hall's way in.
TEST_F(HadjaraTrialsEvents, TheCardinalsFightEndsTheStormAndHandsTheHeroToTheTempleTopsFight) {
    for (const char* lang : {"0", "1", "2"})
        for (const std::string period : {"noon", "night"}) {
            SCOPED_TRACE(period + " in language " + lang);
            play("Hadjara-Fight", lang, period);
            EXPECT_EQ(storytest::beatsOf("Hadjara-Fight"), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
            ASSERT_EQ(world.hudSide.lines.size(), 32u);
            EXPECT_EQ(storytest::missingTexts(world.hudSide.lines), std::vector<std::string>{});
            EXPECT_EQ(only("stage"), (std::vector<std::string>{"stage hadjara City 1 " + period,
                                                               "stage hadjara-top City 2 " + period,
                                                               "stage hadjara-top section 1 through pintu1 " + period,
                                                               "stage hadjara-top section 2 through pintu1 " + period}));
            EXPECT_EQ(only("weather"), (std::vector<std::string>{"weather snowstorm", "weather none", "weather snowstorm",
                                                                 "weather none"}));
            EXPECT_EQ(logged("Event weather fades"), std::vector<std::string>{"Event weather fades, Hadjara-Fight, 4000"});
            EXPECT_EQ(only("rebuild"), std::vector<std::string>{"rebuild DungeonEnlightment Battle 1 exclude-prior"});
        }
    EXPECT_FALSE(manager->startEvent("Hadjara-Fight"));
    expectOneTrigger("Battle", "hadjara-top", "Hadjara-Fight", "2", "Hadjara-Capture");
    expectOneTrigger("Battle", "DungeonEnlightment", "Hadjara-End", "1", "");
}

} // namespace
