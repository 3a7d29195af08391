// One sequence of an effect atlas as its caller plays it: its frames in order,
// one pass's time, whether it repeats, the delay that hides it (or none, so its
// owner removes it), and how many frames the atlas holds.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/SpriteDescriptor.h"

namespace data_tests {

struct EffectSequenceCase {
    const char* effect;
    const char* sequence;
    std::vector<int> frames;
    double time;
    std::optional<int> loopCount; // none: repeats
    std::optional<double> delay;  // none: its owner removes it
    int sheetFrames;
};

// Frames from..to, the last one held for one more step when asked.
inline std::vector<int> frameRange(int from, int to, bool holdLast = false) {
    std::vector<int> v;
    for (int f = from; f <= to; ++f) v.push_back(f);
    if (holdLast) v.push_back(to);
    return v;
}

inline void expectEffectSequence(const EffectSequenceCase& c) {
    SCOPED_TRACE(std::string(c.effect) + " " + c.sequence);
    auto atlas = Script::Game::Creatures::Component::EffectAtlas::load(c.effect);
    ASSERT_TRUE(atlas && atlas->sprite && !atlas->standIn);
    EXPECT_EQ(atlas->sprite->platformFrames(1, 1).size(), static_cast<size_t>(c.sheetFrames));
    const auto* s = atlas->sprite->getSequence(c.sequence);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->frames, c.frames);
    EXPECT_DOUBLE_EQ(s->time, c.time);
    EXPECT_EQ(s->loopCount, c.loopCount.value_or(0)) << "0 repeats until its owner changes it";
    EXPECT_EQ(atlas->getDelay(c.sequence), c.delay);
}

} // namespace data_tests
