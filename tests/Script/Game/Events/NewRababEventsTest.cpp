// Chapter 2 in New Rabab on a fake world. The opening plays its beats in order
// with every line in each language, the hall's first lines are heard while the
// field is still black, and its close opens New Rabab in the Book and on the
// world map, at noon, with the hero left in the rebels' hall. The letter quest's
// scenes play whole in each language, at the period they are started in; the
// cave's ends on the world map at the cave, the reunion in the hall is wordless.
// The sandstorm run pulses its sand in its bands and wakes the hero in the camp at
// noon; the camel is named by the rule the hero's own name follows. The rebels'
// briefing waits for the sandman's fall, and Dunia's talk is heard twice alike.
// The carnival's night waits for the dark, and the hall's talk of it follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "StoryEvents.h"
#include "../FakeWorld.h"
#include "../StoryClock.h"
#include "Script/Game/Fields/EventManager.h"
#include "Script/Scene.h"
#include "Text/Dictionary.h"
#include "platform/Transitions.h"

namespace {

using namespace Script::Game;
using nlohmann::json;

// The fake stage, also noting the town unlocks, periods and rebuilt maps a scene asks for.
struct RecordingStage : testworld::FakeStage {
    void unlockTown(const std::string& t) override { note("unlockTown " + t); }
    void changePeriod(const std::string& p, bool immediate) override { note("period " + p + (immediate ? " at once" : "")); }
    bool stageMap(const std::string& name, Fields::SceneKind type, const std::optional<std::string>& section,
                  const std::optional<std::string>&, const std::optional<std::string>&,
                  const std::string& period) override {
        note("stage " + name + " " + Fields::sceneKindName(type) + " " + section.value_or("") + " " + period);
        return true;
    }
    bool rebuildField(const Fields::StageMap& m) override {
        note("rebuild " + m.name + " " + Fields::sceneKindName(m.type) + " " + m.section.value_or("") +
             (m.option.empty() ? "" : " " + m.option));
        note("after " + std::to_string(spoken->size()) + " lines");
        return true;
    }
    void changeMap(const nlohmann::json& request) override { note("changeMap " + request.dump()); }
    void weather(const std::optional<std::string>& kind) override { note("weather " + kind.value_or("none")); }
    void setCamelName(const std::string& name) override { note("camel " + name); }
    // A fade from black and a rebuilt field also note how many lines were spoken before them.
    const std::vector<std::pair<std::string, std::string>>* spoken = nullptr;
    void fadeInFromBlack(double ms, bool wait) override {
        FakeStage::fadeInFromBlack(ms, wait);
        note("after " + std::to_string(spoken->size()) + " lines");
    }
};

struct HallWorld : testworld::FakeWorld {
    HallWorld() { recording.spoken = &hudSide.lines; }
    RecordingStage recording;
    Fields::StageSide& stage() override { return recording; }
};

// The name pop-up answered with the names typed, in order, then with what it offers.
struct NamingHud : testworld::FakeHud {
    std::vector<std::string> typed, prompts, offered;
    void showInputField(const std::string& prompt, const Fields::InputFieldOptions& options,
                        std::function<void(const std::string&)> onAccept) override {
        prompts.push_back(prompt);
        offered.push_back(options.preEntered);
        std::string name = options.preEntered;
        if (!typed.empty()) name = typed.front(), typed.erase(typed.begin());
        onAccept(name);
    }
};
struct CampWorld : HallWorld {
    CampWorld() { recording.spoken = &naming.lines; }
    NamingHud naming;
    Fields::HudSide& hud() override { return naming; }
};

class NewRababEvents : public storytest::StoryEvents<HallWorld> {
protected:
    void SetUp() override {
        StoryEvents::SetUp();
        opened = Script::scene.addEventListener("openPlace", [this](json& e) {
            places.push_back(e.value("place", ""));
            calls().push_back("openPlace");
        });
    }
    void TearDown() override {
        Script::scene.removeEventListener("openPlace", opened);
        StoryEvents::TearDown();
    }
    std::vector<std::string>& calls() { return world.recording.calls; }
    size_t at(const std::string& call) const {
        const auto& c = world.recording.calls;
        return std::find(c.begin(), c.end(), call) - c.begin();
    }
    // One event from its start to its end in `lang`, from a clean log and story.
    void playWhole(const char* event, const char* lang, double ms) {
        storytest::useLanguage(lang);
        platform::log().clear();
        world.hudSide.lines.clear();
        manager->startedEvent.clear();
        ASSERT_TRUE(manager->startEvent(event));
        storytest::runFor(ms);
        EXPECT_EQ(manager->running(), nullptr) << "the event has ended";
    }
    static std::vector<int> beatsUpTo(int n) {
        std::vector<int> beats(n);
        for (int i = 0; i < n; ++i) beats[i] = i + 1;
        return beats;
    }
    std::vector<std::string> places;
    int opened = 0;
};

TEST_F(NewRababEvents, EachEventPlaysItsBeatsInOrderWithEveryLineInEachLanguage) {
    const struct {
        const char* event;
        int beats;
        size_t lines;
    } cases[] = {{"Chapter2-Start", 11, 62}, {"Rebel-Join", 1, 44}};
    for (const char* lang : {"0", "1", "2"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.event) + " in language " + lang);
            playWhole(c.event, lang, 400000);
            EXPECT_EQ(storytest::beatsOf(c.event), beatsUpTo(c.beats));
            EXPECT_EQ(world.hudSide.lines.size(), c.lines);
            EXPECT_EQ(storytest::missingTexts(world.hudSide.lines), std::vector<std::string>{});
            // The rebels' lines are written in each language, Indonesian too.
            const auto& lines = world.hudSide.lines;
            const size_t guard = std::string(c.event) == "Rebel-Join" ? 0 : 1;
            ASSERT_GT(lines.size(), guard);
            const char* opening[] = {"Kapten!", "Captain!", "\u968a\u9577"};
            EXPECT_EQ(lines[guard].second.rfind(opening[lang[0] - '0'], 0), 0u) << lines[guard].second;
        }
}

