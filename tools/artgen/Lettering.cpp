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
            if (FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch) file = reinterpret_cast<char*>(f);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
    }
    if (file.empty()) std::cerr << "artgen: no font for " << pattern << "; its words are left out\n";
    return found[pattern] = file;
}
} // namespace

bool letter(Canvas& c, double x, double y, double w, double h, const std::string& utf8, const Rgba& ink) {
    std::lock_guard<std::mutex> lock(gate);
    if (!TTF_WasInit() && TTF_Init() != 0) return false;
    const bool latin = std::all_of(utf8.begin(), utf8.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
    const std::string file = fontFile(latin ? "DejaVu Sans:bold" : "VL Gothic");
    if (file.empty()) return false;
    SDL_Surface* words = nullptr;
    for (int size = static_cast<int>(std::floor(h)); size >= 6 && !words; --size) {
        TTF_Font* font = TTF_OpenFont(file.c_str(), size);
        if (!font) return false;
        int tw = 0, th = 0;
        if (TTF_SizeUTF8(font, utf8.c_str(), &tw, &th) == 0 && tw <= w && TTF_FontAscent(font) - TTF_FontDescent(font) <= h * 1.15)
            words = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
        TTF_CloseFont(font);
    }
    if (!words) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(words, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(words);
    if (!rgba) return false;
    const int ox = static_cast<int>(std::round(x + (w - rgba->w) / 2)), oy = static_cast<int>(std::round(y + (h - rgba->h) / 2));
    SDL_LockSurface(rgba);
    for (int py = 0; py < rgba->h; ++py) {
        const Uint8* row = static_cast<const Uint8*>(rgba->pixels) + py * rgba->pitch;
        for (int px = 0; px < rgba->w; ++px) c.blend(ox + px, oy + py, ink, row[4 * px + 3] / 255.0);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

} // namespace artgen
