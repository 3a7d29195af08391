/*
 * Logs the localized warning and draws it as a dark red band on the composer's stage, where a
 * timer fades it after ten seconds and then removes it.
 */
#include "Script/Game/DocumentsNotice.h"

#include "Script/Globals.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "platform/Composer.h"
#include "platform/Display.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"

namespace Script::Game {

namespace {
constexpr double SHOWN_MS = 10000, FADE_MS = 1000;
}

void showDocumentsNotice() {
    const std::string text = ::Text::D().longText("DocumentsNotWritable");
    platform::log().warning("Documents: " + text);
    auto& stage = platform::composer().stage();
    const double w = platform::renderer().contentWidth();
    auto band = platform::newGroup(&stage);
    band->name = "documents-notice";
    // Nine tenths of the content width: 432 on a content 480 wide. The text line gets the same
    // centre.
    auto back = platform::newRoundedRect(band.get(), w / 2, 24, w * 0.9, 32, 6);
    back->fill = platform::Color{0.35, 0.05, 0.05, 0.85};
    auto line = platform::newText(band.get(), text, w / 2, 24, Tools::Utils::getFontName("Humanist521BT-Bold"), 14);
    line->fill = platform::Color{1, 1, 1, 1};
    std::weak_ptr<platform::DisplayObject> weak = band;
    // The timer and the fade's end capture the band weakly. If it has gone by the time one of them
    // runs, lock gives null and nothing is done.
    platform::timers().performWithDelay(SHOWN_MS, [weak](const platform::TimerEvent&) {
        auto b = weak.lock();
        if (!b) return;
        platform::TransitionParams fade;
        fade.to = {{"alpha", 0}};
        fade.time = FADE_MS;
        fade.onComplete = [weak](platform::DisplayObject*) {
            if (auto gone = weak.lock()) gone->removeSelf();
        };
        platform::transitions().to(b, fade);
    });
}

} // namespace Script::Game
