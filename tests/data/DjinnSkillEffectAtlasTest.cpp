// The effect atlases djinn skills show through the statuses they give, as the
// status plays them: each sequence's frames in order, one pass's time, a
// single pass, and the delay that hides it again (a blow struck back is shown
// once, never left standing on the holder).
#include <gtest/gtest.h>

#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/SpriteDescriptor.h"
#include "platform/Log.h"

namespace {

using Script::Game::Creatures::Component::EffectAtlas;

TEST(DjinnSkillEffectAtlas, EachBlowStruckBackPlaysOncePerHitAndHidesByItsDelay) {
    struct Case {
        const char* effect;
        std::vector<int> frames;
        double time;
        int sheetFrames;
    };
    const Case cases[] = {
        {"odgovor-swing", {1, 2, 3, 4, 5, 6}, 400, 6},
        {"odgovor-ox", {3, 3, 1, 2}, 270, 3},
        {"odgovor-crest", {1, 2, 3, 4}, 270, 4},
    };
    platform::log().clear();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effect);
        auto atlas = EffectAtlas::load(c.effect);
        ASSERT_TRUE(atlas && atlas->sprite);
        EXPECT_FALSE(atlas->standIn) << "drawn as the white stand-in flash";
        EXPECT_EQ(atlas->sprite->platformFrames(1, 1).size(), static_cast<size_t>(c.sheetFrames));
        const auto* s = atlas->sprite->getSequence(c.effect);
        ASSERT_TRUE(s) << "the status plays the sequence named after the effect";
        EXPECT_EQ(s->frames, c.frames);
        EXPECT_DOUBLE_EQ(s->time, c.time);
        EXPECT_EQ(atlas->getDelay(c.effect), std::optional<double>(c.time));
    }
    for (const auto& l : platform::log().lines()) EXPECT_LT(l.level, platform::LogLevel::Warning) << l.message;
}

} // namespace
