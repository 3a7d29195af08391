// The bestiary's data against the tables the game is built to: the effect
// atlases of the enemies and bosses (sequences, frames, times, delays and the
// elements' attack data), the part sheets of the great sandman and the toad,
// and the projectile descriptors, each read through the loader the game uses.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Component/Projectile.h"
#include "Script/Game/Creatures/Enemies/PlacedSheet.h"
#include "Script/Game/Creatures/CreatureDescriptor.h"
#include "Script/Game/Creatures/SpriteDescriptor.h"

namespace {

using Script::Game::Creatures::SequenceRecord;
using Script::Game::Creatures::SpriteDescriptor;
using Script::Game::Creatures::Component::EffectAtlas;
using Script::Game::Creatures::Component::ProjectileDescriptor;

// One expected sequence. The frames are listed in play order and repeats count: a frame named
// twice takes two entries, so {3, 4, 5, 5} has four entries but uses three pictures of the sheet.
// Frame numbers start at 1.
struct Seq {
    std::string name;
    std::vector<int> frames;
    double time;
    // True stands for a loopCount of 1 and false for a loopCount of 0, the value the looping
    // sequences carry.
    bool once;
};
// One expected effect atlas. The name is what the loader is given, and the frame count is that of
// the sheet, which cannot be worked out from the sequences: "mayor-ring" has 6 frames and plays 10
// entries, while "mayor-effect" has 19 frames and its sequences go no higher than 12.
struct Atlas {
    std::string name;
    size_t frames;
    double width, height;
    std::vector<Seq> sequences;
    // Delays are a table of their own, keyed by name, and need not match the sequence's time:
    // "swipe" of "mayor-effect" runs 157 with a delay of 100, and "ring" of "mayor-ring" runs 1000
    // with a delay of 1200. An empty map means the atlas must have no delays.
    std::map<std::string, double> delay;
};

// Compares a sheet's sequences with a table, position by position, so a reordered, missing or
// added sequence fails. It returns void because the ASSERT inside needs that. A failed ASSERT
// leaves this helper only, and the calling test carries on with its next check.
void expectSequences(const SpriteDescriptor& d, const std::vector<Seq>& want, const std::string& where) {
    const auto& got = d.getSequenceData();
    // The sizes must agree before the loop, since one index walks both lists.
    ASSERT_EQ(got.size(), want.size()) << where;
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(where + " " + want[i].name);
        EXPECT_EQ(got[i].name, want[i].name) << "in the order of the table";
        EXPECT_EQ(got[i].frames, want[i].frames);
        EXPECT_DOUBLE_EQ(got[i].time, want[i].time);
        EXPECT_EQ(got[i].loopCount, want[i].once ? 1 : 0);
        EXPECT_EQ(got[i].loopDirection, "forward");
        // Frames count from 1, so a number equal to the sheet's size is still valid: "pre-walk" of
        // "rider" plays frame 54 of 54. The cast turns a negative number into a huge one, which
        // fails here too. A zero would pass this line and is caught by the comparison with the
        // table's frames.
        for (int f : got[i].frames) EXPECT_LE(static_cast<size_t>(f), d.getSheet().frames.size()) << "a frame the sheet has";
    }
}

