#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/NameId.h"

using namespace platform;

namespace {
struct SpriteClockTest : ::testing::Test {
    std::vector<std::string> events;
    std::shared_ptr<Sprite> sprite;

    void SetUp() override {
        frameClock().setFps(30);
        frameClock().setFrame(0);
        sprite = std::make_shared<Sprite>();
        sprite->setSheet(std::vector<Frame>(50), {});
        sprite->onSprite = [this](const SpriteEvent& e) {
            events.push_back(e.phase + ":" + std::to_string(e.frame));
        };
    }
    void TearDown() override {
        sprite->pause();
        runFrames(1); // lets the clock forget it
        frameClock().setFps(60);
        frameClock().reset();
    }
    void add(const std::string& name, int count, double time, int loopCount, const std::string& dir = "forward") {
        SpriteSequence s;
        s.name = name;
        for (int i = 0; i < count; ++i) s.frames.push_back(i);
        s.time = time;
        s.loopCount = loopCount;
        s.loopDirection = dir;
        auto sequences = sprite->sequences();
        sequences.push_back(s);
        sprite->setSheet(sprite->sheetFrames(), std::move(sequences));
    }
    void runFrames(int n) {
        for (int i = 0; i < n; ++i) {
            frameClock().setFrame(frameClock().frame() + 1);
            advanceSprites(frameClock().nowMs());
        }
    }
};
} // namespace

TEST_F(SpriteClockTest, EntriesOfTwelveAndAHalfMillisecondsAreAllReportedInOrder) {
    add("attack", 8, 100, 1);
    sprite->setSequence("attack");
    sprite->play();
    runFrames(5);
    std::vector<std::string> want = {"began:1", "next:2", "next:3", "next:4", "next:5",
                                     "next:6", "next:7", "ended:8"};
    EXPECT_EQ(events, want);
    EXPECT_FALSE(sprite->isPlaying());
}

TEST_F(SpriteClockTest, OneMillisecondEntriesLoopWithoutLosingAny) {
    add("spin", 10, 10, 0);
    sprite->setSequence("spin");
    sprite->play();
    runFrames(3); // 100 ms: 100 entries after the first
    ASSERT_EQ(events.size(), 101u);
    int expected = 1;
    for (size_t i = 1; i < events.size(); ++i) {
        expected = expected % 10 + 1;
        std::string phase = expected == 1 ? "loop" : "next";
        ASSERT_EQ(events[i], phase + ":" + std::to_string(expected)) << i;
    }
}

TEST_F(SpriteClockTest, BounceGoesForwardThenBackAndEndsOnItsLastShownEntry) {
    add("idle", 3, 30, 1, "bounce");
    sprite->setSequence("idle");
    sprite->play();
    runFrames(2);
    std::vector<std::string> want = {"began:1", "next:2", "next:3", "bounce:2", "next:1", "ended:1"};
    EXPECT_EQ(events, want);
}

TEST_F(SpriteClockTest, AOneEntrySequenceThatPlaysOnceEnds) {
    add("after", 1, 1, 1);
    sprite->setSequence("after");
    sprite->play();
    runFrames(1);
    std::vector<std::string> want = {"began:1", "ended:1"};
    EXPECT_EQ(events, want);
}

TEST_F(SpriteClockTest, PauseAndPlayInOneFrameNeitherDoublesTheClockNorBeginsAgain) {
    add("walk", 4, 400, 0); // 100 ms entries
    sprite->setSequence("walk");
    sprite->play();
    for (int i = 0; i < 3; ++i) {
        sprite->pause();
        sprite->play();
    }
    runFrames(3); // 100 ms
    std::vector<std::string> want = {"began:1", "next:2"};
    EXPECT_EQ(events, want);
}

TEST_F(SpriteClockTest, AListenerThatChangesTheSequenceStopsTheOldOnesEntries) {
    add("attack", 10, 10, 1);
    add("idle", 2, 1000, 0);
    sprite->onSprite = [this](const SpriteEvent& e) {
        events.push_back(e.sequence + ":" + std::to_string(e.frame));
        if (e.sequence == "attack" && e.frame == 3) {
            sprite->setSequence("idle");
            sprite->play();
        }
    };
    sprite->setSequence("attack");
    sprite->play();
    runFrames(1);
    std::vector<std::string> want = {"attack:1", "attack:2", "attack:3", "idle:1"};
    EXPECT_EQ(events, want);
}

// An event names its sequence in the sheet the sprite plays, not in a copy (a
// crowd reports hundreds a frame). A listener that gives the sprite another
// sheet, freeing the one played, still reads the name, and the pass ends there:
// on the "began" of play() and on an entry the clock passes.
TEST_F(SpriteClockTest, AnEventNamesItsSequenceInTheSheetThoughTheSheetIsReplaced) {
    const std::string played = "a-sequence-named-longer-than-a-short-string";
    for (int swapAt : {1, 3}) {
        SCOPED_TRACE(swapAt);
        sprite->setSheet(std::vector<Frame>(50), {});
        add(played, 10, 10, 1);
        events.clear();
        sprite->onSprite = [&, swapAt](const SpriteEvent& e) {
            EXPECT_EQ(&e.sequence, &sprite->sequences().front().name);
            if (e.frame == swapAt && e.sequence == played) {
                std::vector<SpriteSequence> other(1);
                other.front().name = "another-sequence-named-longer-than-a-short-string";
                other.front().frames = {0};
                sprite->setSheet(std::vector<Frame>(1), std::move(other)); // the played sheet's only owner
            }
            events.push_back(e.sequence + ":" + std::to_string(e.frame));
        };
        sprite->setSequence(played);
        sprite->play();
        runFrames(1);
        std::vector<std::string> want;
        for (int f = 1; f <= swapAt; ++f) want.push_back(played + ":" + std::to_string(f));
        EXPECT_EQ(events, want);
        sprite->pause();
        sprite->onSprite = nullptr;
    }
}

