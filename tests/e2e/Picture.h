#pragma once
// A PNG (a screenshot or a made atlas) read into RGBA bytes, for scenarios that look at pixels.
#include <cstring>
#include <filesystem>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

namespace e2e {

struct Picture {
    int w = 0, h = 0; // 0 when the file could not be read
    std::vector<Uint8> px;
    const Uint8* at(int x, int y) const { return &px[4 * (static_cast<size_t>(y) * w + x)]; }
};

inline Picture readPicture(const std::filesystem::path& png) {
    Picture p;
    SDL_Surface* raw = IMG_Load(png.c_str());
    if (!raw) return p;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return p;
    p.w = s->w;
    p.h = s->h;
    p.px.resize(4 * static_cast<size_t>(p.w) * p.h);
    SDL_LockSurface(s);
    for (int y = 0; y < p.h; ++y)
        std::memcpy(&p.px[4 * static_cast<size_t>(y) * p.w], static_cast<Uint8*>(s->pixels) + y * s->pitch,
                    4 * static_cast<size_t>(p.w));
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return p;
}

} // namespace e2e
