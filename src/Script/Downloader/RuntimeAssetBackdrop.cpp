// The synchronisation's looks: the backdrop pictures that cross-fade while
// packages arrive, and the animated "loading" text.
#include "Script/Downloader/RuntimeAssetManager.h"

#include "Script/Game/LoadingScreen.h"
#include "Script/Globals.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "platform/Renderer.h"

namespace Script::Downloader {

namespace {
// Must match the pictures backdropPath can name, as the cycle also uses it as the modulus and as
// the least number of children.
constexpr int kBackdrops = 9;
// The fade has to be shorter than the period: 15000 - 4000 leaves 11000 with one picture at rest,
// and both transitions end before the next change.
constexpr double kBackdropPeriod = 15000, kBackdropFade = 4000, kTextPeriod = 1000;

// Pictures 2 and 9 are PNG files, the others JPEG: 2 gives "Title/Loading/2.png" and 3 gives
// "Title/Loading/3.jpg".
std::string backdropPath(int i) { // 1 to 9
    return "Title/Loading/" + std::to_string(i) + (i == 2 || i == 9 ? ".png" : ".jpg");
}
} // namespace

void RuntimeAssetManager::buildBackdrop() {
    using namespace platform;
    // Without a view LoadingBg stays as it was, and the cycle's callback checks for a null group.
    if (!scene.view) return;
    LoadingBg = std::make_shared<Group>();
    LoadingBg->name = "RuntimeAssetBackdrop";
    LoadingBg->x = renderer().contentWidth() / 2;
    LoadingBg->y = renderer().contentHeight() / 2;
    scene.view->insert(0, LoadingBg);
    for (int i = 1; i <= kBackdrops; ++i) {
        // Picture i becomes child i - 1, the numbering backdropIndex_ uses. At scale 0.525 the
        // 1136 by 720 picture covers 596.4 by 378.
        auto img = newImage(LoadingBg.get(), backdropPath(i), 1136, 720);
        img->xScale = img->yScale = 0.525;
        img->isVisible = i == 1;
        img->alpha = i == 1 ? 1 : 0;
    }
    backdropIndex_ = 0;
}

void RuntimeAssetManager::startBackdropCycle() {
    // Each comparison may start the cycle again; a timer left running would change pictures twice
    // per period.
    if (timerBg) platform::timers().cancel(timerBg);
    std::weak_ptr<RuntimeAssetManager> weak = weak_from_this();
    timerBg = platform::timers().performWithDelay(
        kBackdropPeriod, [weak](const platform::TimerEvent&) {
            auto self = weak.lock();
            if (!self || !self->LoadingBg || self->LoadingBg->numChildren() < kBackdrops) return;
            auto current = self->LoadingBg->children()[static_cast<std::size_t>(self->backdropIndex_)];
            // Wraps after the last picture: from index 8, (8 + 1) % 9 is 0.
            self->backdropIndex_ = (self->backdropIndex_ + 1) % kBackdrops;
            auto next = self->LoadingBg->children()[static_cast<std::size_t>(self->backdropIndex_)];
            // The picture was hidden at the end of its last fade-out, so it must be made visible
            // before its alpha rises.
            next->isVisible = true;
            platform::TransitionParams in;
            in.to = {{"alpha", 1}};
            in.time = kBackdropFade;
            in.easing = "inQuad";
            self->transitionBg1 = platform::transitions().to(next, in);
            // Copies the time and easing so that both fades run in step; only the outgoing picture
            // gets the completion that hides it.
            platform::TransitionParams out = in;
            out.to = {{"alpha", 0}};
            out.onComplete = [](platform::DisplayObject* o) { o->isVisible = false; };
            self->transitionBg2 = platform::transitions().to(current, out);
        },
        0, weak);
}

void RuntimeAssetManager::startTextAnimation() {
    using namespace platform;
    if (!scene.view) return;
    const double cw = renderer().contentWidth(), ch = renderer().contentHeight();
    loadingText = newText(scene.view.get(), ::Text::D().words("loading"), cw * 0.06, ch * 0.9,
                          Tools::Utils::getFontName("Humanist521BT-Bold"), 14);
    loadingText->name = "RuntimeAssetLoadingText";
    loadingText->anchorX = 0;
    std::weak_ptr<RuntimeAssetManager> weak = weak_from_this();
    animateTimer = timers().performWithDelay(
        kTextPeriod, [weak](const TimerEvent&) {
            auto self = weak.lock();
            if (!self || !self->loadingText) return;
            auto& t = *self->loadingText;
            // One dot is added per tick, except in language "2". Once the text is wider than half
            // the content it starts again from the bare word.
            if (lang != "2") t.text += ".";
            if (t.width() > renderer().contentWidth() / 2) t.text = ::Text::D().words("loading");
        },
        0, weak);
}

void RuntimeAssetManager::stopTextAnimation() {
    if (animateTimer) platform::timers().cancel(animateTimer);
    animateTimer.reset();
    // The text object is only hidden; the next startTextAnimation makes a new one.
    if (loadingText) loadingText->isVisible = false;
}

// Transitions and the timer are cancelled before the group goes, since they act on its children.
// Resetting LoadingBg also makes a late tick return at once.
void RuntimeAssetManager::clearLoadingBg() {
    for (auto* t : {&transitionBg1, &transitionBg2})
        if (*t) platform::transitions().cancel(*t);
    if (timerBg) platform::timers().cancel(timerBg);
    timerBg.reset();
    stopTextAnimation();
    if (LoadingBg) LoadingBg->removeSelf();
    LoadingBg.reset();
}

} // namespace Script::Downloader