// Within an atlas the sequences stand in the order of the data, because they are compared by
// position; the delays are a map, so their order is free. Sequences may run backwards, repeat or
// share frames, as "spike" does with 55 to 58, 51 to 54 and back again. A change to an atlas's
// data needs the same change here.
const std::vector<Atlas> ATLASES = {
    {"armadillo-slash", 5, 256, 1024, {{"slash-effect", {1, 2, 3, 4, 5}, 625, true}}, {{"slash-effect", 625}}},
    {"balir-sword", 5, 256, 256, {{"spin", {1, 2}, 250, false}, {"stab", {3, 4, 5, 5}, 600, true}, {"end", {5, 5}, 400, false}}, {}},
    {"cavalry", 26, 256, 512, {{"dash", {1, 2, 3, 4}, 666, true}, {"stop", {5, 6, 7, 7, 8}, 417, true}, {"die-camel", {23, 24, 25, 26}, 600, true}, {"die-riderA", {9, 10, 11}, 500, true}, {"die-riderB", {12, 13}, 300, true}, {"die-riderC", {14, 15, 15}, 500, true}, {"die-glaiveA", {16, 17, 18}, 500, true}, {"die-glaiveB", {19, 20, 21, 22}, 400, true}}, {{"dash", 666}, {"stop", 417}, {"die-camel", 600}, {"die-riderA", 500}, {"die-riderB", 300}, {"die-riderC", 500}, {"die-glaiveA", 500}, {"die-glaiveB", 400}}},
    {"drunken-pikeman", 6, 32, 64, {{"drunken-pikeman", {1, 2, 3, 4, 5, 6}, 1000, true}}, {{"drunken-pikeman", 1000}}},
    {"greatSandman-effect", 58, 512, 1024, {{"attack-swing", {1, 2, 3}, 300, true}, {"attack-splash", {4, 5, 6, 7, 8, 9, 10}, 700, true}, {"spike", {55, 56, 57, 58, 51, 52, 53, 54, 54, 53, 52, 51, 58, 57, 56, 55}, 300, true}, {"spawn", {32, 33, 34, 35, 36}, 800, true}, {"hide1", {22, 23, 24, 25, 26, 27}, 700, true}, {"hide2", {28, 29, 30, 31}, 460, true}, {"show1", {38, 38, 39, 39, 40, 40, 41, 42, 43, 44, 44}, 420, true}, {"show2", {45, 46, 47}, 400, true}, {"show3", {48, 49, 50}, 280, true}}, {{"attack-swing", 300}, {"attack-splash", 700}, {"spike", 300}, {"spawn", 800}, {"hide1", 700}, {"hide2", 460}, {"show1", 420}, {"show2", 400}, {"show3", 280}}},
    {"hashiba-sand", 38, 1024, 1024, {{"idle", {16, 17, 18, 19}, 500, false}, {"walk", {36, 37, 38}, 250, false}, {"attack", {13, 14, 15}, 250, true}, {"hide", {20, 21, 22, 23, 24, 25, 26}, 600, true}, {"show1", {32, 33, 34, 35}, 333, true}, {"show2", {27, 28, 29, 30, 31}, 500, true}, {"wind1", {7, 8, 9, 10, 11, 12}, 500, true}, {"attack-2", {1, 2, 3, 4, 5, 6}, 500, true}}, {{"attack", 250}, {"hide", 600}, {"show1", 333}, {"show2", 500}, {"wind1", 500}, {"wind2", 500}}},
    {"mayor-effect", 19, 512, 256, {{"swipe", {12, 12, 12}, 157, true}, {"ring", {4, 5, 6, 7}, 400, true}, {"vanish", {8, 9, 10}, 300, true}}, {{"swipe", 100}, {"ring", 400}, {"vanish", 300}}},
    {"mayor-ring", 6, 64, 64, {{"ring", {1, 2, 3, 4, 5, 6, 6, 6, 6, 6}, 1000, true}}, {{"ring", 1200}}},
    {"mysteryman-effect", 6, 128, 256, {{"attack-1", {1, 1, 1}, 300, true}, {"attack-2", {2, 2, 2}, 300, true}, {"attack-3", {3, 3, 3}, 300, true}, {"shot", {4, 5, 6, 6}, 150, true}}, {{"attack-1", 100}, {"attack-2", 300}, {"attack-3", 300}, {"shot", 150}}},
    {"rider", 54, 1024, 1024, {{"walk-sand", {46, 47, 48, 49, 50, 51, 52, 53}, 1000, false}, {"pre-walk", {54}, 125, true}, {"attack1", {8, 9, 9, 10, 10, 11, 11}, 400, true}, {"attack1A", {1, 2, 2}, 100, true}, {"attack1B", {3, 4, 5, 6, 7}, 500, true}, {"attack2", {15, 16, 17, 18, 19, 20, 21}, 700, true}, {"attack2A", {12, 13, 14}, 300, true}, {"attack2B", {22, 23, 24, 25, 26}, 500, true}, {"die", {28, 29, 30, 31, 32}, 500, true}, {"dieA", {33, 34, 35}, 300, true}, {"dieB", {36, 37, 38}, 300, true}, {"dieC", {39, 40, 40}, 300, true}, {"dieD", {41, 42, 43, 44, 45}, 500, true}}, {{"pre-walk", 125}, {"attack1", 400}, {"attack1A", 100}, {"attack1B", 500}, {"attack2", 700}, {"attack2A", 300}, {"attack2B", 500}, {"dieA", 300}, {"dieB", 300}, {"dieC", 300}, {"dieD", 500}}},
    {"spawn-snake", 7, 512, 512, {{"spawn-snake", {1, 2, 3, 4, 5, 6, 7}, 600, true}}, {{"spawn-snake", 600}}},
    {"djinn-element", 47, 1024, 2048, {{"fire-start", {34, 35, 36, 37, 38, 39, 39}, 875, true}, {"fire-loop", {30, 31, 32, 33}, 500, false}, {"fire-end", {23, 24, 25, 26, 27, 28, 29, 29}, 1000, true}, {"cyclone-bottom-loop", {1, 2, 3}, 375, false}, {"cyclone-bottom-end", {4, 5, 6, 7, 7}, 625, true}, {"cyclone-start", {16, 17, 18, 19, 20, 21, 22, 22}, 1000, true}, {"cyclone-loop", {12, 13, 14, 15}, 500, false}, {"cyclone-end", {8, 9, 10, 11, 11}, 625, true}, {"thunder-start", {44, 45, 46, 47, 47}, 200, true}, {"thunder-bottom", {40, 41, 42, 43}, 500, false}}, {}},
    {"siraj-fire", 27, 1024, 2048, {{"fire-spin", {1, 2, 3, 4, 5, 6}, 600, false}, {"fire-idle", {7, 8, 9, 10}, 400, false}, {"ring-of-fire", {11, 12, 13, 14, 15, 16, 17}, 700, false}, {"fire-trap", {18, 19, 20, 21, 18, 19, 20, 21, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27}, 1500, false}, {"fire-trap-weak", {18, 19, 20, 21}, 400, false}}, {{"fire-spin", 600}, {"ring-of-fire", 700}}},
    {"final-boss-effect", 53, 1024, 1024, {{"idle", {28, 29, 30, 30, 29, 28}, 800, false}, {"walk", {51, 52, 53, 53, 52, 51}, 1000, false}, {"attack", {1, 1, 1, 10, 10, 10, 2, 2, 2, 2, 3, 3, 4, 4, 4, 4, 5, 5, 6, 7, 8, 9, 10, 1}, 1000, true}, {"counter", {10, 10, 10, 10, 10, 10, 2, 2, 2, 11, 12, 12, 13, 13, 12, 12, 13, 13, 12, 12, 13, 13, 12, 12, 13, 13, 15}, 1600, true}, {"pull-hand", {10, 10, 10, 10, 10, 10, 6, 6, 6}, 600, true}, {"clone-start", {15, 16, 17, 18, 19, 20, 20}, 500, true}, {"clone-finish", {20, 20, 19, 18, 17, 21, 22}, 500, true}, {"teleport-event", {20, 20, 19, 18, 17, 21, 22}, 500, true}, {"hit", {23, 24}, 400, true}, {"die", {15, 16, 17, 18, 19, 20, 20}, 500, true}, {"ultimate-start", {25, 26, 27, 27, 26, 25, 34, 35, 36, 18, 19, 20, 20}, 1500, true}, {"ultimate-snake", {31, 32, 33}, 300, false}, {"ultimate-attack", {37, 37, 37, 37, 37, 37, 38, 39, 39, 40, 41, 41, 42, 42, 43, 43, 44, 44, 45}, 1200, true}, {"ultimate-hold", {46, 46, 46, 46, 47}, 500, false}, {"ultimate-finish", {48, 49, 50, 50}, 500, true}}, {{"clone-finish", 500}}},
};

