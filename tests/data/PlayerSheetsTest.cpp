// The hero's sheets and stats module: every state the hero plays exists in
// all five headings on the kind of map that plays it, every swing has its
// attack entries, box and slash, the aiming tables cover every heading, and
// the experience table can be climbed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "GameSources.h"
#include "Script/Game/Creatures/Players/PlayerDescriptor.h"
#include "platform/DataModules.h"
#include "platform/Log.h"

using Script::Game::Creatures::Players::PlayerDescriptor;
using Script::Game::Creatures::SpriteDescriptor;

namespace {

// Each heading is joined to a state with a dash, so "stand" and "upleft" ask for the sequence
// "stand-upleft"; a state that lacks even one of the five fails the tests that loop over this
// table.
const char* kHeadings[] = {"up", "upleft", "left", "downleft", "down"};

// Gives the union of the sequence names on the given sheets. A name counts as present when any one
// of them holds it, so a state's headings may be spread over several sheets, and a name on two of
// them appears once.
std::set<std::string> namesOf(std::initializer_list<const char*> modules) {
    std::set<std::string> out;
    for (const char* m : modules)
        for (auto& s : SpriteDescriptor::load(m)->getSequenceData()) out.insert(s.name);
    return out;
}

// Counts the frame entries of one sequence. A missing sequence gives 0, so the tests that ask for
// a minimum fail for it just as they do for one that is too short.
int entries(const char* module, const std::string& seq) {
    for (const char* m : {module}) {
        auto d = SpriteDescriptor::load(m);
        if (auto s = d->getSequence(seq)) return static_cast<int>(s->frames.size());
    }
    return 0;
}

class PlayerSheets : public ::testing::Test {
protected:
    // The log is shared by the whole process, so it is emptied first; otherwise TearDown would
    // blame this test for lines an earlier one left behind.
    void SetUp() override { platform::log().clear(); }
    void TearDown() override {
        // A message at Warning level or above fails the test even when all its own checks passed,
        // which catches trouble reported while a sheet was loading.
        for (auto& l : platform::log().lines()) EXPECT_LT(l.level, platform::LogLevel::Warning) << l.message;
    }
};

TEST_F(PlayerSheets, EveryStateExistsInEveryHeadingOfItsSet) {
    struct Set {
        std::initializer_list<const char*> modules;
        std::vector<std::string> states;
    } sets[] = {
        {{"Image.Player.Battle.sprite", "Image.Player.Battle.sprite2"},
         {"attack-1", "attack-2", "attack-3", "attack-4", "after-1", "after-2", "after-3", "after-4", "attack-event",
          "after-event", "stand", "walk", "run", "hit", "die", "draw-weapon", "summon-djinn", "suck-soul"}},
        {{"Image.Player.City.sprite", "Image.Player.City.sprite2"}, {"stand", "walk", "run", "hit", "die", "idle"}},
        {{"Image.Player.Event.sprite"}, {"stand", "walk", "run"}},
        // The town scenes climb in these and hand the hero back to his town sheets mid-pose.
        {{"Image.Player.City.sprite", "Image.Player.City.sprite2", "Image.Player.City.sprite3"},
         {"preclimb-a", "climb-a", "climb-b"}},
    };
    // Each set is judged by its own sheets alone: a "walk-up" on the battle sheets does not make
    // up for one missing from the town sheets.
    for (auto& s : sets) {
        auto names = namesOf(s.modules);
        for (auto& state : s.states)
            for (const char* h : kHeadings) EXPECT_TRUE(names.count(state + "-" + h)) << *s.modules.begin() << " " << state << "-" << h;
    }
    // The battle idles are asked for in the three left-hand headings only, which is why they stand
    // apart from the table above.
    auto battle = namesOf({"Image.Player.Battle.sprite", "Image.Player.Battle.sprite2"});
    for (const char* idle : {"idle-left", "idle-upleft", "idle-downleft"}) EXPECT_TRUE(battle.count(idle)) << idle;
    // Looked up on the second sheet by itself, not on the union of the town sheets.
    EXPECT_TRUE(namesOf({"Image.Player.City.sprite2"}).count("idle-dirty-up"));
}

// Every state a scene plays on the hero (the events' code names them) is on one of his
// sheets in all five headings; a missing one would leave him standing through the scene.
TEST_F(PlayerSheets, EveryStateAScenePlaysOnTheHeroIsOnHisSheets) {
    namespace fs = std::filesystem;
    // All the hero's sheets are pooled here, so this proves that a state exists somewhere, not
    // that it is on the sheet in use when the scene plays it.
    auto names = namesOf({"Image.Player.Battle.sprite", "Image.Player.Battle.sprite2", "Image.Player.Battle.sprite3",
                          "Image.Player.City.sprite", "Image.Player.City.sprite2", "Image.Player.City.sprite3",
                          "Image.Player.Event.sprite", "Image.Player.Event.sprite2", "Image.Player.Event.sprite3",
                          "Image.Player.Event.sprite4"});
    // startAnimation(player(), "show-dagger") and the events' short forms of it.
    const std::regex call(R"re(\b(?:startAnimation|loops?|shows|heroTurns)\((?:player\(\)|"[a-z]+"), *"([a-z0-9-]+)")re");
    std::set<std::string> asked;
    data_tests::forEachGameSource([&](const fs::path&, const std::string& s) {
        // The captured part is the state without a heading: "show-dagger" is kept once however
        // many scenes play it, and then stands for "show-dagger-up" through "show-dagger-down".
        for (std::sregex_iterator m(s.begin(), s.end(), call), end; m != end; ++m) asked.insert((*m)[1]);
    });
    // With nothing found the loop below would check nothing and pass, so a pattern that no longer
    // matches the sources has to stop the test here.
    ASSERT_GT(asked.size(), 20u) << "the events' calls were not found in the game's sources";
    for (auto& state : asked)
        for (const char* h : kHeadings) EXPECT_TRUE(names.count(state + "-" + h)) << state << "-" << h;
}

// The rows are matched by position as well as by name: a sequence inserted before or among these
// twenty shifts the later ones and fails them, while sequences after the twentieth are free.
TEST_F(PlayerSheets, BattleSheetOpensWithTheTwentyComboRecords) {
    struct Row {
        const char* name;
        int entries;
        double time;
    } rows[] = {{"attack-1-left", 14, 467}, {"attack-event-left", 14, 467}, {"attack-2-left", 8, 267},
                {"attack-3-left", 10, 333}, {"attack-4-left", 15, 500},     {"after-1-left", 1, 300},
                {"after-event-left", 1, 1}, {"after-2-left", 1, 100},       {"after-3-left", 3, 100},
                {"after-4-left", 1, 1},     {"attack-1-up", 11, 367},       {"attack-event-up", 11, 400},
                {"attack-2-up", 14, 467},   {"attack-3-up", 8, 267},        {"attack-4-up", 14, 467},
                {"after-1-up", 2, 300},     {"after-event-up", 2, 300},     {"after-2-up", 1, 1},
                {"after-3-up", 3, 200},     {"after-4-up", 1, 50}};
    auto d = PlayerDescriptor::load("Image.Player.Battle.sprite");
    const auto& seqs = d->getSequenceData();
    // This must stop the test rather than merely fail it, because the loop indexes the sheet's
    // sequences up to the last row.
    ASSERT_GE(seqs.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(seqs[i].name, rows[i].name);
        EXPECT_EQ(static_cast<int>(seqs[i].frames.size()), rows[i].entries);
        EXPECT_EQ(seqs[i].time, rows[i].time);
        EXPECT_EQ(seqs[i].loopCount, 1);
    }
    // The story swing shows the first swing's frames.
    EXPECT_EQ(d->getSequence("attack-event-left")->frames, d->getSequence("attack-1-left")->frames);
    // The rows above fix only the number of entries, two for each of these sequences; this
    // compares the entries themselves.
    EXPECT_EQ(d->getSequence("after-event-up")->frames, d->getSequence("after-1-up")->frames);
}

TEST_F(PlayerSheets, SwingsHitSlashAndAimInEveryHeading) {
    auto d = PlayerDescriptor::load("Image.Player.Battle.sprite");
    // The module is also read raw, so that each table's key is looked for in the data itself and
    // not in what the descriptor made of it.
    auto raw = platform::data().get("Image.Player.Battle.sprite");
    for (const char* table : {"attackFrame", "moveOnSequence", "throwFrame", "attackBoundaries", "slashSequence", "trailPoint"})
        EXPECT_TRUE(raw->contains(table)) << table;
    for (const char* h : kHeadings) {
        for (int k = 1; k <= 4; ++k) {
            std::string seq = "attack-" + std::to_string(k) + "-" + h;
            SCOPED_TRACE(seq);
            auto a = d->attackFrame.find(seq);
            // The lookups that follow use this iterator, so a swing without attack entries ends
            // the test here.
            ASSERT_NE(a, d->attackFrame.end());
            ASSERT_FALSE(a->second.empty());
            // The sequence's length is the upper limit for the entry numbers below, and the limit
            // itself is allowed: "attack-2-left" has 8 entries, so a hit on entry 8 passes and one
            // on 9 fails.
            const int n = static_cast<int>(d->getSequence(seq)->frames.size());
            for (auto& [entry, dash] : a->second) {
                EXPECT_LE(entry, n);
                // The box is asked for by swing and entry together, so moving a hit to another
                // entry needs a box that answers for the new number.
                EXPECT_TRUE(d->attackBoundaryFor(seq, entry));
            }
            ASSERT_TRUE(d->slashSequence.count(seq));
            EXPECT_LE(*d->slashSequence.at(seq).frame, n);
        }
        EXPECT_TRUE(d->autoTargetBoundaryFor(h, false)) << h;
        EXPECT_TRUE(d->autoTargetBoundaryFor(h, true)) << h;
        EXPECT_GE(entries("Image.Player.Battle.sprite", std::string("run-") + h), 7) << h;
    }
    // The check in the other direction: a slash may be tied to "attack-event-left", but one tied
    // to "after-1-left" fails.
    for (auto& [seq, table] : d->slashSequence) EXPECT_NE(seq.find("attack"), std::string::npos) << seq;
    // Every sequence of the set is placed (the dungeon revive reads "draw-weapon-left" there).
    for (const char* m : {"Image.Player.Battle.sprite", "Image.Player.Battle.sprite2"})
        for (auto& s : SpriteDescriptor::load(m)->getSequenceData()) {
            // The placing tables come from the descriptor loaded under the first sheet's name, yet
            // they must cover the second sheet's sequences too; a sequence added to either sheet
            // needs both an x and a y entry.
            EXPECT_TRUE(d->relativeX.count(s.name)) << s.name;
            EXPECT_TRUE(d->relativeY.count(s.name)) << s.name;
        }
    EXPECT_TRUE(d->hitBoundary);
    EXPECT_TRUE(d->reviveEffectPosition);
    EXPECT_TRUE(d->reviveShadowPosition);
}

// The numbers are minimums, so an idle may grow but not shrink below them: "idle-left" of the town
// sheet passes with 14 entries or more and fails with 13.
TEST_F(PlayerSheets, IdlesReachTheEntriesTheIdleHandlerActsOn) {
    struct Need {
        const char* module;
        const char* seq;
        int entries;
    } needs[] = {{"Image.Player.Battle.sprite2", "idle-upleft", 7},  {"Image.Player.Battle.sprite2", "idle-downleft", 10},
                 {"Image.Player.City.sprite2", "idle-dirty-up", 10}, {"Image.Player.City.sprite2", "idle-up", 5},
                 {"Image.Player.City.sprite2", "idle-upleft", 10},   {"Image.Player.City.sprite2", "idle-left", 14},
                 {"Image.Player.City.sprite2", "idle-downleft", 10}, {"Image.Player.City.sprite2", "idle-down", 8}};
    for (auto& n : needs) EXPECT_GE(entries(n.module, n.seq), n.entries) << n.seq;
    // The battle "idle-left" plays a second pass.
    EXPECT_NE(SpriteDescriptor::load("Image.Player.Battle.sprite2")->getSequence("idle-left")->loopCount, 1);
}

TEST_F(PlayerSheets, ExperienceTableRisesFromZero) {
    auto m = platform::data().get("Image.Player.stats");
    // Stops on a module that did not load or has no table, before the pointer is used below.
    ASSERT_TRUE(m && m->contains("expTable"));
    const auto& t = (*m)["expTable"];
    ASSERT_TRUE(t.is_array());
    ASSERT_GE(t.size(), 3u);
    EXPECT_EQ(t[0], 0);
    // The rise must be strict, since two equal neighbours fail: 0, 100, 100 is refused at index 2.
    // The values are compared as doubles, so whole and fractional numbers may be mixed.
    for (size_t i = 1; i < t.size(); ++i) EXPECT_GT(t[i].get<double>(), t[i - 1].get<double>()) << i;
    // Only the presence of these keys is checked; their values may be tuned without touching this
    // test.
    for (const char* k : {"attackSpeed", "speedModifier", "movementSpeed", "maxForce"})
        EXPECT_TRUE((*m)["otherStats"].contains(k)) << k;
}

} // namespace
