// Every made picture of a field object shows its thing: none is one flat texture
// over its whole box (a block of sand where a dry tree should stand).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Picture.h"
#include "platform/BuildPaths.h"

namespace field_object_art {

namespace fs = std::filesystem;

struct Spread {
    double opaque = 0; // the share of pixels fully drawn
    double deviation = 0; // the colours' mean standard deviation over the channels, 0..255
};

Spread spreadOf(const e2e::Picture& p) {
    const size_t n = static_cast<size_t>(p.w) * p.h;
    double sum[3] = {}, squares[3] = {};
    size_t opaque = 0;
    for (size_t i = 0; i < n; ++i) {
        const Uint8* px = &p.px[4 * i];
        opaque += px[3] > 250;
        for (int k = 0; k < 3; ++k) sum[k] += px[k], squares[k] += double(px[k]) * px[k];
    }
    Spread s;
    s.opaque = static_cast<double>(opaque) / std::max<size_t>(1, n);
    for (int k = 0; k < 3; ++k) {
        const double mean = sum[k] / std::max<size_t>(1, n);
        s.deviation += std::sqrt(std::max(0.0, squares[k] / std::max<size_t>(1, n) - mean * mean)) / 3;
    }
    return s;
}

TEST(FieldObjectArt, NoFieldObjectPictureIsOneFlatTextureWithNothingDrawnOnIt) {
    const fs::path art = platform::builtArtDir();
    std::ifstream made(art / "artgen-made.txt");
    ASSERT_TRUE(made) << "the art is made";
    size_t checked = 0;
    std::string failures;
    for (std::string rel; std::getline(made, rel);) {
        if (!rel.starts_with("Image/FieldObject/") || !rel.ends_with(".png")) continue;
        const e2e::Picture pic = e2e::readPicture(art / rel);
        if (pic.w == 0) {
            failures += "  " + rel + ": unreadable\n";
            continue;
        }
        ++checked;
        // Grain and ripples of a ground stay within a few steps of one colour; anything drawn on it
        // (a trunk, a stone, an outline) or a shape with its own edges spreads the colours far wider.
        const Spread s = spreadOf(pic);
        if (s.opaque > 0.98 && s.deviation < 20)
            failures += "  " + rel + " (" + std::to_string(pic.w) + "x" + std::to_string(pic.h) + "): opaque, colours within " +
                        std::to_string(static_cast<int>(s.deviation)) + " of one\n";
    }
    EXPECT_GT(checked, 200u) << "the maps' field objects are all painted";
    EXPECT_TRUE(failures.empty()) << checked << " field object pictures checked; flat:\n" << failures;
}

} // namespace field_object_art