TEST_F(NewRababEvents, TheOpeningHearsTheHallInTheDarkThenOpensNewRababAtNoon) {
    world.recording.period = "night"; // the market scene keeps the period it was started in
    ASSERT_TRUE(manager->startEvent("Chapter2-Start"));
    storytest::runFor(400000);
    ASSERT_EQ(manager->running(), nullptr);
    const auto& c = calls();
    EXPECT_LT(at("period night at once"), at("stage tariq-market2 City 1 night")) << "the market at the period it was";
    EXPECT_LT(at("period noon at once"), at("stage rebellion-HQ City 2 noon")) << "the hall at noon";
    // The hall's first three lines (the guard, Balir, the guard) are spoken before it fades in.
    const auto& lines = world.hudSide.lines;
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1].first, "Rebel");
    EXPECT_EQ(lines[2].first, "Balir");
    EXPECT_EQ(lines[3].first, "Rebel");
    const auto hall = at("stage rebellion-HQ City 2 noon");
    auto fadeIn = std::find(c.begin() + static_cast<long>(hall), c.end(), "fadeInFromBlack 1000 wait");
    ASSERT_NE(fadeIn, c.end()) << "the hall fades in";
    EXPECT_EQ(*(fadeIn + 1), "after 4 lines") << "the market's line and the three in the dark";
    // The close: the Book's town, the world map's place, noon, and the hall rebuilt for play.
    const size_t close = at("reset");
    EXPECT_LT(close, c.size());
    EXPECT_LT(at("unlockTown new-rabab"), at("rebuild rebellion-HQ City 2"));
    EXPECT_LT(at("openPlace"), at("rebuild rebellion-HQ City 2"));
    EXPECT_EQ(places, std::vector<std::string>{"new-rabab"});
    const auto lastNoon = std::find(c.rbegin(), c.rend(), "period noon at once");
    ASSERT_NE(lastNoon, c.rend());
    EXPECT_LT(static_cast<size_t>(c.rend() - lastNoon - 1), at("rebuild rebellion-HQ City 2")) << "noon before the hall is rebuilt";
    EXPECT_TRUE(manager->startedEvent.count("Chapter2-Start"));
    // Once started, it does not start again.
    EXPECT_FALSE(manager->startEvent("Chapter2-Start"));
}

