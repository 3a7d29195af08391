// Every made picture of a field object shows its thing: none is one flat texture
// over its whole box (a block of sand where a dry tree should stand).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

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

// The pictures the generator made, by their paths under the art folder.
std::vector<std::string> madePictures() {
    std::ifstream made(fs::path(platform::builtArtDir()) / "artgen-made.txt");
    std::vector<std::string> out;
    for (std::string rel; std::getline(made, rel);)
        if (rel.starts_with("Image/") && rel.ends_with(".png")) out.push_back(rel);
    return out;
}

TEST(FieldObjectArt, NoFieldObjectPictureIsOneFlatTextureWithNothingDrawnOnIt) {
    const fs::path art = platform::builtArtDir();
    const auto made = madePictures();
    ASSERT_FALSE(made.empty()) << "the art is made";
    size_t checked = 0;
    std::string failures;
    for (const auto& rel : made) {
        if (!rel.starts_with("Image/FieldObject/")) continue;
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

// A bridge the scenes show (a picture named for one, "jembatan" too) is drawn as one: toward its
// far side a lit deck crosses between dark drops above and below it (not a house's wall, top to foot).
TEST(FieldObjectArt, EveryBridgePictureShowsADeckBetweenTwoDrops) {
    const fs::path art = platform::builtArtDir();
    size_t checked = 0;
    std::string failures;
    for (const auto& rel : madePictures()) {
        const std::string name = rel.substr(rel.find_last_of('/') + 1);
        if (name.find("bridge") == std::string::npos && name.find("jembatan") == std::string::npos) continue;
        if (name.find("shade") != std::string::npos || name.find("night") != std::string::npos || name.find("haze") != std::string::npos ||
            name.find("-BG") != std::string::npos)
            continue; // the light and the sky over the scene, not the bridge
        const e2e::Picture pic = e2e::readPicture(art / rel);
        ASSERT_GT(pic.w, 0) << rel;
        ++checked;
        // Each row's brightness over the picture's last tenth.
        std::vector<double> rows(static_cast<size_t>(pic.h), 0);
        const int x0 = pic.w * 9 / 10;
        for (int y = 0; y < pic.h; ++y) {
            for (int x = x0; x < pic.w; ++x) {
                const Uint8* p = pic.at(x, y);
                rows[static_cast<size_t>(y)] += (p[0] + p[1] + p[2]) / 3.0 * p[3] / 255;
            }
            rows[static_cast<size_t>(y)] /= pic.w - x0;
        }
        int lit = 0, darkAbove = 0, darkBelow = 0, firstLit = -1, lastLit = -1;
        for (int y = 0; y < pic.h; ++y)
            if (rows[static_cast<size_t>(y)] > 100) {
                ++lit;
                if (firstLit < 0) firstLit = y;
                lastLit = y;
            }
        for (int y = 0; y < pic.h; ++y)
            if (rows[static_cast<size_t>(y)] < 50) (firstLit >= 0 && y > lastLit ? darkBelow : darkAbove)++;
        if (lit < pic.h / 10 || darkAbove < pic.h / 20 || darkBelow < pic.h / 40)
            failures += "  " + rel + ": " + std::to_string(lit) + " lit rows, " + std::to_string(darkAbove) + " dark above, " +
                        std::to_string(darkBelow) + " dark below\n";
    }
    EXPECT_GE(checked, 3u) << "the lever works' last room, the bridge the rebels hold and the burning bridge";
    EXPECT_TRUE(failures.empty()) << checked << " bridge pictures checked; no deck over a drop:\n" << failures;
}

} // namespace field_object_art
