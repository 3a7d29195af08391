// Chapter 3 on a fake world. Its opening waits for Hadjara's end and plays
// once; it plays its beats in order with every line in each language, in the
// quarter at the period it starts in, the council at noon, the memory of the
// quake's cave in the afternoon, and leaves the hero in the quarter at night.
// The siege's scene at the wall's gate plays each time it is started and hands
// the fight back at the wall's start; the scenes of the wall's later rooms play
// each time too and hand the fight back on their room (the fourth on the last),
// the rooms passed left empty.
#include <set>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "StoryEvents.h"
#include "../FakeWorld.h"
#include "../StoryClock.h"
#include "Script/Game/Creature.h"
#include "Script/Downloader/EulaManager.h"
#include "Script/Game/Fields/EventManager.h"
#include "Script/PlatformSpecific/IndependentSave.h"
#include "Script/Scene.h"
#include "Text/Dictionary.h"
#include "platform/Files.h"

namespace {

using namespace Script::Game;

// The fake stage, also noting the periods, staged maps and rebuilds a scene asks for.
struct RecordingStage : testworld::FakeStage {
    void playMusic(const std::string& track, double) override { note("music " + track); }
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
        return true;
    }
    void unlockDjinn(const std::string& djinn) override { note("djinn " + djinn); }
    void changeMap(const nlohmann::json& r) override {
        note("map " + r.value("target", "") + " " + r.value("lastScene", "") + (r.contains("sentinel") ? " sentinel" : ""));
    }
    void fadeObject(const std::string& name, double alpha, double ms) override {
        note("fade " + name + " " + std::to_string(int(alpha)) + " " + std::to_string(int(ms)));
    }
    void glowAboveHUD(const std::string& name, double alpha) override { note("glow " + name + " " + std::to_string(int(alpha))); }
    void moveObjectToLayer(const std::string& name, const std::string& layer) override { note("layer " + name + " " + layer); }
};

// The ending's credit frame, noting what the roll and its close ask of it.
struct NotingFrame : CreditFrame {
    explicit NotingFrame(std::vector<std::string>& calls) : calls_(calls) {}
    void placeSketch(int n, double) override { calls_.push_back("sketch " + std::to_string(n)); }
    void showBody(const std::string& key) override { calls_.push_back("credit " + key); }
    void widen(double ms) override { calls_.push_back("widen " + std::to_string(int(ms))); }
    void fade(double alpha, double ms) override {
        calls_.push_back("frame fade " + std::to_string(int(alpha)) + " " + std::to_string(int(ms)));
    }
    ~NotingFrame() override { calls_.push_back("frame gone"); }
    std::vector<std::string>& calls_;
};

struct CreditHud : testworld::FakeHud {
    std::vector<std::string>* calls = nullptr;
    std::unique_ptr<CreditFrame> openCreditFrame() override { return std::make_unique<NotingFrame>(*calls); }
};

struct QuarterWorld : testworld::FakeWorld {
    QuarterWorld() { credits.calls = &recording.calls; }
    RecordingStage recording;
    CreditHud credits;
    Fields::StageSide& stage() override { return recording; }
    Fields::HudSide& hud() override { return credits; }
};

class ChapterThreeEvents : public storytest::StoryEvents<QuarterWorld> {
protected:
    const std::vector<std::string>& calls() const { return world.recording.calls; }
    long at(const std::string& call) const {
        const auto& c = calls();
        auto it = std::find(c.begin(), c.end(), call);
        return it == c.end() ? -1 : it - c.begin();
    }
    // A scene played afresh in a language: no log, no lines, no calls noted.
    void freshScene(const char* lang) {
        storytest::useLanguage(lang);
        world.credits.lines.clear();
        world.recording.calls.clear();
        platform::log().clear();
    }
    void playAgain(const char* lang, const std::string& period) {
        storytest::useLanguage(lang);
        platform::log().clear();
        world.credits.lines.clear();
        world.recording.calls.clear();
        world.recording.period = period;
        manager->startedEvent.clear();
        world.started = {"Hadjara-End"};
        ASSERT_TRUE(manager->startEvent("Hadjara-Again"));
        storytest::runFor(600000);
        EXPECT_EQ(manager->running(), nullptr) << "the event has ended";
    }
};