TEST_F(NewRababEvents, TheLetterQuestAndTheTownsTalksPlayWholeInEachLanguageWithTheirSpeakers) {
    const struct {
        const char* event;
        int beats;
        size_t lines;
        const char* firstSpeaker;
    } cases[] = {{"Letter-Quest-Start", 1, 5, "Rebel"},
                 {"Letter-Quest-Wife", 1, 3, "Young Woman"},
                 {"Letter-Quest-Husband", 2, 8, "Rebel"},
                 {"Letter-Quest-End", 2, 4, "Young Woman"},
                 {"Easy-One", 1, 7, "/p"},
                 {"Mini-Boss", 2, 13, "Young Man"},
                 {"BossSwarm-Start", 1, 13, "Tribesman"},
                 {"BossSwarm-End", 1, 4, "Tribesman"},
                 {"Annoying-Boy-Start", 1, 16, "Boy"},
                 {"Annoying-Boy-End", 1, 7, "Boy"}};
    for (const char* lang : {"1", "0", "2"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.event) + " in language " + lang);
            playWhole(c.event, lang, 60000);
            EXPECT_EQ(storytest::beatsOf(c.event), beatsUpTo(c.beats));
            ASSERT_EQ(world.hudSide.lines.size(), c.lines);
            EXPECT_EQ(storytest::missingTexts(world.hudSide.lines), std::vector<std::string>{});
            if (std::string(lang) == "1") {
                EXPECT_EQ(world.hudSide.lines[0].first, c.firstSpeaker);
            }
        }
}

TEST_F(NewRababEvents, TheCaveTheReunionAndTheBarPlayAtTheirPeriodAndEndWhereTheStoryGoesOn) {
    world.recording.period = "night";
    for (const char* e : {"Letter-Quest-Husband", "Letter-Quest-End", "Mini-Boss"}) {
        ASSERT_TRUE(manager->startEvent(e)) << e;
        storytest::runFor(60000);
        ASSERT_EQ(manager->running(), nullptr) << e;
    }
    const auto& c = calls();
    EXPECT_LT(at("period night at once"), at("stage DungeonLetter Battle 8 night")) << "the cave in the night tint";
    const size_t map = at(R"(changeMap {"lastScene":"DungeonLetter","target":"Dulshara","type":"Places"})");
    ASSERT_LT(map, c.size()) << "the cave's scene ends on the world map at the cave";
    EXPECT_LT(at("stage DungeonLetter Battle 8 night"), map);
    // The riverside's four lines, then the hall at the same period, faded in with no word after them.
    const size_t river = at("stage new-rabab-riverside City 1 night"), hall = at("stage rebellion-HQ City 1 night");
    ASSERT_LT(hall, c.size());
    EXPECT_LT(river, hall);
    auto fadeIn = std::find(c.begin() + static_cast<long>(hall), c.end(), "fadeInFromBlack 1000 wait");
    ASSERT_NE(fadeIn, c.end());
    EXPECT_EQ(*(fadeIn + 1), "after 12 lines") << "the cave's eight and the riverside's four";
    const size_t left = at("rebuild rebellion-HQ City 1");
    ASSERT_LT(left, c.size() - 1);
    EXPECT_LT(hall, left) << "the hall is where the hero is left";
    EXPECT_EQ(c[left + 1], "after 12 lines") << "no line in the hall";
    // The bar's back room at the night it was started in, and the hero left there to play on.
    EXPECT_LT(at("rebuild rebellion-HQ City 1"), at("stage new-rabab-bar City 2 night"));
    EXPECT_LT(at("stage new-rabab-bar City 2 night"), at("rebuild new-rabab-bar City 2"));
    EXPECT_LT(at("rebuild new-rabab-bar City 2"), c.size());
}