// Runs each row of ATLASES through the loader, then checks the sheet, the sequences, the delays
// and whether a sequence carries the atlas's own name.
TEST(BestiaryData, EveryEnemyAndBossEffectAtlasHoldsItsSequencesFramesAndDelays) {
    for (const auto& a : ATLASES) {
        SCOPED_TRACE(a.name);
        auto atlas = EffectAtlas::load(a.name);
        // The order matters: each pointer is tested before the next is reached through it. A
        // failure ends the whole test, so the atlases after the broken one go unchecked in that
        // run.
        ASSERT_TRUE(atlas && atlas->sprite && !atlas->sprite->missing);
        const auto& d = *atlas->sprite;
        EXPECT_EQ(d.getSheet().frames.size(), a.frames);
        EXPECT_DOUBLE_EQ(d.getSheet().sheetContentWidth, a.width);
        EXPECT_DOUBLE_EQ(d.getSheet().sheetContentHeight, a.height);
        expectSequences(d, a.sequences, a.name);
        // The maps are compared whole, so a delay the table lacks fails just as a missing or
        // altered one does.
        EXPECT_EQ(atlas->delay, a.delay);
        // Only the two atlases whose one sequence bears their name play without being told one.
        const bool ownName = a.name == "drunken-pikeman" || a.name == "spawn-snake";
        // Checked both ways. Having a single sequence is not enough: "armadillo-slash" holds just
        // "slash-effect", and "mayor-ring" just "ring", so both must answer false.
        EXPECT_EQ(d.hasSequence(a.name), ownName);
    }
    // The sheet has "wind1" but no "wind2", yet the delay table names both. The lookup must
    // therefore go by the delay table and not by the sequences.
    EXPECT_EQ(EffectAtlas::load("hashiba-sand")->getDelay("wind2"), 500) << "a delay with no sequence";
    // The opposite case: "walk-sand" is a sequence of the sheet with no entry in the delay table,
    // and asking for its delay must give a false result.
    EXPECT_FALSE(EffectAtlas::load("rider")->getDelay("walk-sand"));
}

