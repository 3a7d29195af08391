#pragma once
// What a drawn frame looks like to a watcher, from its pixels: how much of it is near-white (a
// picture burnt out by light) and a signature that changes whenever anything on it moves.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

struct FrameLook {
    double nearWhite = 0; // share of the pixels near-white, 0 to 1
    std::string signature; // equal for two frames that show the same picture
};

// A pixel a player reads as white or pale cream: every channel light and the whole very light.
bool nearWhitePixel(uint8_t r, uint8_t g, uint8_t b);

// `argb` holds w x h pixels, 0xAARRGGBB, row after row.
FrameLook lookAt(const std::vector<uint32_t>& argb, int w, int h);

nlohmann::json probe(const FrameLook& look);

} // namespace platform
