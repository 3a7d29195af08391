/*
 * Paints a line of UTF-8 text into a canvas. One mutex covers the whole job: a font file is looked
 * up through fontconfig, SDL_ttf renders the text at decreasing sizes until it fits the box, and
 * the resulting alpha is used as coverage for blending. Colour comes from the caller's inks, the
 * outline first and the letters over it.
 */
#include "Lettering.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <mutex>

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

namespace artgen {

namespace {
std::mutex gate; // FreeType's faces are not shared between threads

std::string fontFile(const std::string& pattern) {
    // Unguarded, so callers must hold gate. Failed lookups are stored too, as empty strings, so
    // the warning appears once per pattern.
    static std::map<std::string, std::string> found;
    if (auto it = found.find(pattern); it != found.end()) return it->second;
    std::string file;
    if (FcInit()) {
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result;
        if (FcPattern* match = FcFontMatch(nullptr, pat, &result)) {
            FcChar8* f = nullptr;
            // The string belongs to match, so it is copied before the pattern is destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch) file = reinterpret_cast<char*>(f);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
        FcFini(); // the file is all we keep: the configuration goes, so a leak check sees none
    }
    if (file.empty()) std::cerr << "artgen: no font for " << pattern << "; its words are left out\n";
    return found[pattern] = file;
}
} // namespace

bool letter(Canvas& c, double x, double y, double w, double h, const std::string& utf8, const Rgba& ink, double outline,
            const Rgba& outlineInk) {
    std::lock_guard<std::mutex> lock(gate);
    if (!TTF_WasInit() && TTF_Init() != 0) return false;
    // A single byte of 0x80 or above, even from an accented Latin letter, selects the second font
    // for the whole text.
    const bool latin = std::all_of(utf8.begin(), utf8.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
    const std::string file = fontFile(latin ? "DejaVu Sans:bold" : "VL Gothic");
    if (file.empty()) return false;
    SDL_Surface* words = nullptr;
    const double ring = std::max(0.0, outline);
    // The ring takes its room from the box: h 40 with outline 2 leaves 36, which is also the first
    // size tried.
    w -= 2 * ring;
    h -= 2 * ring;
    for (int size = static_cast<int>(std::floor(h)); size >= 6 && !words; --size) {
        TTF_Font* font = TTF_OpenFont(file.c_str(), size);
        if (!font) return false;
        int tw = 0, th = 0;
        // Descent is negative, so subtracting it adds. The height may exceed the box by 15%, the
        // width not at all.
        if (TTF_SizeUTF8(font, utf8.c_str(), &tw, &th) == 0 && tw <= w && TTF_FontAscent(font) - TTF_FontDescent(font) <= h * 1.15)
            words = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
        TTF_CloseFont(font);
    }
    if (!words) return false;
    // RGBA32 fixes the byte order on any endianness, which lets coverage read alpha at offset 3.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(words, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(words);
    if (!rgba) return false;
    const int ox = static_cast<int>(std::round(x + ring + (w - rgba->w) / 2)), oy = static_cast<int>(std::round(y + ring + (h - rgba->h) / 2));
    SDL_LockSurface(rgba);
    auto coverage = [&](int px, int py) {
        // The ring pass samples beyond the surface, where there is no ink.
        if (px < 0 || py < 0 || px >= rgba->w || py >= rgba->h) return 0.0;
        return (static_cast<const Uint8*>(rgba->pixels) + py * rgba->pitch)[4 * px + 3] / 255.0;
    };
    if (ring > 0) {
        // The ring: the glyphs' coverage grown by the outline's width, under them.
        const int r = static_cast<int>(std::ceil(ring));
        for (int py = -r; py < rgba->h + r; ++py)
            for (int px = -r; px < rgba->w + r; ++px) {
                double most = 0;
                for (int dy = -r; dy <= r && most < 1; ++dy)
                    for (int dx = -r; dx <= r; ++dx)
                        if (dx * dx + dy * dy <= ring * ring + 0.5) most = std::max(most, coverage(px + dx, py + dy));
                c.blend(ox + px, oy + py, outlineInk, most);
            }
    }
    for (int py = 0; py < rgba->h; ++py)
        for (int px = 0; px < rgba->w; ++px) c.blend(ox + px, oy + py, ink, coverage(px, py));
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

} // namespace artgen
