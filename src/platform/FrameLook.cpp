#include "platform/FrameLook.h"

#include <cstdio>

namespace platform {

bool nearWhitePixel(uint8_t r, uint8_t g, uint8_t b) {
    return r >= 190 && g >= 190 && b >= 190 && r + g + b >= 675;
}

FrameLook lookAt(const std::vector<uint32_t>& argb, int w, int h) {
    FrameLook look;
    if (w <= 0 || h <= 0 || argb.size() < static_cast<size_t>(w) * static_cast<size_t>(h)) return look;
    long white = 0;
    uint64_t hash = 1469598103934665603ull; // FNV-1a over every pixel: any move shows
    for (size_t i = 0, n = static_cast<size_t>(w) * static_cast<size_t>(h); i < n; ++i) {
        const uint32_t p = argb[i];
        white += nearWhitePixel(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p));
        hash = (hash ^ (p & 0xffffffu)) * 1099511628211ull;
    }
    look.nearWhite = static_cast<double>(white) / (static_cast<double>(w) * h);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    look.signature = text;
    return look;
}

nlohmann::json probe(const FrameLook& look) { return {{"nearWhite", look.nearWhite}, {"signature", look.signature}}; }

} // namespace platform
