/*
 * Paints one wide scene straight onto the canvas, working from the back forward: sky, stars and
 * moon or sun, mountains, dunes, then a town and palms, so each layer covers what lies behind it
 * and the order of the blocks matters. Words found in the place's name choose the layers and the
 * night colours. A seed hashed from that name feeds the noise behind stars, peaks, dunes and
 * houses, which ties their layout to the place.
 */
#include "Loading.h"

#include <cmath>

namespace artgen {

namespace {
bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
} // namespace

void paintLoadingPicture(Canvas& c, const std::string& place) {
    const double w = c.width(), h = c.height();
    const unsigned seed = hashName(place);
    // The flags are independent and the match is case-sensitive, so a name may set several at
    // once. A name that matches none gets a day sky, dunes and a town.
    const bool mountain = has(place, "hadjara"), night = has(place, "shammas") || has(place, "carnival");
    const bool open = has(place, "desert") || has(place, "dulshara") || has(place, "tutorial") || has(place, "gate");
    const bool green = has(place, "zuhal") || has(place, "residential");
    Rgba skyTop = night ? Rgba::hex(0x141a3a) : Rgba::hex(0x5a8ac8), skyLow = night ? Rgba::hex(0x5a3a5a) : Rgba::hex(0xf0c890);
    c.gradientRect(0, 0, w, h * 0.62, skyTop, skyLow);
    if (night) {
        // The second argument to noise differs for each property here and in the later loops, so
        // position and size do not share one draw.
        for (int i = 0; i < 60; ++i) c.fillCircle(w * noise(i, 1, seed), h * 0.5 * noise(i, 2, seed), 1 + noise(i, 3, seed), Rgba{1, 1, 0.9, 0.8});
        c.fillCircle(w * 0.78, h * 0.16, h * 0.06, Rgba::hex(0xf4f0d8));
    } else {
        c.glow(w * 0.75, h * 0.22, h * 0.22, Rgba::hex(0xfff0c0, 0.8), true);
        c.fillCircle(w * 0.75, h * 0.22, h * 0.06, Rgba::hex(0xfff4d8));
    }
    if (mountain) {
        for (int i = 0; i < 4; ++i) {
            const double px = w * (0.1 + 0.28 * i + 0.08 * noise(i, 4, seed)), top = h * (0.18 + 0.12 * noise(i, 5, seed));
            c.fillPolygon({{px - w * 0.22, h * 0.62}, {px, top}, {px + w * 0.22, h * 0.62}}, Rgba::hex(0x7a6a70).scaled(0.8 + 0.1 * i));
            c.fillPolygon({{px - w * 0.04, top + h * 0.07}, {px, top}, {px + w * 0.04, top + h * 0.07}}, Rgba::hex(0xf0f0f4));
        }
    }
    // Dunes, far to near.
    const Rgba sand = night ? Rgba::hex(0x6a5048) : Rgba::hex(0xe0b878);
    // Bands start at 0.58, 0.70 and 0.82 of the height and brighten from 0.8 to 1.0; 6.3 is about
    // one full turn, giving 1, 1.5 and 2 waves across.
    for (int band = 0; band < 3; ++band) {
        std::vector<Pt> dune{{0, h}};
        const double base = h * (0.58 + band * 0.12);
        for (int i = 0; i <= 24; ++i) {
            const double x = w * i / 24.0;
            dune.push_back({x, base - h * 0.05 * std::sin(x / w * 6.3 * (1 + band * 0.5) + noise(band, 6, seed) * 6)});
        }
        dune.push_back({w, h});
        c.fillPolygon(dune, sand.scaled(0.8 + 0.1 * band));
    }
    if (!open) {
        // A town's skyline: walls, domes and a minaret, dark against the sky.
        const Rgba wall = night ? Rgba::hex(0x2a2030) : Rgba::hex(0x9a7050);
        const double ground = h * 0.62;
        for (int i = 0; i < 9; ++i) {
            const double bx = w * (0.08 + 0.1 * i), bw = w * (0.07 + 0.03 * noise(i, 7, seed)), bh = h * (0.1 + 0.12 * noise(i, 8, seed));
            c.fillRect(bx, ground - bh, bw, bh + 4, wall.scaled(0.9 + 0.1 * noise(i, 9, seed)));
            if (noise(i, 10, seed) > 0.5) c.fillEllipse(bx + bw / 2, ground - bh, bw * 0.4, bw * 0.4, wall.mix(Rgba::hex(0xd0a040), 0.3));
            if (night && noise(i, 11, seed) > 0.4) c.fillRect(bx + bw * 0.4, ground - bh * 0.6, bw * 0.2, bh * 0.2, Rgba::hex(0xffd070));
        }
        c.fillRect(w * 0.52, ground - h * 0.36, w * 0.025, h * 0.36, wall);
        // Centred on the minaret: 0.52 + 0.025 / 2 = 0.5325.
        c.fillEllipse(w * 0.5325, ground - h * 0.36, w * 0.022, w * 0.022, wall);
    }
    if (green)
        for (int i = 0; i < 5; ++i) {
            const double px = w * (0.1 + 0.2 * i), py = h * 0.8;
            c.capsule({px, py}, {px + 6, py - h * 0.18}, 4, Rgba::hex(0x7a5430));
            // Angles run from 3.3 to 6.1 radians, the upper half turn with y pointing down. The
            // added 12 makes the outer fronds droop: the first tip ends about 9 pixels below the
            // crown, the middle one 8 above.
            for (int k = 0; k < 5; ++k)
                c.capsule({px + 6, py - h * 0.18}, {px + 6 + std::cos(3.3 + k * 0.7) * 40, py - h * 0.18 + std::sin(3.3 + k * 0.7) * 20 + 12}, 4,
                          Rgba::hex(0x3f8a3a));
        }
}

} // namespace artgen