TEST_F(ChapterThreeEvents, TheOpeningWaitsForHadjarasEndAndPlaysOnce) {
    EXPECT_FALSE(manager->startEvent("Hadjara-Again")) << "before Hadjara's end";
    EXPECT_EQ(manager->running(), nullptr);
    world.started = {"Hadjara-End"};
    ASSERT_TRUE(manager->startEvent("Hadjara-Again"));
    storytest::runFor(600000);
    ASSERT_EQ(manager->running(), nullptr);
    EXPECT_TRUE(manager->startedEvent.count("Hadjara-Again"));
    EXPECT_FALSE(manager->startEvent("Hadjara-Again")) << "it plays once";
}

TEST_F(ChapterThreeEvents, TheOpeningPlaysItsBeatsWithEveryLineInEachLanguage) {
    for (const char* lang : {"0", "1", "2"}) {
        SCOPED_TRACE(std::string("language ") + lang);
        playAgain(lang, "noon");
        std::vector<int> expected(16);
        for (int i = 0; i < 16; ++i) expected[i] = i + 1;
        EXPECT_EQ(storytest::beatsOf("Hadjara-Again"), expected);
        // The two lines of the cave are the first chapter's own, spoken in its words.
        const auto& lines = world.credits.lines;
        EXPECT_EQ(lines.size(), 112u);
        constexpr size_t kCave = 75; // the lines spoken before the memory
        std::vector<std::pair<std::string, std::string>> own;
        for (size_t i = 0; i < lines.size(); ++i)
            if (i != kCave && i != kCave + 1) own.push_back(lines[i]);
        std::vector<std::string> missing;
        for (const auto& m : storytest::missingTexts(own))
            if (m.find("Quake-Meet") == std::string::npos) missing.push_back(m);
        EXPECT_EQ(missing, std::vector<std::string>{});
        ASSERT_GT(lines.size(), kCave + 1);
        EXPECT_EQ(lines[kCave].first, "/d[ziv]") << "Ziv speaks first in the cave";
        EXPECT_EQ(lines[kCave + 1].first, "/p");
        EXPECT_EQ(lines.back().first, "/a[jameel]");
        // Indonesian players read the chapter in Indonesian.
        const char* opening[] = {"Akhirnya", "Finally", "\u3084\u3063\u3068"};
        EXPECT_EQ(lines[0].second.rfind(opening[lang[0] - '0'], 0), 0u) << lines[0].second;
    }
}

TEST_F(ChapterThreeEvents, TheQuarterKeepsItsPeriodTheCouncilIsAtNoonAndPlayGoesOnAtNight) {
    for (const char* start : {"noon", "night"}) {
        SCOPED_TRACE(start);
        playAgain("1", start);
        const std::string p = start;
        EXPECT_LT(at("period " + p + " at once"), at("stage hadjara-residential City 1 " + p));
        const long council = at("stage hadjara-inventor City 1 noon");
        const long cave = at("stage DungeonQuake Battle 7 afternoon");
        ASSERT_GE(council, 0);
        ASSERT_GE(cave, 0);
        EXPECT_LT(council, cave);
        EXPECT_GE(at("stage hadjara-inventor City 1 night"), 0);
        const auto& c = calls();
        const auto lastPeriod = std::find_if(c.rbegin(), c.rend(), [](const std::string& s) { return s.rfind("period ", 0) == 0; });
        ASSERT_NE(lastPeriod, c.rend());
        EXPECT_EQ(*lastPeriod, "period night at once");
        EXPECT_GE(at("rebuild hadjara-residential City 1"), 0);
        EXPECT_GT(at("rebuild hadjara-residential City 1"), c.rend() - lastPeriod - 1) << "the quarter at night";
    }
}