// Lila's talk of the living desert waits for the town's three errands: the letter
// home, the young man's talk and the swarm's quest handed in; any one missing, it
// does not start. Played, it opens the desert on the world map.
TEST_F(NewRababEvents, TheLivingDesertWaitsForTheLetterTheTalkAndTheSwarmsQuest) {
    const struct {
        std::vector<const char*> started;
        bool swarmHandedIn, starts;
    } cases[] = {{{"Letter-Quest-End", "Easy-One"}, true, true},
                 {{"Easy-One"}, true, false},
                 {{"Letter-Quest-End"}, true, false},
                 {{"Letter-Quest-End", "Easy-One"}, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.started.size()) + " started, swarm " + (c.swarmHandedIn ? "in" : "out"));
        manager->startedEvent.clear();
        world.started.assign(c.started.begin(), c.started.end());
        world.recording.finishedQuests.clear();
        if (c.swarmHandedIn) world.recording.finishedQuests.insert("mini-boss");
        world.hudSide.lines.clear();
        platform::log().clear();
        places.clear();
        EXPECT_EQ(manager->startEvent("Living-Desert-Start"), c.starts);
        storytest::runFor(60000);
        EXPECT_EQ(manager->running(), nullptr);
        // Started, it plays whole with every line written.
        const std::vector<int> beats = c.starts ? std::vector<int>{1, 2, 3, 4} : std::vector<int>{};
        EXPECT_EQ(storytest::beatsOf("Living-Desert-Start"), beats);
        EXPECT_EQ(world.hudSide.lines.size(), c.starts ? 33u : 0u);
        // Her talk opens the desert on the world map, the only way there.
        EXPECT_EQ(places, c.starts ? std::vector<std::string>{"DungeonSandman"} : std::vector<std::string>{});
        EXPECT_EQ(storytest::missingTexts(world.hudSide.lines), std::vector<std::string>{});
    }
}

// The desert's three scenes play whole in each language at the period they are
// started in, and each rebuilds its dune with the way back to the earlier ones closed.
TEST_F(NewRababEvents, TheDesertsScenesPlayWholeAtTheirPeriodAndCloseTheWayBack) {
    const struct {
        const char* event;
        const char* section;
        int beats;
        size_t lines;
    } cases[] = {{"Living-Desert-Mid", "3", 4, 17}, {"GreatSandman-Meeting", "8", 2, 5}, {"GreatSandman-End", "10", 3, 4}};
    for (const char* period : {"night", "noon"})
        for (const char* lang : {"1", "0", "2"})
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(c.event) + " in language " + lang + " at " + period);
                world.recording.period = period;
                calls().clear();
                playWhole(c.event, lang, 120000);
                EXPECT_EQ(storytest::beatsOf(c.event), beatsUpTo(c.beats));
                ASSERT_EQ(world.hudSide.lines.size(), c.lines);
                EXPECT_EQ(storytest::missingTexts(world.hudSide.lines), std::vector<std::string>{});
                const std::string stage = std::string("stage DungeonSandman Battle ") + c.section + " " + period;
                const std::string rebuilt = std::string("rebuild DungeonSandman Battle ") + c.section + " exclude-prior";
                EXPECT_LT(at(std::string("period ") + period + " at once"), at(stage)) << "the dune at the game's period";
                ASSERT_LT(at(stage), calls().size());
                EXPECT_LT(at(stage), at(rebuilt)) << "the dune rebuilt without the rooms behind it";
                EXPECT_LT(at(rebuilt), calls().size());
            }
}