// Reads the parts of the two atlases that the sequence checks do not cover, straight from the
// source data behind each sprite: strike steps, strike boxes and placements.
TEST(BestiaryData, TheDjinnElementsStrikeAtTheirStepsWithTheirBoxesAndTheSirajFireHasItsTrapAndPlaces) {
    const auto& j = *EffectAtlas::load("djinn-element")->sprite->source;
    // One sequence that strikes, with the steps at which it does and the box it strikes with. The
    // steps are strings because they are keys in the data.
    struct Strike {
        const char* sequence;
        std::vector<std::string> steps;
        double x, y, w, h;
    };
    // Steps are places in the sequence, not frame numbers of the sheet. Counted from 1, steps 4
    // and 6 of "fire-start" fall on frames 37 and 39 of {34, 35, 36, 37, 38, 39, 39}.
    const Strike strikes[] = {{"fire-start", {"4", "6"}, -10, -11, 50, 42}, {"fire-loop", {"3"}, -23, -12, 44, 42},
                              {"fire-end", {"1"}, -18, -13, 36, 35},        {"cyclone-loop", {"1"}, -18, -9, 57, 65},
                              {"thunder-start", {"1"}, -48, -11, 96, 87}};
    // Five is the number of rows in the table above. With each row looked up below, the counts
    // rule out a strike on another sequence, such as "cyclone-start" or "thunder-bottom". Adding a
    // striking sequence means a new row and a new count in both lines.
    ASSERT_EQ(j["attackFrames"].size(), 5u);
    ASSERT_EQ(j["attackBoundaries"].size(), 5u);
    for (const auto& s : strikes) {
        SCOPED_TRACE(s.sequence);
        const auto& steps = j["attackFrames"][s.sequence];
        // The count catches an extra step, which the lookups by key below would not notice.
        ASSERT_EQ(steps.size(), s.steps.size());
        for (const auto& step : s.steps) EXPECT_EQ(steps[step], 0) << "a strike that pushes nobody";
        const auto& b = j["attackBoundaries"][s.sequence];
        EXPECT_EQ(b["x"], s.x);
        EXPECT_EQ(b["y"], s.y);
        EXPECT_EQ(b["width"], s.w);
        EXPECT_EQ(b["height"], s.h);
    }
    const auto& siraj = *EffectAtlas::load("siraj-fire")->sprite->source;
    // The key here is "attackFrame", while the djinn's elements use "attackFrames"; the two are
    // not interchangeable. Counted from 1, step 13 of "fire-trap" is frame 22, the first one after
    // three rounds of 18 to 21.
    EXPECT_EQ(siraj["attackFrame"]["fire-trap"]["13"], 0);
    // The offset moves from -52 to -58 at the fourth step and returns the same way, so the last
    // step ends where the first began.
    const double ys[] = {-52, -54, -56, -58, -56, -54, -52};
    // The data's keys are strings counted from 1 and the array counts from 0, hence the step - 1:
    // step 4 reads ys[3], which is -58. The table goes by "idle", which is not the name of a
    // sequence in this atlas.
    for (int step = 1; step <= 7; ++step) {
        const auto& p = siraj["position"]["idle"][std::to_string(step)];
        EXPECT_EQ(p["x"], -18);
        EXPECT_EQ(p["y"], ys[step - 1]);
        EXPECT_EQ(p["rotation"], 0);
    }
    // The table ends at step 7; an eighth entry would be one the loop above does not look at.
    EXPECT_FALSE(siraj["position"]["idle"].contains("8"));
}