TEST_F(ChapterThreeEvents, TheWallsGatePlaysEachTimeAndTheFightBeginsAtTheWallsStart) {
    for (const char* lang : {"0", "1", "2"}) {
        SCOPED_TRACE(std::string("language ") + lang);
        freshScene(lang);
        // It has no start condition and, being recurrent, plays again after it has run.
        ASSERT_TRUE(manager->startEvent("Shammas-Invasion-Recurrent"));
        storytest::runFor(60000);
        ASSERT_EQ(manager->running(), nullptr);
        EXPECT_TRUE(manager->startedEvent.count("Shammas-Invasion-Recurrent"));
        EXPECT_EQ(storytest::beatsOf("Shammas-Invasion-Recurrent"), (std::vector<int>{1, 2, 3}));
        const auto& lines = world.credits.lines;
        ASSERT_EQ(lines.size(), 6u);
        EXPECT_EQ(storytest::missingTexts(lines), std::vector<std::string>{});
        EXPECT_EQ(lines.back().first, "/p") << "the hero has the last word";
        const long music = at("music battle_shammas"), gate = at("stage DungeonWall Battle 1 noon");
        ASSERT_GE(music, 0);
        EXPECT_LT(music, gate) << "the siege's music first";
        ASSERT_GE(at("rebuild DungeonWall Battle 1"), 0) << "the fight begins from the first room";
    }
}

// A siege scene: the map and room it opens on, the map and room the fight goes
// on in (and how), its beats and lines, the maps it cuts away to between, and
// whether Jameel has a word in it.
struct SiegeCase {
    const char* event;
    const char* opensOn;
    const char* resumesOn;
    int beats;
    size_t lines;
    std::vector<std::string> cutAways;
    bool jameelSpeaks;
};

TEST_F(ChapterThreeEvents, TheSiegesScenesPlayEachTimeAndTheFightGoesOnWhereTheyLeaveIt) {
    const SiegeCase scenes[] = {
        {"Shammas-Invasion-1-Recurrent", "DungeonWall Battle 2", "DungeonWall Battle 2 exclude-prior", 1, 3, {}, true},
        {"Shammas-Invasion-2-Recurrent", "DungeonWall Battle 3", "DungeonWall Battle 3 exclude-prior", 1, 2, {}, true},
        {"Shammas-Invasion-3-Recurrent", "DungeonWall Battle 4", "DungeonWall Battle 5 exclude-prior", 4, 10, {"balir-trap"}, true},
        // over the last wall into the tower's first room, the whole tower built
        {"Shammas-Invasion-4-Recurrent", "DungeonWall Battle 5", "DungeonTower Battle 1", 4, 3, {"tower-out"}, true},
        {"Shammas-Invasion-5-Recurrent", "DungeonTower Battle 4", "DungeonTower Battle 4 exclude-prior", 2, 4, {}, false},
        // the tower taken, the rebels' charge, and the lever dungeon from its start
        {"Shammas-Invasion-6-Recurrent", "DungeonTower Battle 4", "DungeonLever Battle 1", 3, 13, {"balir-trap"}, true},
        {"Shammas-Invasion-7-Recurrent", "open-gate City 1", "DungeonLever Battle 4 exclude-prior", 2, 2, {}, false},
        {"Shammas-Invasion-Zima-Recurrent", "DungeonLever Battle 4", "DungeonLever Battle 5 exclude-prior", 2, 1, {}, false},
        // the man with the watch at the bridge's foot, Balir on the bridge
        {"Shammas-Invasion-8-Recurrent", "DungeonLever Battle 7", "DungeonLever Battle 7 exclude-prior", 3, 10, {"bridge-balir"}, true}};
    for (const auto& s : scenes)
        for (const char* lang : {"0", "1", "2"}) {
            SCOPED_TRACE(std::string(s.event) + " in language " + lang);
            freshScene(lang);
            // Played twice in a row: a siege scene replays whenever its trigger fires.
            for (int run = 0; run < 2; ++run) {
                ASSERT_TRUE(manager->startEvent(s.event)) << "run " << run;
                storytest::runFor(60000);
                ASSERT_EQ(manager->running(), nullptr);
            }
            std::vector<int> beats; // each run plays every beat
            for (int run = 0; run < 2; ++run)
                for (int i = 1; i <= s.beats; ++i) beats.push_back(i);
            EXPECT_EQ(storytest::beatsOf(s.event), beats);
            const auto& lines = world.credits.lines;
            ASSERT_EQ(lines.size(), 2 * s.lines);
            EXPECT_EQ(storytest::missingTexts(lines), std::vector<std::string>{});
            EXPECT_EQ(std::any_of(lines.begin(), lines.end(), [](const auto& l) { return l.first == "/a[jameel]"; }),
                      s.jameelSpeaks);

            const long opens = at(std::string("stage ") + s.opensOn + " noon");
            const long resumes = at(std::string("rebuild ") + s.resumesOn);
            ASSERT_GE(opens, 0);
            ASSERT_GT(resumes, opens) << "play goes on where the scene leaves it";
            for (const auto& m : s.cutAways) {
                const long away = at("stage " + m + " City 1 noon");
                EXPECT_GT(away, opens);
                EXPECT_LT(away, resumes);
            }
            EXPECT_EQ(std::count_if(calls().begin(), calls().end(), [](const std::string& c) { return c.rfind("rebuild", 0) == 0; }), 2);
        }
}

