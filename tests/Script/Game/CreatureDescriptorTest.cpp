/*
 * Checks how a creature's descriptor is read from JSON and answers questions about sequences,
 * boxes and frames. Small inline descriptors cover the fallbacks and the mending of bad entries,
 * and the shipped ones are loaded by module name to see that they hold what the game asks for.
 * Entry numbers count from 1, while the frames handed to the platform count from 0.
 */
#include <gtest/gtest.h>

#include "platform/DataModules.h"
#include "platform/Log.h"
#include "Script/Game/Creatures/CreatureDescriptor.h"

using namespace Script::Game::Creatures;
using nlohmann::ordered_json;

TEST(CreatureDescriptor, AttackBoxesFallBackFromEntryToSequence) {
    auto d = CreatureDescriptor::fromJson("t", ordered_json::parse(R"({
      "attackBoundaries": {"attack-14": {"x": 1, "y": 0, "width": 10, "height": 10},
                           "attack-1": {"x": 2, "y": 0, "width": 10, "height": 10}},
      "attackFrame": {"attack": {"7": 0}},
      "moveFrame": {}
    })"));
    // The key is the sequence name followed by the entry number: "attack-1" and 4 make
    // "attack-14". Entry 9 has no key of its own and falls back to "attack-1".
    EXPECT_EQ(d->attackBoundaryFor("attack-1", 4)->x, 1);
    EXPECT_EQ(d->attackBoundaryFor("attack-1", 9)->x, 2);
    EXPECT_FALSE(d->attackBoundaryFor("walk", 1));
    ASSERT_TRUE(d->isAttackFrame("attack", 7));
    // The value 0 is a real answer, so callers must test whether a value is present and not
    // whether it is zero.
    EXPECT_EQ(*d->isAttackFrame("attack", 7), 0);
    EXPECT_FALSE(d->isAttackFrame("attack", 6));
    EXPECT_TRUE(d->isMoveFrame(3)); // empty: every frame moves
    EXPECT_EQ(d->offsetX("anything"), 0);
}

TEST(CreatureDescriptor, BoxesMirrorWithTheFacing) {
    Box hit{-42, -46, 84, 56}, reach{10, -40, 80, 50};
    // The first box runs from -42 to 42 and is its own mirror image. The second lies all on one
    // side, so mirroring moves it.
    EXPECT_EQ(hit.forHeading(false).x, -42);
    Box m = reach.forHeading(false);
    // The box from 10 to 90 becomes -90 to -10: the new x is -(10 + 80), with the width unchanged.
    EXPECT_EQ(m.x, -90);
    EXPECT_EQ(m.x + m.width, -10);
    EXPECT_EQ(reach.forHeading(true).x, 10);
    EXPECT_TRUE(Box{}.isEmpty());
}

TEST(CreatureDescriptor, BadEntriesAreLoggedAndMended) {
    auto d = CreatureDescriptor::fromJson("bad", ordered_json::parse(R"({
      "sheet": {"frames": [{"x": 0, "y": 0, "width": 10, "height": 10}, {"x": 10, "y": 0, "width": 10, "height": 10}]},
      "sequenceData": [{"frames": [1]}, {"name": "walk", "frames": [1, 9, 2], "time": 300}, {"name": "empty", "frames": []}],
      "attackFrame": {"walk": {"two": 0, "2": 1}}
    })"));
    ASSERT_EQ(d->getSequenceData().size(), 2u); // the nameless one is skipped
    auto seqs = d->platformSequences();
    // Out of range: the entry stays (entry numbers keep their meaning) and shows the last frame.
    ASSERT_EQ(seqs[0].frames.size(), 3u);
    // Entry 2 names frame 9 of a sheet with two frames. It gets the last one, which is index 1
    // counted from 0.
    EXPECT_EQ(seqs[0].frames[1], 1);
    // A sequence with no frames is given one, so it can still be shown.
    EXPECT_EQ(seqs[1].frames.size(), 1u);
    // The key "two" is not a number and is passed over without losing the "2" beside it.
    EXPECT_TRUE(d->isAttackFrame("walk", 2));
    bool logged = false;
    for (auto& l : platform::log().lines()) logged = logged || l.message.find("names frame 9") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(CreatureDescriptor, ShippedDescriptorsHoldTheNamedSequences) {
    for (const char* kind : {"scorpion", "archer"}) {
        std::string module = std::string("Image.Enemy.") + kind + ".sprite";
        // Looked up before loading, so an absent data module fails here under its own name.
        ASSERT_TRUE(platform::data().get(module)) << module;
        auto d = CreatureDescriptor::load(module);
        EXPECT_FALSE(d->missing);
        for (const char* s : {"idle", "walk", "hit", "die"}) EXPECT_TRUE(d->hasSequence(s)) << kind << " " << s;
        ASSERT_TRUE(d->hitBoundary);
        // Each attack frame needs a box, either its own or its sequence's, or there would be no
        // area to check for a hit.
        for (auto& [seq, frames] : d->attackFrame)
            for (auto& [f, v] : frames) EXPECT_TRUE(d->attackBoundaryFor(seq, f)) << kind << " " << seq << f;
    }
    auto archer = CreatureDescriptor::load("Image.Enemy.archer.sprite");
    EXPECT_EQ(archer->throwFramesOf("soldier-arrow"), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(archer->getSequence("double-arrow")->frames.size(), 20u);
    EXPECT_EQ(archer->isThrowFrame("double-arrow", 15)->point.x, 20);
}

// One platform sheet per descriptor is shared by every sprite of the kind; a
// sheet without frames gets one per stand-in size, as its frames are that size.
TEST(CreatureDescriptor, PlatformSheetsAreSharedPerStandInSize) {
    auto framed = CreatureDescriptor::fromJson("framed", ordered_json::parse(R"({
      "sheet": {"frames": [{"x": 0, "y": 0, "width": 10, "height": 12}]},
      "sequenceData": [{"name": "idle", "frames": [1]}]})"));
    auto bare = CreatureDescriptor::fromJson("bare", ordered_json::parse(R"({
      "sequenceData": [{"name": "idle", "start": 1, "count": 2}]})"));
    auto a = framed->platformSheet(60, 90);
    // The frames come from the data, so the requested size does not matter: 30 by 30 gives the
    // very sheet made for 60 by 90.
    EXPECT_EQ(framed->platformSheet(30, 30), a);
    ASSERT_EQ(a->frames.size(), 1u);
    EXPECT_EQ(a->frames[0].height, 12);
    ASSERT_EQ(a->sequences.size(), 1u);
    // Without frames in the data the size is part of what identifies a sheet. The same size
    // returns the same sheet, another size a new one.
    auto small = bare->platformSheet(30, 40), large = bare->platformSheet(60, 80);
    EXPECT_EQ(bare->platformSheet(30, 40), small);
    EXPECT_NE(small, large);
    ASSERT_EQ(large->frames.size(), 2u);
    EXPECT_EQ(small->frames[1].width, 30);
    EXPECT_EQ(large->frames[1].width, 60);
}
