// A scene pose, a state the kind's own sheet lacks and its sheet of poses has: the
// NPC plays its idle (the idle's rhythm, end and reports, so a scene waits on it as
// on the idle) and is drawn in the pose.
#include <tuple>

#include "NPCFixture.h"
#include "Script/Game/Creatures/NPCParted.h"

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

// Balir is built from the townsmen's parts, which cannot swagger or walk: his own sheet of
// poses draws those in place of his parts, on his feet, in the idle's clock; any other state
// brings the parts back. A townsman of the same parts has no poses of Balir's.
TEST_F(ScenePoseTest, APersonBuiltFromPartsIsDrawnInHisPoseInPlaceOfHisPartsAndThenInHisPartsAgain) {
    auto* balir = dynamic_cast<Script::Game::Creatures::NPCParted*>(add("balir", {{"alias", "Balir"}}));
    auto* still = dynamic_cast<Script::Game::Creatures::NPCParted*>(add("balir", {{"alias", "Balir"}, {"x", 500}}));
    ASSERT_TRUE(balir && still && balir->sprite && balir->parts);
    for (const char* pose : {"swag", "idle-downleft", "idle-upleft", "rise-start", "rise-loop", "walk"})
        EXPECT_TRUE(balir->isScenePose(pose)) << pose;
    EXPECT_FALSE(balir->sprite->isVisible);
    EXPECT_TRUE(balir->parts->isVisible);
    Seen seenPosed, seenStill;
    record(balir, seenPosed);
    record(still, seenStill);
    start(balir, "swag");
    start(still, "idle");
    EXPECT_EQ(balir->getState(), "idle");
    EXPECT_TRUE(balir->sprite->isVisible);
    EXPECT_EQ(balir->sprite->alpha, 1);
    EXPECT_FALSE(balir->parts->isVisible);
    EXPECT_EQ(balir->sprite->path, "Image/NPC/balir/poses.png");
    EXPECT_EQ(balir->sprite->y, -40) << "standing on his feet, as his poses are drawn";
    EXPECT_EQ(balir->probe()["pose"], "swag");
    playMs(1000);
    EXPECT_FALSE(seenStill.empty());
    EXPECT_EQ(seenPosed, seenStill) << "the pose keeps the idle's clock: no scene waits longer";
    EXPECT_EQ(warningsAbout("swag"), 0u);

    start(balir, "idle");
    EXPECT_FALSE(balir->sprite->isVisible);
    EXPECT_EQ(balir->sprite->alpha, 0);
    EXPECT_TRUE(balir->parts->isVisible);
    EXPECT_EQ(balir->probe()["pose"], "");

    NPC* townsman = add("man-1", {{"alias", "Townsman"}});
    ASSERT_TRUE(townsman);
    EXPECT_FALSE(townsman->isScenePose("swag"));
}

} // namespace
} // namespace npctest