TEST_F(ChapterThreeEvents, BeforeTheTowerTheFireBurnsAndTheSiegesMusicComesBackInTheTower) {
    ASSERT_TRUE(manager->startEvent("Shammas-Invasion-4-Recurrent"));
    storytest::runFor(60000);
    ASSERT_EQ(manager->running(), nullptr);
    const long before = at("stage tower-out City 1 noon"), fire = at("music battle_fire"),
               tower = at("rebuild DungeonTower Battle 1"), siege = at("music battle_shammas");
    ASSERT_GE(before, 0);
    EXPECT_GT(fire, before);
    EXPECT_LT(fire, tower);
    EXPECT_GT(siege, tower);
}

// With the man with the watch beaten the night falls for good: the bridge, its
// fire and the meeting point pass at night in their order, the lines come from
// the siege's, the prince's and the throne's sections, and the hero goes on
// alone into the palace park, the whole park built.
TEST_F(ChapterThreeEvents, TheBridgeBurnsThePrinceIsTakenAndTheHeroGoesOnAloneIntoThePalaceParkAtNight) {
    for (const char* lang : {"0", "1", "2"}) {
        SCOPED_TRACE(std::string("language ") + lang);
        freshScene(lang);
        world.recording.period = "night"; // as the field's period reads once the scene has set it
        ASSERT_TRUE(manager->startEvent("Shammas-Invasion-9-Recurrent"));
        storytest::runFor(120000);
        ASSERT_EQ(manager->running(), nullptr);
        EXPECT_EQ(storytest::beatsOf("Shammas-Invasion-9-Recurrent"), (std::vector<int>{1, 2, 3, 4, 5, 6}));
        const auto& lines = world.credits.lines;
        EXPECT_EQ(lines.size(), 32u);
        EXPECT_EQ(storytest::missingTexts(lines), std::vector<std::string>{});
        const long night = at("period night at once");
        ASSERT_GE(night, 0);
        EXPECT_LT(night, at("stage DungeonLever Battle 7 night")) << "the night falls first";
        long last = -1;
        for (const char* stageCall : {"stage DungeonLever Battle 7 night", "stage bridge-balir City 1 night",
                                      "stage burning-bridge City 1 night", "stage meeting-point City 1 night",
                                      "rebuild palace-park Battle 1"}) {
            const long here = at(stageCall);
            EXPECT_GT(here, last) << stageCall;
            last = here;
        }
        EXPECT_GT(at("music battle_fire"), at("stage burning-bridge City 1 night"));
    }
}