// The sandstorm run and the camp play whole in each language at the period they are
// started in: the last dune at the game's period, the camp at noon, the hero left
// there and the chapter's achievement given once the scene has closed.
TEST_F(NewRababEvents, TheSandstormRunEndsInTheCampAtNoonWithEveryLineInEachLanguage) {
    std::vector<std::string> achievements;
    const int got = Script::scene.addEventListener("achievementEvent", [&](json& e) {
        achievements.push_back(e["params"].value("achievementName", ""));
        calls().push_back("achievement");
    });
    for (const char* period : {"night", "noon"})
        for (const char* lang : {"1", "0", "2"}) {
            SCOPED_TRACE(std::string(lang) + " at " + period);
            world.recording.period = period;
            calls().clear();
            achievements.clear();
            playWhole("GreatSandman-End-2", lang, 200000);
            EXPECT_EQ(storytest::beatsOf("GreatSandman-End-2"), beatsUpTo(6));
            const auto& lines = world.hudSide.lines;
            ASSERT_EQ(lines.size(), 37u);
            EXPECT_EQ(storytest::missingTexts(lines), std::vector<std::string>{});
            if (std::string(lang) == "1") {
                EXPECT_EQ(lines[3].first, "???") << "the camel is heard before it is seen";
                EXPECT_EQ(lines[4].first, "Dapper Guy");
            }
            const std::string dune = std::string("stage DungeonSandman Battle 11 ") + period;
            EXPECT_LT(at(std::string("period ") + period + " at once"), at(dune));
            EXPECT_LT(at(dune), at("weather sandstorm"));
            EXPECT_LT(at("weather sandstorm"), at("weather none"));
            // The storm stops, then noon comes and the camp is staged.
            const size_t camp = at("stage alliance-camp City 2 noon");
            ASSERT_LT(camp, calls().size());
            const auto noon = std::find(calls().begin() + static_cast<long>(at("weather none")),
                                        calls().begin() + static_cast<long>(camp), "period noon at once");
            EXPECT_NE(noon, calls().begin() + static_cast<long>(camp)) << "noon between the storm and the camp";
            EXPECT_LT(camp, at("rebuild alliance-camp City 2"));
            EXPECT_LT(at("rebuild alliance-camp City 2"), at("achievement")) << "given as the scene closes";
            EXPECT_LT(at("achievement"), calls().size());
            EXPECT_EQ(achievements, std::vector<std::string>{"STY_5_CLEAR_RABAB"});
        }
    Script::scene.removeEventListener("achievementEvent", got);
}

