// A scene pose, a state the kind's own sheet lacks and its sheet of poses has: the
// NPC plays its idle (the idle's rhythm, end and reports, so a scene waits on it as
// on the idle) and is drawn in the pose.
#include <tuple>

#include "NPCFixture.h"

namespace npctest {
namespace {

using Seen = std::vector<std::tuple<std::string, std::string, int>>;

class ScenePoseTest : public SceneNPCTest {
protected:
    static void start(NPC* n, const std::string& state) {
        n->setState(state);
        n->sprite->play();
    }
    static void record(NPC* n, Seen& into) {
        auto creatures = n->sprite->onSprite;
        n->sprite->onSprite = [&into, creatures](const platform::SpriteEvent& e) {
            into.emplace_back(e.sequence, e.phase, e.frame);
            creatures(e);
        };
    }
};

TEST_F(ScenePoseTest, APoseIsTheIdleDrawnInThePoseWithTheIdlesClockAndReports) {
    NPC* posed = add("jafar", {{"alias", "Jafar"}});
    NPC* plain = add("jafar", {{"alias", "Jafar"}, {"x", 500}});
    ASSERT_TRUE(posed && plain && posed->sprite && plain->sprite);
    ASSERT_TRUE(posed->isScenePose("shock-hold"));
    EXPECT_FALSE(posed->isScenePose("idle"));
    Seen seenPosed, seenPlain;
    record(posed, seenPosed);
    record(plain, seenPlain);
    start(posed, "shock-hold");
    start(plain, "idle");
    EXPECT_EQ(posed->getState(), "idle");
    EXPECT_EQ(posed->sprite->path, "Image/NPC/jafar/poses.png");
    EXPECT_EQ(plain->sprite->path, "Image/NPC/jafar/sprite.png");
    EXPECT_EQ(posed->sprite->x, plain->sprite->x);
    EXPECT_EQ(posed->sprite->y, plain->sprite->y);
    playMs(2000);
    EXPECT_FALSE(seenPlain.empty());
    EXPECT_EQ(seenPosed, seenPlain);
    EXPECT_EQ(posed->sprite->path, "Image/NPC/jafar/poses.png") << "every entry of the idle shows the pose";
    EXPECT_EQ(warningsAbout("shock-hold"), 0u);

    // A state of its own sheet shows its own frames again.
    start(posed, "walk");
    EXPECT_EQ(posed->getState(), "walk");
    EXPECT_EQ(posed->sprite->path, "Image/NPC/jafar/sprite.png");
    // A state on neither sheet is the idle drawn as itself, said once.
    start(posed, "no-such-pose");
    EXPECT_EQ(posed->getState(), "idle");
    EXPECT_EQ(posed->sprite->path, "Image/NPC/jafar/sprite.png");
    EXPECT_EQ(warningsAbout("no-such-pose"), 1u);
}

// A kind whose alias names its pose takes a scene pose as it takes one of its own sheet.
TEST_F(ScenePoseTest, AnAliasThatNamesAScenePoseTakesItAndKeepsTheIdlesClock) {
    NPC* posed = add("rebel-army", {{"alias", "corpse-6"}});
    NPC* own = add("rebel-army", {{"alias", "corpse-2"}});
    ASSERT_TRUE(posed && own && posed->shadow && own->shadow);
    playMs(300);
    EXPECT_EQ(posed->getState(), "idle");
    EXPECT_EQ(posed->sprite->path, "Image/NPC/rebel-army/poses.png");
    EXPECT_EQ(posed->shadow->alpha, 0) << "the fallen lie without a shadow";
    EXPECT_EQ(own->getState(), "corpse-2");
    EXPECT_EQ(own->shadow->alpha, 0);
    EXPECT_EQ(warningsAbout("corpse-6"), 0u);
}

} // namespace
} // namespace npctest