// The throne room's scene plays from the palace's front through the throne by
// day, under the black of its nightmare, to the throne by night, every line of
// the throne's section in each language, and the final battle is the throne
// room's night room built whole.
// At the bridge and in the throne room the masked man, the djinn and the prince are three people:
// none speaks under "???", and the prince whom the hero calls Manasseh is shown under that name.
TEST_F(ChapterThreeEvents, TheSiegesPeopleEachSpeakUnderANameOfTheirOwn) {
    const std::pair<const char*, const char*> scenes[] = {{"Shammas-Invasion-8-Recurrent", "masked-man"},
                                                          {"Shammas-Invasion-9-Recurrent", "masked-man"},
                                                          {"Shammas-Invasion-10-Recurrent", "prince-manasseh"}};
    for (const auto& [event, named] : scenes)
        for (const char* lang : {"0", "1", "2"}) {
            SCOPED_TRACE(std::string(event) + " in language " + lang);
            freshScene(lang);
            ASSERT_TRUE(manager->startEvent(event));
            storytest::runFor(300000);
            ASSERT_EQ(manager->running(), nullptr);
            size_t unnamed = 0, byName = 0;
            for (const auto& [who, text] : world.credits.lines) {
                unnamed += who == Text::D().name("???");
                byName += who == Text::D().name(named);
            }
            EXPECT_EQ(unnamed, 0u);
            EXPECT_GT(byName, 0u) << Text::D().name(named);
        }
}

TEST_F(ChapterThreeEvents, TheThroneRoomTurnsToNightAndTheFinalBattleIsTheThroneRoomBuiltWhole) {
    for (const char* lang : {"0", "1", "2"}) {
        SCOPED_TRACE(std::string("language ") + lang);
        freshScene(lang);
        for (int run = 0; run < 2; ++run) { // the portal plays it each time it is used
            ASSERT_TRUE(manager->startEvent("Shammas-Invasion-10-Recurrent"));
            storytest::runFor(300000);
            ASSERT_EQ(manager->running(), nullptr);
        }
        const auto& lines = world.credits.lines;
        EXPECT_EQ(lines.size(), 2 * 50u);
        EXPECT_EQ(storytest::missingTexts(lines), std::vector<std::string>{});
        long last = -1;
        for (const char* step : {"stage palace-front City 1 noon", "stage Throne-Room Battle 2 noon",
                                 "stage open-gate City 1 night", "period night at once", "stage Throne-Room Battle 1 night",
                                 "rebuild Throne-Room Battle 1"}) {
            const long here = at(step);
            EXPECT_GT(here, last) << step;
            last = here;
        }
    }
}

// A portal's teleport goes where its record says, each time it is used: to the
// named room and option, or the whole map from its start when the record names
// neither; a record without a map leaves the hero where he was, with a word in the log.
TEST_F(ChapterThreeEvents, ThePortalsTeleportGoesWhereItsRecordSaysEachTime) {
    struct Case {
        const char* record;
        const char* rebuild; // empty: none
    };
    const Case cases[] = {{R"({"mapName": "DungeonLever", "section": "5", "option": "exclude-prior", "x": 10, "y": 20})",
                           "rebuild DungeonLever Battle 5 exclude-prior"},
                          {R"({"mapName": "DungeonTower", "x": 10, "y": 20})", "rebuild DungeonTower Battle "},
                          {R"({"section": "5"})", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        freshScene("1");
        for (int run = 0; run < 2; ++run) {
            nlohmann::json request{{"eventName", "Split-Recurrent"}, {"splitTele", nlohmann::json::parse(c.record)}};
            ASSERT_TRUE(manager->startEvent(request)) << "run " << run;
            storytest::runFor(30000);
            ASSERT_EQ(manager->running(), nullptr);
        }
        const auto rebuilds = std::count_if(calls().begin(), calls().end(), [](const std::string& s) { return s.rfind("rebuild", 0) == 0; });
        if (*c.rebuild) {
            EXPECT_EQ(std::count(calls().begin(), calls().end(), std::string(c.rebuild)), 2);
        } else {
            EXPECT_EQ(rebuilds, 0);
            const auto& log = platform::log().lines();
            EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const auto& l) { return l.message.find("Split-Recurrent") != std::string::npos; }));
        }
        EXPECT_TRUE(world.credits.lines.empty()) << "a teleport speaks no line";
    }
}