// The run's sand over the screen, under the HUD: by day in its own colours, at night
// tinted; a light storm hovers between half and six tenths, a heavy one between three
// quarters and nineteen twentieths, and the fall comes eighty seconds into the scene,
// after which the sand clears away.
TEST_F(NewRababEvents, TheSandstormsFilterPulsesInItsBandsAndTheFallComesAtEightySeconds) {
    auto hudGroup = std::make_shared<platform::Group>();
    world.hudSide.behind = hudGroup.get();
    for (const char* period : {"night", "noon"}) {
        SCOPED_TRACE(period);
        world.recording.period = period;
        manager->startedEvent.clear();
        world.hudSide.lines.clear();
        ASSERT_TRUE(manager->startEvent("GreatSandman-End-2"));
        // The clock and the fades, frame by frame, from the run's first step on.
        double now = platform::frameClock().nowMs(), runStart = -1, fall = -1;
        std::vector<std::pair<double, double>> alpha; // ms into the run, alpha
        platform::DisplayPtr filter;
        for (int frame = 0; frame < 60 * 120 && manager->running(); ++frame) {
            now += 1000.0 / 60;
            platform::frameClock().setNow(now, 0);
            platform::timers().update(now);
            platform::transitions().update(now);
            const auto* e = manager->running();
            if (e && e->beat >= 1 && runStart < 0) {
                runStart = now;
                ASSERT_EQ(hudGroup->numChildren(), 1u) << "the sand lies over the screen";
                filter = hudGroup->children()[0];
                EXPECT_EQ(filter->name, "sandstorm-filter");
            }
            if (runStart >= 0) alpha.emplace_back(now - runStart, filter->alpha);
            if (fall < 0 && !world.hudSide.lines.empty()) fall = now - runStart;
        }
        ASSERT_TRUE(filter) << "the run started";
        const bool night = std::string(period) == "night";
        EXPECT_DOUBLE_EQ(filter->fill.r, night ? 0.33 : 1);
        EXPECT_DOUBLE_EQ(filter->fill.g, night ? 0.6 : 1);
        EXPECT_DOUBLE_EQ(filter->fill.b, 1);
        auto at = [&](double ms) {
            for (const auto& [t, a] : alpha)
                if (t >= ms) return a;
            return -1.0;
        };
        // Light from 3 s (its first fade from nothing takes up to 3 s), heavy from 15 s
        // (within its band after a fade of up to 2.25 s), light again from 22 s, heavy
        // again from 52 s and from 66 s.
        for (double ms : {4000.0, 10000.0, 14900.0, 30000.0, 50000.0}) {
            EXPECT_GE(at(ms), 0.5 - 1e-9) << ms;
            EXPECT_LE(at(ms), 0.6 + 1e-9) << ms;
        }
        for (double ms : {17500.0, 20000.0, 21900.0, 56000.0, 75000.0}) {
            EXPECT_GE(at(ms), 0.75 - 1e-9) << ms;
            EXPECT_LE(at(ms), 0.95 + 1e-9) << ms;
        }
        EXPECT_GE(fall, 80000) << "the fall's first line";
        EXPECT_LT(fall, 81000);
        EXPECT_DOUBLE_EQ(at(fall + 12000), 0) << "the sand has cleared";
        // Out of frames in the camp: let it end.
        storytest::runFor(120000);
        ASSERT_EQ(manager->running(), nullptr);
        EXPECT_EQ(hudGroup->numChildren(), 0u) << "the filter goes with the scene";
    }
    world.hudSide.behind = nullptr;
}

// The rebels' briefing waits for the sandman's fall alone (the storm run and the
// camel may come after it), plays its six beats whole in each language at the
// period it is started in, hears "A circus?" from three mouths, and leaves the
// hero in the back room where Dunia talked with him.
TEST_F(NewRababEvents, TheBriefingWaitsForTheSandmansFallAndPlaysWholeAtItsPeriod) {
    world.started = {"Living-Desert-Mid", "GreatSandman-Meeting"};
    EXPECT_FALSE(manager->startEvent("Hadjara-Clue")) << "the sandman still stands";
    EXPECT_FALSE(manager->startedEvent.count("Hadjara-Clue"));
    world.started = {"GreatSandman-End"};
    for (const char* period : {"night", "noon"})
        for (const char* lang : {"1", "0", "2"}) {
            SCOPED_TRACE(std::string(lang) + " at " + period);
            world.recording.period = period;
            calls().clear();
            playWhole("Hadjara-Clue", lang, 300000);
            EXPECT_TRUE(manager->startedEvent.count("Hadjara-Clue"));
            EXPECT_EQ(storytest::beatsOf("Hadjara-Clue"), beatsUpTo(6));
            const auto& lines = world.hudSide.lines;
            ASSERT_EQ(lines.size(), 60u) << "the hall's 15, the room's 13 and Dunia's 32";
            EXPECT_EQ(storytest::missingTexts(lines), std::vector<std::string>{});
            // Three voices, one line, the moment after the informer is heard.
            const std::vector<std::string> who{lines[15].first, lines[16].first, lines[17].first};
            EXPECT_EQ(who, (std::vector<std::string>{"/p", "/a[dunia]", "/a[lila]"}));
            EXPECT_EQ(lines[16].second, lines[15].second);
            EXPECT_EQ(lines[17].second, lines[15].second);
            EXPECT_NE(lines[18].second, lines[15].second);
            const std::string hall = std::string("stage rebellion-HQ City 1 ") + period;
            EXPECT_LT(at(std::string("period ") + period + " at once"), at(hall)) << "the hall at the game's period";
            ASSERT_LT(at(hall), calls().size());
            EXPECT_LT(at(hall), at("rebuild rebellion-HQ City 3")) << "left in the back room";
            EXPECT_LT(at("rebuild rebellion-HQ City 3"), calls().size());
            EXPECT_FALSE(world.recording.covered) << "the back room is not left under the black";
        }
    EXPECT_FALSE(manager->startEvent("Hadjara-Clue")) << "played once";
}

