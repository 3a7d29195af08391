#pragma once
// What a drawn frame looks like to a watcher, from its pixels: how much of it is near-white (a
// picture burnt out by light), where (a coarse grid, to tell a snowfield with its figures in their
// colours from figures bleached to white ghosts) and a signature that changes whenever anything
// on it moves.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

struct FrameLook {
    double nearWhite = 0; // share of the pixels near-white, 0 to 1
    std::string signature; // equal for two frames that show the same picture
    // kWhiteColumns by kWhiteRows cells over the frame, row after row: each the share of its
    // pixels near-white in tenths, '0' to '9' ('9' for nine tenths or more).
    std::vector<std::string> whiteGrid;
};
// A cell of the grid is 8 by 8 units of the 568 by 320 content area.
inline constexpr int kWhiteColumns = 71, kWhiteRows = 40;

// A pixel a player reads as white or pale cream: every channel light and the whole very light.
bool nearWhitePixel(uint8_t r, uint8_t g, uint8_t b);

// `argb` holds w x h pixels, 0xAARRGGBB, row after row.
FrameLook lookAt(const std::vector<uint32_t>& argb, int w, int h);

nlohmann::json probe(const FrameLook& look);

} // namespace platform