TEST_F(ChapterThreeEvents, BeforeTheThroneTheHeroSpeaksOnBlackAndTheThroneRoomIsEnteredAtNight) {
    for (const char* lang : {"0", "1", "2"}) {
        SCOPED_TRACE(std::string("language ") + lang);
        freshScene(lang);
        ASSERT_TRUE(manager->startEvent("Meet-Jafar-At-The-Palace-Recurrent"));
        storytest::runFor(30000);
        ASSERT_EQ(manager->running(), nullptr);
        const auto& lines = world.credits.lines;
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].first, "/p");
        EXPECT_EQ(storytest::missingTexts(lines), std::vector<std::string>{});
        const long night = at("period night at once"), rebuild = at("rebuild Throne-Room Battle 1");
        ASSERT_GE(night, 0);
        EXPECT_GT(rebuild, night);
    }
}

// After the final battle: every line of the three places in each language, the
// journal's six in order, the hero left in the daytime palace park.
TEST_F(ChapterThreeEvents, AfterTheFinalBattleTheJournalGainsSixAndPlayGoesOnInTheParkByDay) {
    for (const char* lang : {"0", "1", "2"}) {
        SCOPED_TRACE(std::string("language ") + lang);
        freshScene(lang);
        ASSERT_TRUE(manager->startEvent("After-Battle-Recurrent"));
        storytest::runFor(600000);
        ASSERT_EQ(manager->running(), nullptr);
        const auto& lines = world.credits.lines;
        EXPECT_EQ(lines.size(), 146u);
        EXPECT_EQ(storytest::missingTexts(lines), std::vector<std::string>{});
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().first, "/a[jafar]") << "Jafar has the last word";
        long last = at("period noon at once");
        ASSERT_GE(last, 0);
        for (const std::string step : {"stage Throne-Room Battle 1 noon", "stage palace-park-noon City 1 noon",
                                       "stage palace-front City 2 noon", "char balir", "char lila", "char manase",
                                       "char mysteryman", "char veiledman", "char jafar", "rebuild palace-park-noon City 1"}) {
            const long here = at(step);
            EXPECT_GT(here, last) << step;
            last = here;
        }
        EXPECT_EQ(at("period night at once"), -1) << "it stays day to the end";
    }
}

// The ending: the farewell in the park by day, the roll on the credit frame,
// the cast's picture and the last words, every line in each language; then
// the world map with the load prompt (the sentinel) and no arrival save. It
// plays on every start.
TEST_F(ChapterThreeEvents, TheEndingPlaysItsScenesInOrderAndHandsOverToTheLoadPrompt) {
    for (const char* lang : {"0", "1", "2"}) {
        SCOPED_TRACE(std::string("language ") + lang);
        freshScene(lang);
        ASSERT_TRUE(manager->startEvent("Ending-Credit-Recurrent")) << "it plays on every start";
        storytest::runFor(900000);
        ASSERT_EQ(manager->running(), nullptr);
        const auto& lines = world.credits.lines;
        EXPECT_EQ(lines.size(), 144u);
        EXPECT_EQ(storytest::missingTexts(lines), std::vector<std::string>{});
        EXPECT_EQ(storytest::beatsOf("Ending-Credit-Recurrent"), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front().first, "/d[ziv]");
        EXPECT_EQ(lines.back().first, "/a[lila]") << "Lila has the last word";
        long last = -1;
        for (const std::string step :
             {"period noon at once", "stage palace-park-noon City 1 noon", "layer entry-gate center", "music hud_closing_credit",
              "sketch 1", "credit director", "sketch 7", "credit copyright", "widen 4000", "stage ending City 1 noon",
              "frame fade 0 4000", "fade colored-Jafar 0 2000", "fade colored-zared 0 2000", "fade colored-jameel 1 2000",
              "fade colored-djinn 0 2000", "fade colored-lila 0 2000", "frame gone", "stage post-ending City 1 noon",
              "glow post-credit-bokeh1 1", "glow post-credit-bokeh2 0", "reset", "map Dulshara DungeonWall sentinel"}) {
            const auto& c = calls();
            const auto it = std::find(c.begin() + (last + 1), c.end(), step);
            ASSERT_NE(it, c.end()) << step << " after the step before";
            last = it - c.begin();
        }
        EXPECT_TRUE(Script::scene.alreadyEnding) << "the arrival after it is not saved";
        Script::scene.alreadyEnding = false;
    }
}