// Covers two sheets that carry a placement for each sequence, loaded as PlacedSheet, and the
// quicksand, which is loaded as a plain sprite and has its sequence checked alone.
TEST(BestiaryData, TheGreatSandmansBottomTheToadsEffectAndTheQuicksandHoldTheirTables) {
    using Script::Game::Creatures::Enemies::PlacedSheet;
    auto bottom = PlacedSheet::load("Image.Enemy.great-sandman.bottom", "great-sandman");
    ASSERT_TRUE(bottom);
    EXPECT_EQ(bottom->descriptor->getSheet().frames.size(), 23u);
    // The three ranges share out the whole sheet: the swing takes 1 to 11, idle 12 to 17 and the
    // run 18 to 23, which makes the 23 frames. "hit" reuses the idle frames, and "attack-event"
    // the swing.
    std::vector<int> idle = {12, 13, 14, 15, 16, 17}, run = {18, 19, 20, 21, 22, 23}, swing;
    for (int f = 1; f <= 11; ++f) swing.push_back(f);
    expectSequences(*bottom->descriptor,
                    {{"idle", idle, 600, false}, {"walk", run, 600, false}, {"attack", swing, 1100, true},
                     {"attack-event", swing, 1100, true}, {"hit", idle, 500, true}},
                    "great-sandman bottom");
    struct Place {
        const char* sequence;
        double x, y;
    };
    // Each sequence is asked for its place at step 4, a step that all five have, the shortest
    // being six entries long.
    for (auto p : {Place{"idle", -10, 8}, Place{"walk", -10, 8}, Place{"attack", -30, 0}, Place{"attack-event", -30, 0},
                   Place{"hit", -20, 0}}) {
        auto at = bottom->getPosition(p.sequence, 4);
        ASSERT_TRUE(at) << p.sequence;
        EXPECT_DOUBLE_EQ(at->x, p.x);
        EXPECT_DOUBLE_EQ(at->y, p.y);
        EXPECT_DOUBLE_EQ(at->rotation, 0);
    }
    EXPECT_FALSE(bottom->getPosition("die")) << "the bottom hides while the sandman dies";
    auto toad = PlacedSheet::load("Image.Enemy.toad.effect", "toad");
    ASSERT_TRUE(toad);
    EXPECT_EQ(toad->descriptor->getSheet().frames.size(), 8u);
    EXPECT_DOUBLE_EQ(toad->descriptor->getSheet().sheetContentWidth, 128);
    ASSERT_EQ(toad->descriptor->getSequenceData().size(), 2u);
    EXPECT_EQ(toad->descriptor->getSequence("die")->frames.size(), 6u);
    EXPECT_EQ(toad->descriptor->getSequence("idle")->frames.size(), 4u);
    EXPECT_DOUBLE_EQ(toad->descriptor->getSequence("idle")->time, 500);
    // The half must survive the loading: a reader that cut offsets to whole numbers would fail
    // here.
    EXPECT_DOUBLE_EQ(toad->getPosition("idle", 3)->x, -18.5);
    // Asked without a step, so this also covers the default the call falls back on.
    EXPECT_DOUBLE_EQ(toad->getPosition("die")->y, -31);
    EXPECT_FALSE(toad->getPosition("walk"));
    auto sand = SpriteDescriptor::load("Image.Enemy.great-sandman.quicksand-sprite");
    ASSERT_TRUE(sand && !sand->missing);
    EXPECT_EQ(sand->getSheet().frames.size(), 12u);
    // Frame names are padded with zeros and their indices count from 1, so "0012" is the twelfth
    // and last frame, not index 11.
    EXPECT_EQ(sand->getFrameIndex("0012"), 12);
    std::vector<int> all;
    for (int f = 1; f <= 12; ++f) all.push_back(f);
    expectSequences(*sand, {{"quicksand", all, 1000, false}}, "quicksand");
}

