/*
 * Works out the start-up configuration from the screen's pixel size, the saved settings and the
 * target store. evaluate() ties the steps together: it fixes the frame rate and the language, then
 * the content area, which the choice of image suffix needs.
 */
#include "config.h"

#include <algorithm>
#include <cmath>

#include "Script/Globals.h"
#include "Script/PlatformSpecific/IndependentSave.h"
#include "Text/NewGameState.h"

namespace config {

ContentArea contentAreaFor(int pixelWidth, int pixelHeight) {
    ContentArea c;
    double longSide = std::max(pixelWidth, pixelHeight), shortSide = std::min(pixelWidth, pixelHeight);
    // A screen without a positive size keeps the default 480 x 320 and avoids a division by zero.
    if (shortSide <= 0) return c;
    double aspect = longSide / shortSide;
    // Both rules agree at exactly 1.5. A tiny tolerance keeps 320 * 1.775 at 568, not 569.
    auto up = [](double v) { return static_cast<int>(std::ceil(v - 1e-9)); };
    // A 1136 x 640 screen has aspect 1.775 and gives 568 x 320; 1024 x 768 has 1.333 and gives 480
    // x 360.
    if (aspect > 1.5) {
        c.height = 320;
        c.width = up(320 * aspect);
    } else {
        c.width = 480;
        c.height = up(480 / aspect);
    }
    return c;
}

std::string imageSuffixFor(int pixelWidth, int pixelHeight, const ContentArea& content) {
    double longSide = std::max(pixelWidth, pixelHeight);
    return longSide / content.width >= 1.5 ? "@2x" : "";
}

std::string languageAfterSave(const std::string& buildDefault, const std::string& saved,
                              const std::string& targetAppStore) {
    if (targetAppStore == "apple") return buildDefault;
    return saved.empty() ? buildDefault : saved;
}

BuildConfig evaluate(int pixelWidth, int pixelHeight, const std::string& targetAppStore) {
    using Script::PlatformSpecific::IndependentSave;
    BuildConfig cfg;
    // Must run before Script::lang is read below, where it serves as the build's default language.
    Text::NewGameState::load();
    cfg.fps = IndependentSave::loadFPSOnly();
    Script::lang = languageAfterSave(Script::lang, IndependentSave::loadLangOnly(), targetAppStore);
    cfg.content = contentAreaFor(pixelWidth, pixelHeight);
    cfg.imageSuffix = imageSuffixFor(pixelWidth, pixelHeight, cfg.content);
    return cfg;
}

} // namespace config