// The finished mark and the story's achievement come before the roll, and the
// app-wide save is written at once: a run stopped during the roll still
// offers the credits at the title. The final battle's aftermath leaves it to the ending.
TEST_F(ChapterThreeEvents, TheEndingMarksTheGameFinishedInTheAppWideSaveBeforeTheRoll) {
    namespace fs = std::filesystem;
    const fs::path docs = fs::temp_directory_path() / ("mirage-ending-" + std::to_string(::getpid()));
    fs::remove_all(docs);
    fs::create_directories(docs);
    const fs::path before = platform::files().folder(platform::Folder::Documents);
    platform::files().setFolder(platform::Folder::Documents, docs);
    using Script::PlatformSpecific::IndependentSave;
    IndependentSave::get()->init();
    auto eula = std::make_shared<Script::Downloader::EulaManager>();
    Script::scene.EulaManager = eula;
    IndependentSave::get()->own("EulaManager", std::weak_ptr<Script::Downloader::EulaManager>(eula));
    std::vector<std::string> achievements;
    const auto listener = Script::scene.addEventListener("achievementEvent", [&achievements](nlohmann::json& e) {
        achievements.push_back(e["params"].value("achievementName", ""));
    });

    ASSERT_TRUE(manager->startEvent("After-Battle-Recurrent"));
    storytest::runFor(600000);
    ASSERT_EQ(manager->running(), nullptr);
    EXPECT_FALSE(eula->finishedGame) << "not yet after the final battle";

    ASSERT_TRUE(manager->startEvent("Ending-Credit-Recurrent"));
    while (manager->running() && manager->running()->beat < 7) storytest::runFor(500);
    ASSERT_NE(manager->running(), nullptr) << "stopped while the credits roll";
    EXPECT_TRUE(eula->finishedGame);
    EXPECT_EQ(achievements, std::vector<std::string>{"STY_7_CLEAR_SHAMMAS"});
    const auto file = IndependentSave::readFile();
    ASSERT_TRUE(file.record.has_value()) << file.error;
    EXPECT_EQ((*file.record)["EulaManager"].value("finishedGame", false), true);

    Script::scene.removeEventListener("achievementEvent", listener);
    storytest::runFor(900000);
    Script::scene.alreadyEnding = false;
    Script::scene.EulaManager.reset();
    platform::files().setFolder(platform::Folder::Documents, before);
    fs::remove_all(docs);
}