// Checks each projectile's sheet, then walks its sequences beside the expected flights, with the
// strike box and the striking flag of each.
TEST(BestiaryData, EveryProjectileHasItsSequencesBoxesAndHittingSequences) {
    // One expected sequence of a projectile. The entries are play positions, not pictures:
    // "soldier-arrow" has three entries on a sheet of one frame.
    struct Flight {
        std::string sequence;
        size_t entries;
        double time;
        bool once;
        Script::Game::Creatures::Box box;
        // Whether isHitSequence must accept this sequence. It is not the same as being an impact:
        // the "hit" sequences of "soul-attack" and "voodoo" are false here, while their flying
        // sequences are true.
        bool hits;
    };
    struct Row {
        std::string name;
        double width, height;
        size_t frames;
        std::vector<Flight> flights;
    };
    // Shared by two rows. The all-zero boxes are real expectations: the entry must be in the data
    // even where it has no size.
    const std::vector<Flight> ayn = {{"ayn-arrow", 1, 125, false, {0, 0, 0, 0}, false},
                                     {"ayn-arrow-hit", 3, 250, true, {0, 0, 0, 0}, false},
                                     {"ayn-arrow-idle", 4, 333, false, {-30, -10, 80, 20}, false},
                                     {"ayn-arrow-spirit", 2, 167, false, {-25, -10, 50, 20}, true}};
    // A copy that can be changed, which leaves the const original as it is for the "ayn-arrow"
    // row.
    auto bleed = ayn;
    // Index 3 is "ayn-arrow-spirit", the one sequence whose box differs between the two
    // projectiles. Reordering the list above would move this change to another sequence.
    bleed[3].box = {0, -50, 80, 100};
    const std::vector<Row> rows = {
        {"arrow", 34, 8, 1, {{"arrow", 1, 125, false, {-100, -3, 200, 6}, true}}},
        {"axe", 128, 128, 3, {{"axe", 3, 250, false, {-10, -10, 20, 20}, true}}},
        {"ayn-arrow", 1024, 512, 9, ayn},
        {"bleed-projectile", 512, 256, 9, bleed},
        {"mayor-egg", 28, 16, 2, {{"mayor-egg", 2, 250, false, {-8, -8, 16, 16}, true}}},
        {"soldier-arrow", 64, 16, 1, {{"soldier-arrow", 3, 125, false, {-11, -3, 22, 6}, true}}},
        {"soul-attack", 256, 512, 4,
         {{"soul-attack", 1, 125, false, {-25, -20, 50, 40}, true}, {"hit", 5, 416, true, {-25, -20, 50, 40}, false}}},
        {"stone", 12, 12, 1, {{"stone", 1, 125, false, {-8, -8, 16, 16}, true}}},
        {"voodoo", 256, 256, 13,
         {{"spawn", 11, 650, true, {-20, -10, 40, 20}, false}, {"voodoo", 2, 100, false, {-20, -10, 40, 20}, true},
          {"hit", 3, 150, true, {-20, -10, 40, 20}, false}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        auto p = ProjectileDescriptor::load(r.name);
        ASSERT_TRUE(p && p->sprite && !p->sprite->missing);
        EXPECT_EQ(p->sprite->getSheet().frames.size(), r.frames);
        EXPECT_DOUBLE_EQ(p->sprite->getSheet().sheetContentWidth, r.width);
        EXPECT_DOUBLE_EQ(p->sprite->getSheet().sheetContentHeight, r.height);
        const auto& seqs = p->sprite->getSequenceData();
        // The sequences and the flights are read with one index below, so their counts must agree
        // first.
        ASSERT_EQ(seqs.size(), r.flights.size());
        for (size_t i = 0; i < seqs.size(); ++i) {
            const auto& f = r.flights[i];
            SCOPED_TRACE(f.sequence);
            EXPECT_EQ(seqs[i].name, f.sequence);
            EXPECT_EQ(seqs[i].frames.size(), f.entries);
            EXPECT_DOUBLE_EQ(seqs[i].time, f.time);
            EXPECT_EQ(seqs[i].loopCount, f.once ? 1 : 0);
            // Looked up before at(), which would throw on a missing name and end the test without
            // saying which checks failed.
            ASSERT_TRUE(p->attackBoundaries.count(f.sequence));
            const auto& b = p->attackBoundaries.at(f.sequence);
            EXPECT_DOUBLE_EQ(b.x, f.box.x);
            EXPECT_DOUBLE_EQ(b.y, f.box.y);
            EXPECT_DOUBLE_EQ(b.width, f.box.width);
            EXPECT_DOUBLE_EQ(b.height, f.box.height);
            EXPECT_EQ(p->isHitSequence(f.sequence), f.hits);
        }
        // Only the soul bolt and the doll play an impact.
        EXPECT_EQ(p->hasHitSequence(), r.name == "soul-attack" || r.name == "voodoo");
    }
}

// Every sequence a boss plays, in the sheet it plays it from; and the golem's
// rage descriptor places every sequence of the joined rage sprite, the second
// sheet's too, since it serves as the golem's descriptor while it rages.
TEST(BestiaryData, EveryBossSheetHoldsTheSequencesItsBossPlays) {
    using Script::Game::Creatures::CreatureDescriptor;
    // The sequences listed here are a minimum: they are looked up by name, so their order is free
    // and a sheet may hold others as well. This is looser than expectSequences, which wants the
    // full list.
    struct Sheet {
        std::string module;
        std::vector<std::string> sequences;
    };
    // The golem's rage is split over two sheets: "hit-rage" and "hit-rage2" are in the first,
    // "hit-rage3" to "hit-rage5" and "attack-rage" in the second. A sequence moved from one to the
    // other fails here even if its frames are unchanged.
    const std::vector<Sheet> sheets = {
        {"Image.Enemy.golem.sprite", {"idle", "walk", "attack", "die"}},
        {"Image.Enemy.golem.rage", {"hit-rage", "hit-rage2", "idle", "walk", "die"}},
        {"Image.Enemy.golem.rage2", {"hit-rage3", "hit-rage4", "hit-rage5", "attack-rage"}},
        {"Image.Enemy.golem.effect",
         {"destroyed-hand", "smoke", "smoke-hold", "smoke-end", "front-rage", "back-rage", "front-rage-end",
          "back-rage-end", "attack-trail", "attack-rage", "first-strike", "last-strike", "transition-strike",
          "handbroke"}},
        {"Image.Enemy.great-sandman.sprite",
         {"idle", "walk", "attack", "die", "pre-hide", "hide", "hide-chase", "trap", "pre-show", "show", "show-event",
          "attack-event"}},
        {"Image.Enemy.circus.sprite",
         {"idle", "walk", "attack", "attack-1", "attack-2", "hit", "die", "event-whip", "event-whip-2"}},
        {"Image.Enemy.circus.djinn", {"idle", "attack1", "attack2"}},
    };
    for (const auto& sheet : sheets) {
        SCOPED_TRACE(sheet.module);
        auto d = SpriteDescriptor::load(sheet.module);
        ASSERT_TRUE(d && !d->missing && !d->refused);
        for (const auto& seq : sheet.sequences) {
            // A missing sequence comes back as a null pointer, so it is tested before its frames
            // are read.
            const auto* rec = d->getSequence(seq);
            ASSERT_TRUE(rec) << seq;
            for (int f : rec->frames) EXPECT_LE(static_cast<size_t>(f), d->getSheet().frames.size()) << seq;
        }
    }
    // A lower bound on a sequence's length: more entries are fine, fewer would cut off a step that
    // is counted on. "attack-rage" needs 14 because its strike is expected at 14 below.
    struct Least {
        const char* module;
        const char* sequence;
        size_t frames;
    };
    // The frames the golem's moves hang on.
    for (auto l : {Least{"Image.Enemy.golem.sprite", "attack", 8}, Least{"Image.Enemy.golem.rage", "hit-rage", 2},
                   Least{"Image.Enemy.golem.rage2", "hit-rage3", 6}, Least{"Image.Enemy.golem.rage2", "attack-rage", 14}})
        EXPECT_GE(SpriteDescriptor::load(l.module)->getSequence(l.sequence)->frames.size(), l.frames) << l.sequence;
    EXPECT_EQ(SpriteDescriptor::load("Image.Enemy.golem.effect")->getSequence("smoke-hold")->loopCount, 0)
        << "the smoke holds until it is released";
    auto rage = CreatureDescriptor::load("Image.Enemy.golem.rage");
    // The nine names are the five of the first rage sheet and the four of the second, all asked of
    // the one descriptor loaded from the first.
    for (const char* seq : {"hit-rage", "hit-rage2", "hit-rage3", "hit-rage4", "hit-rage5", "idle", "walk", "attack-rage", "die"}) {
        // Both offsets are required; a sequence with just one of them fails.
        EXPECT_TRUE(rage->relativeX.count(seq) && rage->relativeY.count(seq)) << seq;
    }
    EXPECT_TRUE(rage->isAttackFrame("attack-rage", 14)) << "the raging smash strikes at its crack";
    // The strike step also needs a box of its own, or the attack frame checked above would have
    // nothing to strike with.
    EXPECT_TRUE(rage->attackBoundaryFor("attack-rage", 14));
    ASSERT_TRUE(rage->hitBoundary);
    // The name has to be one the sandman's sheet can play; "pre-hide" is among the sequences
    // required of that sheet above.
    EXPECT_EQ(CreatureDescriptor::load("Image.Enemy.great-sandman.sprite")->retaliateAttack, "pre-hide")
        << "its retaliation is what sinks it";
    auto djinn = Script::Game::Creatures::Enemies::PlacedSheet::load("Image.Enemy.circus.djinn", "circus");
    ASSERT_TRUE(djinn);
    for (int f = 1; f <= 9; ++f) EXPECT_TRUE(djinn->getPosition("idle", f)) << "the djinn's place at the boss's frame " << f;
}

} // namespace
