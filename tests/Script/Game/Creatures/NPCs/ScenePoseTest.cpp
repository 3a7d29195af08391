// A scene pose, a state the kind's own sheet lacks and its sheet of poses has: it plays
// as its own sequence, its frames on its own clock, once or looping as its sheet says, and
// a scene waiting on it goes on when its own frames end.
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

TEST_F(ScenePoseTest, AOncePoseEndsOnItsOwnLastFrameWhereTheSceneWaitingOnItGoesOn) {
    NPC* jafar = add("jafar", {{"alias", "Jafar"}});
    ASSERT_TRUE(jafar && jafar->sprite);
    ASSERT_TRUE(jafar->isScenePose("shock"));
    EXPECT_FALSE(jafar->isScenePose("idle"));
    Seen seen;
    record(jafar, seen);
    start(jafar, "shock");
    // What a scene's "plays it once" leaves: halt on the last frame, then go on.
    const double from = platform::frameClock().nowMs();
    double goneOnAt = -1;
    jafar->nextState = Script::Game::NextState{"shock", std::nullopt, true, [&] { goneOnAt = platform::frameClock().nowMs() - from; }};
    EXPECT_EQ(jafar->getState(), "shock");
    EXPECT_EQ(jafar->sprite->path, "Image/NPC/jafar/poses.png");
    playMs(2000);
    const Seen once{{"shock", "began", 1}, {"shock", "next", 2}, {"shock", "next", 3}, {"shock", "next", 4}, {"shock", "ended", 5}};
    EXPECT_EQ(seen, once) << "its own five frames, once, and no idle's beat after them";
    // Five frames in 600 ms: the last shows at 480 ms, where the scene goes on.
    EXPECT_NEAR(goneOnAt, 480, 1000.0 / 60);
    EXPECT_FALSE(jafar->sprite->isPlaying());
    const auto* shock = jafar->sprite->current();
    ASSERT_NE(shock, nullptr);
    EXPECT_EQ(jafar->sprite->frameIndex(), static_cast<int>(shock->frames.size()));
    EXPECT_EQ(warningsAbout("shock"), 0u);
}

// A looping pose keeps its own rhythm; a state of the kind's own sheet plays as it always did.
TEST_F(ScenePoseTest, ALoopingPoseKeepsItsOwnRhythmAndAStateOfItsOwnSheetIsUnchanged) {
    NPC* posed = add("jafar", {{"alias", "Jafar"}});
    NPC* plain = add("jafar", {{"alias", "Jafar"}, {"x", 500}});
    ASSERT_TRUE(posed && plain && posed->sprite && plain->sprite);
    std::vector<double> loops;
    const double from = platform::frameClock().nowMs();
    auto creatures = posed->sprite->onSprite;
    posed->sprite->onSprite = [&, creatures](const platform::SpriteEvent& e) {
        if (e.phase == "loop") loops.push_back(platform::frameClock().nowMs() - from);
        EXPECT_EQ(e.sequence, "sit-loop");
        creatures(e);
    };
    start(posed, "sit-loop");
    const auto* sit = posed->sprite->current();
    ASSERT_TRUE(sit && sit->name == "sit-loop" && sit->loopCount == 0);
    playMs(3 * sit->time + 50);
    ASSERT_EQ(loops.size(), 3u) << "a pass each " << sit->time << " ms, for as long as the scene holds it";
    for (size_t k = 0; k < loops.size(); ++k) EXPECT_NEAR(loops[k], (k + 1) * sit->time, 1000.0 / 60) << k;
    EXPECT_TRUE(posed->sprite->isPlaying());
    EXPECT_EQ(posed->getState(), "sit-loop");

    // A state of its own sheet: its own frames, picture and reports, as on a creature never posed.
    posed->sprite->onSprite = creatures;
    Seen seenPosed, seenPlain;
    record(posed, seenPosed);
    record(plain, seenPlain);
    start(posed, "walk");
    start(plain, "walk");
    EXPECT_EQ(posed->getState(), "walk");
    EXPECT_EQ(posed->sprite->path, "Image/NPC/jafar/sprite.png");
    EXPECT_EQ(posed->sprite->x, plain->sprite->x);
    EXPECT_EQ(posed->sprite->y, plain->sprite->y);
    playMs(2000);
    EXPECT_FALSE(seenPlain.empty());
    EXPECT_EQ(seenPosed, seenPlain);
    // A state on neither sheet is the idle, said once.
    start(posed, "no-such-pose");
    EXPECT_EQ(posed->getState(), "idle");
    EXPECT_EQ(posed->sprite->path, "Image/NPC/jafar/sprite.png");
    EXPECT_EQ(warningsAbout("no-such-pose"), 1u);
}

// A kind whose alias names its pose takes a scene pose as it takes one of its own sheet.
TEST_F(ScenePoseTest, AnAliasThatNamesAScenePoseTakesIt) {
    NPC* posed = add("rebel-army", {{"alias", "corpse-6"}});
    NPC* own = add("rebel-army", {{"alias", "corpse-2"}});
    ASSERT_TRUE(posed && own && posed->shadow && own->shadow);
    playMs(300);
    EXPECT_EQ(posed->getState(), "corpse-6");
    EXPECT_EQ(posed->sprite->path, "Image/NPC/rebel-army/poses.png");
    EXPECT_EQ(posed->shadow->alpha, 0) << "the fallen lie without a shadow";
    EXPECT_EQ(own->getState(), "corpse-2");
    EXPECT_EQ(own->shadow->alpha, 0);
    EXPECT_EQ(warningsAbout("corpse-6"), 0u);
}

// Balir is built from the townsmen's parts, which cannot swagger or walk: his own sheet of
// poses draws those in place of his parts, on his feet, on their own clock; any other state
// brings the parts back. A townsman of the same parts has no poses of Balir's.
TEST_F(ScenePoseTest, APersonBuiltFromPartsIsDrawnInHisPoseInPlaceOfHisPartsAndThenInHisPartsAgain) {
    auto* balir = dynamic_cast<Script::Game::Creatures::NPCParted*>(add("balir", {{"alias", "Balir"}}));
    ASSERT_TRUE(balir && balir->sprite && balir->parts);
    for (const char* pose : {"swag", "idle-downleft", "idle-upleft", "rise-start", "rise-loop", "walk"})
        EXPECT_TRUE(balir->isScenePose(pose)) << pose;
    EXPECT_FALSE(balir->sprite->isVisible);
    EXPECT_TRUE(balir->parts->isVisible);
    Seen seenPosed;
    record(balir, seenPosed);
    start(balir, "swag");
    EXPECT_EQ(balir->getState(), "swag");
    EXPECT_TRUE(balir->sprite->isVisible);
    EXPECT_EQ(balir->sprite->alpha, 1);
    EXPECT_FALSE(balir->parts->isVisible);
    EXPECT_EQ(balir->sprite->path, "Image/NPC/balir/poses.png");
    EXPECT_EQ(balir->sprite->y, -40) << "standing on his feet, as his poses are drawn";
    EXPECT_EQ(balir->probe()["pose"], "swag");
    playMs(1000);
    ASSERT_FALSE(seenPosed.empty());
    for (const auto& [sequence, phase, entry] : seenPosed) EXPECT_EQ(sequence, "swag") << phase << " " << entry;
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
