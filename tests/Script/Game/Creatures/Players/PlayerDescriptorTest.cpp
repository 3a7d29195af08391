// The per-pass trackers of the hero's sheets: every attack entry fires once
// per pass, in order, one per event, also when the sprite skips entries; a
// slash fires once per pass at the first event at or after its entry.
#include <gtest/gtest.h>

#include "Script/Game/Creatures/Players/PlayerDescriptor.h"

using Script::Game::Creatures::Players::DescriptorTrackers;
using Script::Game::Creatures::Players::PlayerDescriptor;

namespace {

std::shared_ptr<const PlayerDescriptor> sheet() {
    nlohmann::ordered_json j = {
        {"sequenceData", {{{"name", "swing"}, {"start", 1}, {"count", 12}, {"time", 400}, {"loopCount", 1}}}},
        {"attackFrame", {{"swing", {{"4", 0}, {"9", 3}}}}},
        {"attackBoundaries", {{"swing", {{"x", 0}, {"y", -40}, {"width", 50}, {"height", 40}}},
                              {"swing4", {{"x", 0}, {"y", -40}, {"width", 80}, {"height", 40}}}}},
        {"slashSequence", {{"swing", {{"frame", 5}, {"x", 10}}}}},
        {"trailPoint", {{"run-left", {{"3", {{"x", -5}, {"y", 0}}}}}}},
        {"autoTargetBoundaries", {{"left", {{"x", 0}, {"y", -60}, {"width", 100}, {"height", 80}}}}}};
    return PlayerDescriptor::fromJson("test.swing", j);
}

// The entries that fired over a run of sprite events.
std::vector<int> fired(DescriptorTrackers& t, const PlayerDescriptor& d, std::vector<int> events) {
    std::vector<int> out;
    for (int f : events)
        if (auto a = t.isAttackFrame(d, "swing", f)) out.push_back(a->second);
    return out;
}

TEST(PlayerDescriptorTrackers, AttackEntriesFireOncePerPassInOrder) {
    auto d = sheet();
    struct Case {
        const char* what;
        std::vector<int> events;
        std::vector<int> expected;
    } cases[] = {
        {"every entry shown, two passes", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2, 3, 4, 5, 9}, {4, 9, 4, 9}},
        {"a jump from 3 to 5 fires 4 at 5", {1, 3, 5, 6}, {4}},
        {"a jump past both fires one per event", {1, 3, 10, 11}, {4, 9}},
        {"a restart at entry 2 re-arms both", {1, 4, 9, 2, 4, 9}, {4, 9, 4, 9}},
        {"no more than once per pass", {1, 4, 4, 5, 9, 9, 12}, {4, 9}},
    };
    for (auto& c : cases) {
        DescriptorTrackers t;
        EXPECT_EQ(fired(t, *d, c.events), c.expected) << c.what;
    }
    DescriptorTrackers t;
    t.isAttackFrame(*d, "swing", 1);
    auto a = t.isAttackFrame(*d, "swing", 5);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->second, 4); // the box keyed by entry 4 applies
    EXPECT_EQ(d->attackBoundaryFor("swing", a->second)->width, 80);
    EXPECT_EQ(d->attackBoundaryFor("swing", 9)->width, 50); // no box of its own: the sequence's
    EXPECT_FALSE(t.isAttackFrame(*d, "walk-left", 4));
}

TEST(PlayerDescriptorTrackers, SlashFiresOncePerPassAlsoWhenSkipped) {
    auto d = sheet();
    DescriptorTrackers t;
    for (int f = 1; f <= 4; ++f) EXPECT_FALSE(t.isSlashSequence(*d, "swing", f)) << f;
    auto s = t.isSlashSequence(*d, "swing", 6); // entry 5 skipped
    ASSERT_TRUE(s);
    EXPECT_EQ(s->x, 10);
    EXPECT_FALSE(s->y);
    EXPECT_FALSE(t.isSlashSequence(*d, "swing", 7));
    EXPECT_TRUE(t.isSlashSequence(*d, "swing", 1) == std::nullopt);
    EXPECT_TRUE(t.isSlashSequence(*d, "swing", 5)); // the next pass
    EXPECT_FALSE(t.isSlashSequence(*d, "stand-left", 5));
}

TEST(PlayerDescriptorTrackers, TrailPointsAndAimingBoxesAnswerOnlyWhatTheyList) {
    auto d = sheet();
    ASSERT_TRUE(d->getTrailPoint("run-left", 3));
    EXPECT_EQ(d->getTrailPoint("run-left", 3)->x, -5);
    EXPECT_FALSE(d->getTrailPoint("run-left", 4));
    EXPECT_FALSE(d->getTrailPoint("walk-left", 3));
    EXPECT_TRUE(d->autoTargetBoundaryFor("left", false));
    EXPECT_FALSE(d->autoTargetBoundaryFor("left", true));
    EXPECT_FALSE(d->autoTargetBoundaryFor("up", false));
}

} // namespace