// The talks below Hamid's house (the two after the credits and the throne
// room's, started from the park by day once the ending has played) play at the
// period the field is in, every line in each language (the keys
// Outside-the-Palace asks twice show the same line twice); zelen joins, the
// world map follows by an ordinary arrival (no sentinel, so it saves), and each
// talk plays once per save. Before the game is finished the throne room's talk
// does not start: the park's door would leave the ending behind for good.
TEST_F(ChapterThreeEvents, AfterTheCreditsEachTalkPlaysOnceZelenJoinsAndTheWorldMapFollows) {
    struct Talk {
        const char* event;
        size_t lines;
        const char* last; // a speaker as shown, or a dictionary name key
    };
    for (const Talk& t : {Talk{"After-Credits", 13, "/a[lila]"}, Talk{"Outside-the-Palace", 127, "/p"},
                          Talk{"The-Throne", 45, "final-boss"}}) {
        for (const char* lang : {"0", "1", "2"}) {
            for (const char* period : {"noon", "night"}) {
                SCOPED_TRACE(std::string(t.event) + " language " + lang + " " + period);
                freshScene(lang);
                manager->startedEvent.clear();
                world.recording.period = period;
                auto eula = std::make_shared<Script::Downloader::EulaManager>();
                Script::scene.EulaManager = eula;
                if (std::string(t.event) == "The-Throne") {
                    EXPECT_FALSE(manager->startEvent(t.event)) << "the ending first";
                }
                eula->finishedGame = true;
                ASSERT_TRUE(manager->startEvent(t.event));
                storytest::runFor(300000);
                ASSERT_EQ(manager->running(), nullptr);
                const auto& lines = world.credits.lines;
                ASSERT_EQ(lines.size(), t.lines);
                EXPECT_EQ(storytest::missingTexts(lines), std::vector<std::string>{});
                EXPECT_EQ(lines.back().first, t.last[0] == '/' ? std::string(t.last) : Text::D().name(t.last));
                if (std::string(t.event) == "The-Throne") {
                    // Remembered, the throne room's people speak under the names it gave them.
                    const std::set<std::string> names{"/p", "/a[jafar]", "/d[ziv]", Text::D().name("prince-manasseh"), Text::D().name("minister"),
                                                       Text::D().name("final-boss")};
                    for (const auto& [who, text] : lines) EXPECT_TRUE(names.count(who)) << who << ": " << text;
                }
                const long p = at(std::string("period ") + period + " at once");
                const long stage = at(std::string("stage DungeonHamid Battle 6 ") + period);
                const long zelen = at("djinn zelen"), map = at("map Dulshara DungeonHamid");
                ASSERT_GE(p, 0);
                EXPECT_GT(stage, p);
                EXPECT_GT(zelen, stage);
                EXPECT_GT(map, zelen);
                EXPECT_FALSE(manager->startEvent(t.event)) << "it plays once";
                Script::scene.EulaManager.reset();
            }
        }
    }
}

// The park's two ways after the ending, the companions' and the palace door's (the throne
// room's talk once the game is finished, else the ending): a save from before the ending
// still plays it, in a new game as in the first; once the throne room's talk has played in
// a save, the door starts nothing, the ending no more than the talk.
TEST_F(ChapterThreeEvents, OnceTheThroneRoomsTalkHasPlayedInASaveTheParkStartsNeitherItNorTheEndingAgain) {
    auto eula = std::make_shared<Script::Downloader::EulaManager>();
    Script::scene.EulaManager = eula;
    eula->finishedGame = true;
    manager->startedEvent = {"After-Battle-Recurrent"};
    ASSERT_TRUE(manager->startEvent("The-Throne")) << "the door, the game finished";
    storytest::runFor(300000);
    ASSERT_EQ(manager->running(), nullptr);
    world.started = {"After-Battle-Recurrent", "The-Throne"}; // the save the talk's arrival wrote
    for (const char* e : {"The-Throne", "Ending-Credit-Recurrent"}) EXPECT_FALSE(manager->startEvent(e)) << e << ": the door is a door";
    Script::scene.EulaManager.reset();
}

TEST_F(ChapterThreeEvents, ASaveFromBeforeTheEndingPlaysItThoughTheGameWasFinishedBefore) {
    auto eula = std::make_shared<Script::Downloader::EulaManager>();
    Script::scene.EulaManager = eula;
    eula->finishedGame = true;
    manager->startedEvent = {"After-Battle-Recurrent"};
    world.started = {"After-Battle-Recurrent"};
    EXPECT_TRUE(manager->startEvent("Ending-Credit-Recurrent")) << "the companions' way, in a new game after the finish";
    Script::scene.EulaManager.reset();
}

TEST_F(ChapterThreeEvents, OutsideThePalaceShowsATwiceAskedKeysLineBothTimes) {
    ASSERT_TRUE(manager->startEvent("Outside-the-Palace"));
    storytest::runFor(300000);
    const auto& lines = world.credits.lines;
    ASSERT_EQ(lines.size(), 127u);
    // Lila's first line opens the guards' talk and the talk with the guards alike.
    EXPECT_EQ(lines[4], lines[53]);
    EXPECT_EQ(lines[4].first, "/a[lila]");
    EXPECT_EQ(lines[2], lines[35]) << "the rebel's first line";
}

} // namespace
