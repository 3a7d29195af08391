// The title's backdrop lives all game behind the field: hidden, it animates nothing.
#include <gtest/gtest.h>

#include "../ShellFixture.h"
#include "Script/Game/TitleScreen.h"
#include "platform/Clock.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"

namespace {

class TitleBackdrop : public shelltest::Shell {
protected:
    void runMs(double ms) {
        const long last = frameClock().frame() + static_cast<long>(ms * 60 / 1000);
        for (long f = frameClock().frame() + 1; f <= last; ++f) {
            frameClock().setFrame(f);
            platform::timers().update(frameClock().nowMs());
            platform::transitions().update(frameClock().nowMs());
            platform::advanceSprites(frameClock().nowMs());
        }
    }
    // The dagger's glow, the last of the hand's pictures, is the one that pulses.
    platform::DisplayObject& glow(Script::Game::TitleScreen& t) { return *t.handGroup->children().back(); }
    struct Look {
        double scale, alpha;
        bool particlePlays;
        bool operator==(const Look&) const = default;
    };
    Look look(Script::Game::TitleScreen& t) {
        auto& g = glow(t);
        return {g.xScale, g.alpha, t.particle && t.particle->isPlaying()};
    }
    platform::Clock& frameClock() { return platform::frameClock(); }
};

TEST_F(TitleBackdrop, HiddenItStandsStillAndShownAgainItGoesOnFromWhereItStood) {
    frameClock().setFps(60);
    frameClock().setFrame(0);
    auto title = Script::Game::TitleScreen::load();
    title->initialize(); // built and hidden, as the game starts on a map
    ASSERT_TRUE(title->backgroundGroup && title->particle);
    ASSERT_FALSE(title->backgroundGroup->isVisible);
    const Look hidden = look(*title);
    EXPECT_FALSE(hidden.particlePlays);
    runMs(6000); // longer than a whole pulse
    EXPECT_EQ(look(*title), hidden);

    title->showTitleMenu();
    runMs(1000);
    const Look shown = look(*title);
    EXPECT_TRUE(shown.particlePlays);
    EXPECT_GT(shown.scale, hidden.scale) << "the glow swells while the title shows";
    EXPECT_GT(shown.alpha, hidden.alpha);

    title->hideTitleMenu(true);
    const Look again = look(*title);
    runMs(6000);
    EXPECT_EQ(look(*title), again);
    EXPECT_FALSE(again.particlePlays);
}

} // namespace
