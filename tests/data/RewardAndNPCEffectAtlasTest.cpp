// The effect atlases of rewards, recovery and townspeople as their callers
// play them: each sequence's frames in order, one pass's time, whether it
// repeats, the delay that hides it (or none, so its owner removes it), and the
// quest mark that never mirrors.
#include <gtest/gtest.h>

#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/SpriteDescriptor.h"
#include "platform/DataModules.h"
#include "platform/Log.h"

namespace {

using Script::Game::Creatures::Component::EffectAtlas;

std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int f = from; f <= to; ++f) v.push_back(f);
    return v;
}

TEST(RewardAndNPCEffectAtlas, EachSequencePlaysItsFramesAndHidesByItsDelayOrStays) {
    struct Case {
        const char* effect;
        const char* sequence;
        std::vector<int> frames;
        double time;
        std::optional<int> loopCount; // none: repeats
        std::optional<double> delay;  // none: its owner removes it
        int sheetFrames;
    };
    std::vector<int> zelen = range(1, 5);
    for (int pass = 0; pass < 2; ++pass) zelen.insert(zelen.end(), {1, 2, 3, 4, 5});
    for (int f = 6; f <= 9; ++f) zelen.push_back(f);
    const Case cases[] = {
        {"get-soul", "get-soul", range(1, 5), 416, 1, 416, 5},
        {"get-soul", "get-soul-slow", range(1, 5), 600, 1, 600, 5},
        {"gold", "gold", range(1, 5), 625, 1, 625, 5},
        {"ruby", "ruby", range(1, 5), 625, 1, 625, 5},
        {"heal-hp", "heal-hp", range(1, 9), 630, 1, 630, 9},
        {"heal-hp", "heal-hp-zelen", zelen, 945, 1, 945, 9},
        {"heal-sp", "heal-sp", range(1, 9), 630, 1, 630, 9},
        {"purple-potion", "purple-potion", range(1, 9), 630, 1, 630, 9},
        {"level-up", "level-up", range(1, 10), 1000, std::nullopt, 1000, 10},
        {"revive", "revive", range(1, 13), 930, 1, std::nullopt, 14},
        {"revive", "revive-shadow", {14}, 125, 1, std::nullopt, 14},
        {"cigar-smoke", "puff", {1, 2}, 250, std::nullopt, std::nullopt, 2},
        {"emoji", "angry", {1}, 1000, std::nullopt, std::nullopt, 1},
        {"kicked-effect", "kicked-effect", {1}, 200, std::nullopt, 200, 1},
        {"rock", "rock", {1}, 1000, std::nullopt, std::nullopt, 1},
        {"quest/npcmark", "quest-available", {1}, 1000, std::nullopt, std::nullopt, 2},
        {"quest/npcmark", "quest-progress", {2}, 1000, std::nullopt, std::nullopt, 2},
    };
    platform::log().clear();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.effect) + " " + c.sequence);
        auto atlas = EffectAtlas::load(c.effect);
        ASSERT_TRUE(atlas && atlas->sprite && !atlas->standIn);
        EXPECT_EQ(atlas->sprite->platformFrames(1, 1).size(), static_cast<size_t>(c.sheetFrames));
        const auto* s = atlas->sprite->getSequence(c.sequence);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->frames, c.frames);
        EXPECT_DOUBLE_EQ(s->time, c.time);
        EXPECT_EQ(s->loopCount, c.loopCount.value_or(0)) << "0 repeats until its owner changes it";
        EXPECT_EQ(atlas->getDelay(c.sequence), c.delay);
        EXPECT_EQ(atlas->notFlipped, std::string(c.effect) == "quest/npcmark");
    }
    EXPECT_FALSE(EffectAtlas::load("quest/npcmark")->getDelay("anything"));
    for (const auto& l : platform::log().lines()) EXPECT_LT(l.level, platform::LogLevel::Warning) << l.message;
}

} // namespace
