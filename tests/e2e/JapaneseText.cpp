// The game started in Japanese ("--set lang=2") on a fresh install shows the
// agreement page in Japanese; every text it shows must reach the screenshot
// as ink. The glyph shapes themselves (not missing-glyph boxes) are checked by
// the text-box render test, which draws Japanese through the same renderer.
#include "MirageRun.h"

#include <algorithm>
#include <cstdlib>

#include <SDL.h>
#include <SDL_image.h>

namespace {

class JapaneseText : public e2e::Scenario {};

// The texts drawn: a hidden group hides all it holds.
void textNodes(const nlohmann::json& n, std::vector<const nlohmann::json*>& out) {
    if (!n.value("visible", true)) return;
    if (n.value("kind", "") == "text") out.push_back(&n);
    if (n.contains("children"))
        for (auto& c : n["children"]) textNodes(c, out);
}

TEST_F(JapaneseText, StartsCleanlyInJapaneseAndDrawsItsTexts) {
    auto r = run({"--headless", "--frames", "90", "--set", "lang=2", "--set", "isSplashScreen=false", "--screenshot",
                  "80:" + file("shot.png").string(), "--dump", dumpArg(80, "d.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = json("d.json");
    EXPECT_TRUE(e2e::errorLines(d).empty()) << d["log"].dump(1);
    ASSERT_EQ(d["scene"]["EulaManager"]["pageShown"], true) << "the first start waits on the agreement page";
    SDL_Surface* raw = IMG_Load(file("shot.png").c_str());
    ASSERT_NE(raw, nullptr) << "no screenshot";
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    // Every text on screen leaves ink where the probe says it is.
    std::vector<const nlohmann::json*> texts;
    textNodes(d["display"], texts);
    int japanese = 0;
    for (auto* t : texts)
        for (unsigned char c : t->value("text", std::string())) japanese += c >= 0xE3; // kana and kanji lead bytes
    EXPECT_GT(japanese, 5) << "the agreement page should be in Japanese";
    double kx = s->w / d["content"]["width"].get<double>(), ky = s->h / d["content"]["height"].get<double>();
    for (auto* t : texts) {
        if (!t->contains("bounds") || t->value("text", "").empty() || !t->value("visible", true)) continue;
        auto& b = (*t)["bounds"];
        int x0 = static_cast<int>(b["xMin"].get<double>() * kx), x1 = static_cast<int>(b["xMax"].get<double>() * kx);
        int y0 = static_cast<int>(b["yMin"].get<double>() * ky), y1 = static_cast<int>(b["yMax"].get<double>() * ky);
        x0 = std::max(0, x0), y0 = std::max(0, y0), x1 = std::min(s->w, x1), y1 = std::min(s->h, y1);
        if (x1 <= x0 || y1 <= y0) continue;
        // Ink: pixels that differ from the corner of the text's box (its background).
        auto px = [&](int x, int y) { return static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4; };
        Uint8* bg = px(x0, y0);
        int inked = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Uint8* p = px(x, y);
                inked += std::abs(p[0] - bg[0]) + std::abs(p[1] - bg[1]) + std::abs(p[2] - bg[2]) > 120;
            }
        EXPECT_GT(inked, 10) << "text \"" << t->value("text", "") << "\" left no ink";
    }
    SDL_FreeSurface(s);
}

} // namespace
