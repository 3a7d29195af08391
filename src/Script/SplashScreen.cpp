/*
 * Shows two logos in turn on a white ground while music plays, then switches to the game scene.
 * create() builds the pictures and queues every fade at once with delays, and a single timer ends
 * the show; hide() cancels that timer if the scene is left earlier. In immersive mode a resize
 * listener keeps the white picture covering the whole screen until the hand-over.
 */
#include "Script/SplashScreen.h"

#include <cstdlib>

#include "Script/Globals.h"
#include "Script/PlatformSpecific/IndependentSave.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "platform/Runtime.h"
#include "platform/Transitions.h"

namespace Script {

std::string androidSystemUiMode(const std::string& platformVersion) {
    // Three characters are enough for the rule: "4.4.2" is read as 4.4, "4.3.1" as 4.3 and "10" as
    // 10.
    std::string head = platformVersion.substr(0, 3);
    char* end = nullptr;
    double v = std::strtod(head.c_str(), &end);
    if (head.empty() || end == head.c_str()) {
        // Not a number: the safe choice is the mode every version has.
        platform::log().warning("Platform version \"" + platformVersion + "\" is not a number; using low-profile mode");
        return "lowProfile";
    }
    // The small margin keeps a parsed 4.4 from falling below the limit by rounding.
    return v >= 4.4 - 1e-9 ? "immersiveSticky" : "lowProfile";
}

void SplashScreen::create(platform::Group& view) {
    using namespace platform;
    const double cw = renderer().contentWidth(), ch = renderer().contentHeight();
    if (immersiveMode) resizeListener_ = runtime().addResizeListener([this] { resize(); });

    group_ = newGroup(&view);
    group_->x = cw / 2;
    group_->y = ch / 2;
    white_ = newImage(group_.get(), "Title/White.png", cw, ch);
    white_->name = "White";
    studio_ = newImage(group_.get(), "Title/tavisorne.png", 992, 151);
    studio_->name = "tavisorne";
    studio_->xScale = studio_->yScale = 0.35;
    studio_->alpha = 0;
    publisher_ = newImage(group_.get(), "Title/dravo.png", 1136, 720);
    publisher_->name = "dravo";
    publisher_->xScale = publisher_->yScale = 0.5;
    publisher_->alpha = 0;
    // This has to follow the making of white_, since resize() leaves the picture alone while there
    // is none.
    if (immersiveMode) resize();

    auto [musicVolume, soundVolume] = PlatformSpecific::IndependentSave::loadScaleOnly();
    splashScreenBGM = audio().loadStream("Title/hud_download_screen.mp3");
    // The stored volumes are set before playing, so the music does not start at another loudness.
    audio().setVolume(musicVolume, 1);
    audio().setVolume(soundVolume, 2);
    audio().play(splashScreenBGM, PlayOptions{1, -1, 0, nullptr});

    auto fade = [](const std::shared_ptr<Image>& img, double to, double delay, const char* easing) {
        TransitionParams p;
        p.to.set("alpha", to);
        p.time = 1000;
        p.delay = delay;
        p.easing = easing;
        transitions().to(img, p);
    };
    // The publisher shows from 0 to 3000 ms and the studio from 3000 to 6000; white goes from 6000
    // to 7000, just when the hand-over timer fires. Changing a delay or the fade time means
    // checking kHandOverMs too.
    fade(publisher_, 1, 0, "inQuad");
    fade(publisher_, 0, 2000, "outQuad");
    fade(studio_, 1, 3000, "inQuad");
    fade(studio_, 0, 5000, "outQuad");
    fade(white_, 0, 6000, "outQuad");

    handOver_ = timers().performWithDelay(kHandOverMs, [this](const TimerEvent&) {
        // Cleared first, so that hide() finds no spent timer to cancel when the scene changes
        // below.
        handOver_.reset();
        for (auto* img : {white_.get(), studio_.get(), publisher_.get()})
            if (img) img->removeSelf();
        white_.reset();
        studio_.reset();
        publisher_.reset();
        if (resizeListener_) runtime().removeResizeListener(resizeListener_);
        resizeListener_ = 0;
        composer().gotoScene("Script.GameScene");
    });
}

void SplashScreen::hide(const std::string& phase) {
    if (phase == "will" && handOver_) {
        platform::timers().cancel(handOver_);
        handOver_.reset();
    }
}

void SplashScreen::resize() {
    using namespace platform;
    device().setAndroidSystemUiVisibility(androidSystemUiMode(device().info.platformVersion));
    if (!white_) return;
    Point o = renderer().offset();
    // The offset is divided by the scale to get content units, and added on both sides: an offset
    // of 60 at scale 2 widens the picture by 2 x 30 = 60.
    double s = renderer().scale();
    double ox = o.x / s, oy = o.y / s; // the screen origin in content units (negative in Corona terms)
    white_->setSize(renderer().contentWidth() + 2 * ox, renderer().contentHeight() + 2 * oy);
}

} // namespace Script
