/*
 * Boils a frame's pixels down to a few values that can be compared as text. One pass over the
 * buffer counts near-white pixels, in all and per grid cell, and feeds every pixel's colour into a
 * running hash. The counts then become a share and rows of digits, and probe() hands the result on
 * as JSON.
 */
#include "platform/FrameLook.h"

#include <algorithm>
#include <cstdio>

namespace platform {

// The sum asks for an average of 225, well above the floor for one channel: 190, 230, 255 just
// passes, while an even 220 grey fails with 660.
bool nearWhitePixel(uint8_t r, uint8_t g, uint8_t b) {
    return r >= 190 && g >= 190 && b >= 190 && r + g + b >= 675;
}

FrameLook lookAt(const std::vector<uint32_t>& argb, int w, int h) {
    FrameLook look;
    // A buffer too short for its size gives the default look, with an empty signature and no grid
    // rows.
    if (w <= 0 || h <= 0 || argb.size() < static_cast<size_t>(w) * static_cast<size_t>(h)) return look;
    long white = 0;
    std::vector<long> cellWhite(kWhiteColumns * kWhiteRows, 0), cellAll(kWhiteColumns * kWhiteRows, 0);
    uint64_t hash = 1469598103934665603ull; // FNV-1a over every pixel: any move shows
    for (int y = 0; y < h; ++y) {
        const int row = static_cast<int>(static_cast<long>(y) * kWhiteRows / h);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = argb[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
            const bool near = nearWhitePixel(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p));
            const int cell = row * kWhiteColumns + static_cast<int>(static_cast<long>(x) * kWhiteColumns / w);
            white += near;
            cellWhite[static_cast<size_t>(cell)] += near;
            ++cellAll[static_cast<size_t>(cell)];
            // The mask drops alpha, so two frames that differ only there hash the same.
            hash = (hash ^ (p & 0xffffffu)) * 1099511628211ull;
        }
    }
    look.nearWhite = static_cast<double>(white) / (static_cast<double>(w) * h);
    for (int row = 0; row < kWhiteRows; ++row) {
        std::string line(kWhiteColumns, '0');
        for (int col = 0; col < kWhiteColumns; ++col) {
            const size_t cell = static_cast<size_t>(row * kWhiteColumns + col);
            // Whole tenths, rounded down: 60 of 64 pixels give 9, 6 give 0. A full cell would come
            // to 10, hence the cap that keeps it one digit. In a frame smaller than the grid some
            // cells get no pixels and stay '0', without a division by zero.
            if (cellAll[cell] > 0) line[static_cast<size_t>(col)] = static_cast<char>('0' + std::min<long>(9, cellWhite[cell] * 10 / cellAll[cell]));
        }
        look.whiteGrid.push_back(line);
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    look.signature = text;
    return look;
}

nlohmann::json probe(const FrameLook& look) {
    return {{"nearWhite", look.nearWhite}, {"signature", look.signature}, {"whiteGrid", look.whiteGrid}};
}

} // namespace platform