TEST_F(SpriteClockTest, TheSpriteTakesTheSizeOfItsFrameCell) {
    Frame trimmed;
    trimmed.width = 10;
    trimmed.height = 10;
    trimmed.trimmed = true;
    trimmed.sourceWidth = 40;
    trimmed.sourceHeight = 60;
    sprite->setSheet({trimmed}, {});
    add("one", 1, 100, 0);
    sprite->setSequence("one");
    EXPECT_EQ(sprite->width(), 40);
    EXPECT_EQ(sprite->height(), 60);
}

// A sequence of a sheet joined from another picture draws from that picture on its own
// clock, and the sprite's own sequence draws from its own again.
TEST_F(SpriteClockTest, ASequenceOfAJoinedSheetDrawsFromItsOwnPictureOnItsOwnClock) {
    std::vector<Frame> cells(20);
    for (size_t i = 0; i < cells.size(); ++i) cells[i].x = static_cast<double>(i);
    SpriteSequence stand{"stand", {0, 1, 2, 3}, 400, 0, "forward", "stand.png"};
    SpriteSequence pose{"pose", {10, 11, 12}, 150, 1, "forward", "pose.png"};
    sprite->setSheet(cells, {stand, pose});
    sprite->setSequence("pose");
    sprite->play();
    EXPECT_EQ(sprite->path, "pose.png");
    EXPECT_EQ(sprite->frame.x, 10);
    std::vector<std::tuple<std::string, int, double>> seen;
    sprite->onSprite = [&](const SpriteEvent& e) { seen.emplace_back(e.phase, e.frame, sprite->frame.x); };
    runFrames(30); // a second at 30 a second
    const std::vector<std::tuple<std::string, int, double>> want{{"next", 2, 11}, {"ended", 3, 12}};
    EXPECT_EQ(seen, want) << "50 ms an entry, once, and nothing after its last";
    EXPECT_FALSE(sprite->isPlaying());
    sprite->setSequence("stand");
    EXPECT_EQ(sprite->path, "stand.png");
    EXPECT_EQ(sprite->frame.x, 0);
}

// The id a frame compares stands for the name the sprite shows, whatever
// changed it: a new sequence, one it does not have, a new sheet, an empty one.
TEST_F(SpriteClockTest, TheSequencesIdFollowsItsName) {
    add("idle", 2, 200, 0);
    add("walk", 4, 400, 0);
    auto same = [&] { EXPECT_EQ(sprite->sequenceId(), nameId(sprite->sequence())) << sprite->sequence(); };
    EXPECT_EQ(sprite->sequenceId(), names::none);
    ASSERT_TRUE(sprite->setSequence("walk"));
    EXPECT_EQ(sprite->sequenceId(), names::walk);
    EXPECT_FALSE(sprite->setSequence("fly"));
    EXPECT_EQ(sprite->sequenceId(), names::walk);
    // The index is kept: in this sheet it names another sequence.
    SpriteSequence other;
    other.name = "die";
    other.frames = {0};
    sprite->setSheet(sprite->sheetFrames(), {sprite->sequences()[0], other});
    EXPECT_EQ(sprite->sequence(), "die");
    same();
    sprite->setSheet(nullptr);
    EXPECT_EQ(sprite->sequence(), "");
    same();
}


// A sheet names its sequences when it is made, so turning a sprite to one of
// them in a frame names nothing new: the names come before any named after the
// sheet, and each sprite of the sheet compares the same id.
TEST_F(SpriteClockTest, ASheetNamesItsSequencesWhenItIsMade) {
    const std::vector<std::string> asked = {"sheet-test-first-turn", "sheet-test-second-turn", "sheet-test-third-turn"};
    std::vector<SpriteSequence> sequences;
    for (const auto& name : asked) {
        SpriteSequence s;
        s.name = name;
        s.frames = {0, 1};
        sequences.push_back(s);
    }
    auto sheet = std::make_shared<const SpriteSheet>(SpriteSheet{std::vector<Frame>(2), std::move(sequences)});
    const NameId namedAfter = nameId("sheet-test-named-after-the-sheet");
    Sprite other;
    other.setSheet(sheet);
    sprite->setSheet(sheet);
    for (const auto& name : asked) {
        ASSERT_TRUE(sprite->setSequence(name));
        ASSERT_TRUE(other.setSequence(name));
        EXPECT_LT(sprite->sequenceId(), namedAfter) << name << " was first named after the sheet was made";
        EXPECT_EQ(sprite->sequenceId(), nameId(name));
        EXPECT_EQ(other.sequenceId(), sprite->sequenceId());
    }
}

// A listener may let go of the last handle of the sprite it hears: the clock
// holds the sprite while its entries are reported, then lets it go, and the
// rest of the crowd plays on.
TEST_F(SpriteClockTest, AListenerThatLetsItsSpriteGoEndsItsPassAndTheOthersPlayOn) {
    auto held = std::make_shared<Sprite>();
    held->setSheet(std::vector<Frame>(4), {SpriteSequence{"spin", {0, 1, 2, 3}, 400, 0, "forward", ""}});
    std::weak_ptr<Sprite> watch = held;
    int heard = 0;
    held->onSprite = [&](const SpriteEvent& e) {
        if (e.phase != "next") return;
        ++heard;
        held.reset();
    };
    ASSERT_TRUE(held->setSequence("spin"));
    held->play();
    add("walk", 4, 400, 0);
    ASSERT_TRUE(sprite->setSequence("walk"));
    sprite->play();
    runFrames(10);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(sprite->frameIndex(), 4) << "the other sprite's entries at 100 ms each, 333 ms in";
}
