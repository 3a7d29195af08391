// The effect atlases of rewards, recovery and townspeople as their callers
// play them: each sequence's frames in order, one pass's time, whether it
// repeats, the delay that hides it (or none, so its owner removes it), and the
// quest mark that never mirrors.
#include <gtest/gtest.h>

#include "EffectAtlasExpect.h"
#include "platform/DataModules.h"
#include "platform/Log.h"

namespace {

using data_tests::EffectSequenceCase;
using Script::Game::Creatures::Component::EffectAtlas;
using data_tests::frameRange;

TEST(RewardAndNPCEffectAtlas, EachSequencePlaysItsFramesAndHidesByItsDelayOrStays) {
    std::vector<int> zelen = frameRange(1, 5);
    for (int pass = 0; pass < 2; ++pass) zelen.insert(zelen.end(), {1, 2, 3, 4, 5});
    for (int f = 6; f <= 9; ++f) zelen.push_back(f);
    const EffectSequenceCase cases[] = {
        {"get-soul", "get-soul", frameRange(1, 5), 416, 1, 416, 5},
        {"get-soul", "get-soul-slow", frameRange(1, 5), 600, 1, 600, 5},
        {"gold", "gold", frameRange(1, 5), 625, 1, 625, 5},
        {"ruby", "ruby", frameRange(1, 5), 625, 1, 625, 5},
        {"heal-hp", "heal-hp", frameRange(1, 9), 630, 1, 630, 9},
        {"heal-hp", "heal-hp-zelen", zelen, 945, 1, 945, 9},
        {"heal-sp", "heal-sp", frameRange(1, 9), 630, 1, 630, 9},
        {"purple-potion", "purple-potion", frameRange(1, 9), 630, 1, 630, 9},
        {"level-up", "level-up", frameRange(1, 10), 1000, std::nullopt, 1000, 10},
        {"revive", "revive", frameRange(1, 13), 930, 1, std::nullopt, 14},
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
        data_tests::expectEffectSequence(c);
        EXPECT_EQ(EffectAtlas::load(c.effect)->notFlipped, std::string(c.effect) == "quest/npcmark") << c.effect;
    }
    EXPECT_FALSE(EffectAtlas::load("quest/npcmark")->getDelay("anything"));
    for (const auto& l : platform::log().lines()) EXPECT_LT(l.level, platform::LogLevel::Warning) << l.message;
}

} // namespace