// Dunia's talk asked for later is the back room's talk word for word, in each
// language, played where the hero stands with nothing started before it.
TEST_F(NewRababEvents, DuniasTalkAskedAgainIsTheBackRoomsTalkWhereTheHeroStands) {
    world.started = {"GreatSandman-End"};
    for (const char* lang : {"1", "0", "2"}) {
        SCOPED_TRACE(lang);
        playWhole("Hadjara-Clue", lang, 300000);
        ASSERT_EQ(world.hudSide.lines.size(), 60u);
        const std::vector<std::pair<std::string, std::string>> inRoom(world.hudSide.lines.end() - 32,
                                                                      world.hudSide.lines.end());
        world.started.clear();
        calls().clear();
        playWhole("Circus-Clue", lang, 60000);
        EXPECT_EQ(world.hudSide.lines, inRoom);
        EXPECT_EQ(storytest::beatsOf("Circus-Clue"), beatsUpTo(1));
        for (const auto& c : calls()) EXPECT_NE(c.rfind("stage ", 0), 0u) << "no stage of its own: " << c;
        world.started = {"GreatSandman-End"};
    }
}

// The carnival's night waits for the briefing and for the dark; the rebels' talk of
// it waits for the night there, and comes at either hour.
TEST_F(NewRababEvents, TheCarnivalWaitsForTheBriefingAndTheDarkAndTheHallForTheCarnival) {
    const struct {
        const char* event;
        std::vector<std::string> started;
        const char* period;
        bool plays;
    } cases[] = {{"Circus-Start", {}, "night", false},
                 {"Circus-Start", {"Hadjara-Clue"}, "noon", false},
                 {"Circus-Start", {"Hadjara-Clue"}, "night", true},
                 {"Circus-Solution", {"Hadjara-Clue"}, "night", false},
                 {"Circus-Solution", {"Circus-Start"}, "noon", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " at " + c.period);
        manager->startedEvent.clear();
        world.started = c.started;
        world.recording.period = c.period;
        EXPECT_EQ(manager->startEvent(c.event), c.plays);
        EXPECT_EQ(manager->startedEvent.count(c.event), c.plays ? 1u : 0u);
        storytest::runFor(300000);
        ASSERT_EQ(manager->running(), nullptr);
    }
}

// The carnival at night plays its four beats whole in each language, staged at night
// and left at night; Ziv's doubt is heard twice, the second time after the hero walks off.
TEST_F(NewRababEvents, TheCarnivalsNightPlaysWholeAndLeavesTheHeroThereAtNight) {
    world.started = {"Hadjara-Clue"};
    world.recording.period = "night";
    for (const char* lang : {"1", "0", "2"}) {
        SCOPED_TRACE(lang);
        calls().clear();
        playWhole("Circus-Start", lang, 300000);
        EXPECT_EQ(storytest::beatsOf("Circus-Start"), beatsUpTo(4));
        const auto& lines = world.hudSide.lines;
        ASSERT_EQ(lines.size(), 28u) << "Dunia's 11, the hero's 10 and Ziv's 7";
        EXPECT_EQ(storytest::missingTexts(lines), std::vector<std::string>{});
        std::map<std::string, std::vector<size_t>> zivSaid;
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].first == "/d[ziv]") zivSaid[lines[i].second].push_back(i);
        std::vector<std::vector<size_t>> twice;
        for (const auto& [text, at] : zivSaid)
            if (at.size() > 1) twice.push_back(at);
        ASSERT_EQ(twice.size(), 1u) << "one of Ziv's lines comes back, once";
        ASSERT_EQ(twice[0].size(), 2u);
        EXPECT_EQ(twice[0][1], lines.size() - 3) << "ziv5 and ziv6 follow the second";
        EXPECT_LT(at("period night at once"), at("stage carnival City 1 night"));
        ASSERT_LT(at("rebuild carnival City 1"), calls().size()) << "left in the carnival";
        EXPECT_FALSE(world.recording.covered);
    }
}

// The rebels' talk of the carnival plays whole in each language at the hour it is
// started in, and leaves the hero a few steps into the hall.
TEST_F(NewRababEvents, TheHallsTalkOfTheCircusPlaysWholeAtItsPeriod) {
    world.started = {"Circus-Start"};
    for (const char* period : {"noon", "night"})
        for (const char* lang : {"1", "0", "2"}) {
            SCOPED_TRACE(std::string(lang) + " at " + period);
            world.recording.period = period;
            calls().clear();
            playWhole("Circus-Solution", lang, 300000);
            EXPECT_EQ(storytest::beatsOf("Circus-Solution"), beatsUpTo(3));
            ASSERT_EQ(world.hudSide.lines.size(), 23u);
            EXPECT_EQ(storytest::missingTexts(world.hudSide.lines), std::vector<std::string>{});
            const std::string hall = std::string("stage rebellion-HQ City 1 ") + period;
            EXPECT_LT(at(std::string("period ") + period + " at once"), at(hall));
            EXPECT_LT(at(hall), at("rebuild rebellion-HQ City 1"));
            EXPECT_LT(at("rebuild rebellion-HQ City 1"), calls().size());
            EXPECT_FALSE(world.recording.covered);
        }
}

// The camel's name: asked with its prompt and the dictionary's camel offered, asked
// again while a name breaks the rule (too long, a "/", nothing but spaces), the
// accepted one trimmed; the scene plays its lines and leaves the hero by the fire.
class CampEvents : public storytest::StoryEvents<CampWorld> {};

TEST_F(CampEvents, TheCamelIsNamedByTheRuleAndTheHeroLeftByTheFire) {
    const struct {
        std::vector<std::string> typed;
        const char* lang;
        std::string camel;
        size_t asked;
    } cases[] = {{{}, "1", "Camel", 1},
                 {{"NineChars", "a/b", "   ", "  Saadi  "}, "1", "Saadi", 4},
                 {{"\u30b5\u30fc\u30c7\u30a3"}, "2", "\u30b5\u30fc\u30c7\u30a3", 1},
                 {{}, "0", "Unta", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.camel);
        freshRun(c.lang);
        world.recording.calls.clear();
        world.naming.lines.clear();
        world.naming.typed = c.typed;
        world.naming.prompts.clear();
        world.naming.offered.clear();
        ASSERT_TRUE(manager->startEvent("Get-Camel"));
        storytest::runFor(60000);
        ASSERT_EQ(manager->running(), nullptr);
        EXPECT_EQ(storytest::beatsOf("Get-Camel"), (std::vector<int>{1, 2}));
        EXPECT_EQ(world.naming.lines.size(), 4u);
        EXPECT_EQ(storytest::missingTexts(world.naming.lines), std::vector<std::string>{});
        ASSERT_EQ(world.naming.prompts.size(), c.asked);
        EXPECT_EQ(world.naming.prompts[0], Text::D().longText("NameInput2"));
        for (size_t i = 1; i < c.asked; ++i) EXPECT_EQ(world.naming.prompts[i], Text::D().longText("NameInput3"));
        EXPECT_EQ(world.naming.offered[0], Text::D().name("default-camel"));
        const auto& calls = world.recording.calls;
        const auto named = std::find(calls.begin(), calls.end(), "camel " + c.camel);
        ASSERT_NE(named, calls.end());
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& s) { return s.rfind("camel ", 0) == 0; }), 1);
        const auto left = std::find(calls.begin(), calls.end(), "rebuild alliance-camp City 1");
        EXPECT_LT(named, left) << "named before the camp is given back";
        EXPECT_NE(left, calls.end());
    }
}

} // namespace

