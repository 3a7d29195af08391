/*
 * Paints one piece of scenery into a cell of a canvas, chosen by a hyphenated name. paintFurniture
 * splits the name, builds a Palette from the style word, hashes the whole name into a seed, clips
 * to the cell and hands over to the painter for the kind word. The painters hold no state: they
 * place shapes as fractions of the cell's x, y, w and h, with y growing downwards, and take their
 * variation from noise with that seed. They work from back to front, so the order of the calls
 * decides what covers what.
 */
#include "Furniture.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// paletteOf fills the colours by position, so their order here must match the order of its hexOr
// calls; swapping two fields would swap two colours without a compile error.
struct Palette {
    Rgba wall, roof, wood, cloth, leaf, stone, ground, accent;
    bool snowy = false, flatRoof = true;
};

// Reads the text in base 16, so both e2c9a0 and 0xe2c9a0 give the same colour. A missing row, a
// missing key or a value that is not a string gives the fallback. Text that does not start as a
// hex number, such as one with a leading hash sign, makes stoul throw.
Rgba hexOr(const nlohmann::ordered_json& row, const char* key, unsigned fallback) {
    if (row.is_object() && row.contains(key) && row[key].is_string())
        return Rgba::hex(static_cast<unsigned>(std::stoul(row[key].get<std::string>(), nullptr, 16)));
    return Rgba::hex(fallback);
}

// Falls back colour by colour: a style row that sets just wall keeps the built-in values for the
// other seven, and an unknown style gets the built-in value for all eight. The two flags come from
// the style's name, not from the table.
Palette paletteOf(const std::string& style, const nlohmann::ordered_json& styles) {
    const auto row = styles.is_object() && styles.contains(style) ? styles[style] : nlohmann::ordered_json::object();
    Palette p{hexOr(row, "wall", 0xe2c9a0), hexOr(row, "roof", 0xa0683c), hexOr(row, "wood", 0x8a6238), hexOr(row, "cloth", 0xc04a30),
              hexOr(row, "leaf", 0x3f8a3a), hexOr(row, "stone", 0xa89480), hexOr(row, "ground", 0xd9bf8c), hexOr(row, "accent", 0x3a7ab0)};
    // Snow and roof shape are separate choices: snow and highland get white layers and steep
    // roofs, while frozen gets white layers on a flat roof.
    p.snowy = style == "snow" || style == "highland" || style == "frozen";
    p.flatRoof = !(style == "snow" || style == "highland");
    return p;
}

// The shadow a piece casts on the ground around its foot.
void footShadow(Canvas& c, double cx, double cy, double rx, double ry) { c.fillEllipse(cx, cy, rx, ry, Rgba{0, 0, 0, 0.22}); }

// With h = 100 the face of a large house runs from 30 down to 93, and that of a small one starts
// at 34. Windows, shutters and door are placed within base - top, so they move with the face when
// either bound changes.
void house(Canvas& c, double x, double y, double w, double h, const Palette& p, unsigned seed, bool small) {
    footShadow(c, x + w / 2, y + h * 0.93, w * 0.5, h * 0.05);
    // The seed darkens the wall by up to 15 percent for noise between 0 and 1, so houses of one
    // style need not look alike.
    const Rgba wall = p.wall.mix(p.wall.scaled(0.85), noise(1, 1, seed));
    const double top = y + h * (small ? 0.34 : 0.3), base = y + h * 0.93;
    c.fillRect(x + w * 0.04, top, w * 0.92, base - top, wall);
    // The face's lower band and the corner shade give it weight.
    c.fillRect(x + w * 0.04, base - h * 0.06, w * 0.92, h * 0.06, wall.scaled(0.78));
    c.fillRect(x + w * 0.86, top, w * 0.1, base - top, wall.scaled(0.85));
    if (p.flatRoof) {
        // The roof band reaches 0.01 h below top, overlapping the face so that no gap shows
        // between them.
        c.fillRect(x + w * 0.02, top - h * 0.07, w * 0.96, h * 0.08, p.roof);
        // Seven battlements, half as wide as their step of 0.14 w, end at 0.94 w. Their feet sit
        // at top - 0.06 h, just inside the band that starts at top - 0.07 h.
        for (int i = 0; i < 7; ++i) c.fillRect(x + w * (0.03 + i * 0.14), top - h * 0.12, w * 0.07, h * 0.06, p.roof.scaled(0.9));
        // The dome needs a large house that is wider than tall, and comes after the battlements so
        // that it covers those behind it.
        if (!small && w > h) c.fillEllipse(x + w * 0.72, top - h * 0.1, w * 0.13, h * 0.14, p.roof.mix(p.accent, 0.35));
    } else {
        // Steep roofs of the hills, the snow lying on them.
        c.fillPolygon({{x - w * 0.01, top + h * 0.02}, {x + w * 0.5, y + h * 0.02}, {x + w * 1.01, top + h * 0.02}}, p.roof);
        // The snow's peak lies 0.02 h below the roof's and its lower edge stops 0.08 h above the
        // eaves, which leaves a border of roof colour.
        c.fillPolygon({{x + w * 0.12, top - h * 0.06}, {x + w * 0.5, y + h * 0.04}, {x + w * 0.88, top - h * 0.06}}, Rgba::hex(0xf4f8ff));
        // At the chimney's right edge the roof slope lies at about 0.18 h, or 0.21 h on a small
        // house, so a foot at 0.22 h meets the roof in both cases.
        c.fillRect(x + w * 0.7, y + h * 0.06, w * 0.08, h * 0.16, p.stone.scaled(0.8));
    }
    const Rgba dark = Rgba::hex(0x2a1a10);
    // Windows with shutters, and the door in the middle of the face.
    for (double wx : {0.14, 0.7}) {
        // With its shutters each window takes 0.2 w: from 0.11 to 0.31 and from 0.67 to 0.87. The
        // door spans 0.41 to 0.59, so the three stay apart.
        c.fillRoundRect(x + w * wx, top + (base - top) * 0.25, w * 0.14, (base - top) * 0.28, w * 0.04, dark.mix(p.accent, 0.25));
        c.fillRect(x + w * (wx - 0.03), top + (base - top) * 0.25, w * 0.03, (base - top) * 0.28, p.wood);
        c.fillRect(x + w * (wx + 0.14), top + (base - top) * 0.25, w * 0.03, (base - top) * 0.28, p.wood);
    }
    c.fillRoundRect(x + w * 0.41, top + (base - top) * 0.38, w * 0.18, (base - top) * 0.62, w * 0.08, p.wood.scaled(0.7));
    c.fillRect(x + w * 0.49, top + (base - top) * 0.42, w * 0.02, (base - top) * 0.58, dark);
    // Specks of plaster. The second noise argument differs for x and y, so a speck's height is not
    // tied to its place across the face, and the floor of 0.8 on the radius keeps specks visible
    // on small cells.
    for (int i = 0; i < 30; ++i)
        c.fillCircle(x + w * (0.06 + 0.86 * noise(i, 7, seed)), top + (base - top) * noise(i, 8, seed), std::max(0.8, w * 0.006), wall.scaled(0.9));
    if (p.snowy) c.fillRect(x + w * 0.02, base - h * 0.02, w * 0.96, h * 0.03, Rgba::hex(0xf4f8ff, 0.8));
}

// What a keeper's board shows over the awning, read from across the street: a flask for
// potions, a blade for weapons, a shield for armour, a bowl for food, a ring, else a coin.
void ware(Canvas& c, double cx, double cy, double r, const std::string& what) {
    // Sizes are fractions of r around the centre. The words must match exactly; an empty or
    // unknown one draws the coin.
    const Rgba ink = Rgba::hex(0x3a2410), gold = Rgba::hex(0xf0c040);
    if (what == "potion") {
        c.fillRect(cx - r * 0.22, cy - r * 0.95, r * 0.44, r * 0.5, Rgba::hex(0xd8e8f0));
        c.fillCircle(cx, cy + r * 0.2, r * 0.7, Rgba::hex(0xd03a3a));
        c.fillCircle(cx - r * 0.22, cy, r * 0.18, Rgba::hex(0xffb0a0));
    } else if (what == "weapon") {
        c.capsule({cx - r * 0.75, cy + r * 0.75}, {cx + r * 0.8, cy - r * 0.8}, std::max(1.0, r * 0.16), Rgba::hex(0xd8dce4));
        // The crossguard's middle, at -0.35 r and 0.35 r, lies on the blade's line, and the guard
        // runs at right angles to it.
        c.capsule({cx - r * 0.55, cy + r * 0.15}, {cx - r * 0.15, cy + r * 0.55}, std::max(1.0, r * 0.14), ink);
    } else if (what == "armor") {
        c.fillPolygon({{cx - r * 0.75, cy - r * 0.8}, {cx + r * 0.75, cy - r * 0.8}, {cx + r * 0.7, cy + r * 0.1}, {cx, cy + r * 0.95},
                       {cx - r * 0.7, cy + r * 0.1}},
                      Rgba::hex(0x7a8aa0));
        c.fillRect(cx - r * 0.08, cy - r * 0.7, r * 0.16, r * 1.4, gold);
    } else if (what == "food") {
        c.fillCircle(cx - r * 0.3, cy - r * 0.15, r * 0.35, Rgba::hex(0xe07a30));
        c.fillCircle(cx + r * 0.3, cy - r * 0.2, r * 0.32, Rgba::hex(0x8ab03a));
        // The bowl comes after the fruit and hides what hangs below its rim at cy, so the fruit
        // seems to lie inside.
        c.fillPolygon({{cx - r * 0.9, cy}, {cx + r * 0.9, cy}, {cx + r * 0.5, cy + r * 0.7}, {cx - r * 0.5, cy + r * 0.7}}, Rgba::hex(0xa0683c));
    } else if (what == "ring") {
        c.strokeCircle(cx, cy + r * 0.15, r * 0.6, std::max(1.0, r * 0.22), gold);
        c.fillCircle(cx, cy - r * 0.5, r * 0.28, Rgba::hex(0x4ab0e0));
    } else {
        c.fillCircle(cx, cy, r * 0.8, gold);
        c.strokeCircle(cx, cy, r * 0.8, std::max(1.0, r * 0.2), Rgba::hex(0x8a5a10));
    }
}

// sells matters only when shop is true; a plain stall ignores it.
void stall(Canvas& c, double x, double y, double w, double h, const Palette& p, unsigned seed, bool shop, const std::string& sells) {
    footShadow(c, x + w / 2, y + h * 0.92, w * 0.48, h * 0.05);
    // The posts start at 0.2 h and are drawn first, so the awning, which reaches down to at least
    // 0.32 h, hides their tops.
    for (double px : {0.08, 0.88}) c.fillRect(x + w * px, y + h * 0.2, w * 0.04, h * 0.72, p.wood.scaled(0.8));
    // A striped awning over a counter of goods.
    for (int i = 0; i < 8; ++i)
        c.fillPolygon({{x + w * (0.02 + i * 0.12), y + h * 0.12}, {x + w * (0.14 + i * 0.12), y + h * 0.12},
                       {x + w * (0.14 + i * 0.12), y + h * 0.36}, {x + w * (0.02 + i * 0.12), y + h * 0.32}},
                      i % 2 ? p.cloth : Rgba::hex(0xf4ead4));
    c.fillRect(x + w * 0.04, y + h * 0.58, w * 0.92, h * 0.34, p.wood);
    c.fillRect(x + w * 0.04, y + h * 0.58, w * 0.92, h * 0.06, p.wood.scaled(1.2));
    for (int i = 0; i < 9; ++i) {
        // Each good starts orange, is pulled towards the style's accent, then by at most 0.6
        // towards green for noise up to 1, so the goods vary yet still suit the style.
        Rgba good = Rgba::hex(0xe08a30).mix(p.accent, noise(i, 3, seed)).mix(Rgba::hex(0x6a9a3a), noise(i, 4, seed) * 0.6);
        c.fillCircle(x + w * (0.1 + 0.09 * i), y + h * 0.54, w * 0.04, good);
    }
    if (shop) {
        // A keeper's board over the awning with what he sells on it.
        c.fillRoundRect(x + w * 0.33, y, w * 0.34, h * 0.19, w * 0.03, Rgba::hex(0xf4ead4));
        c.strokeRoundRect(x + w * 0.33, y, w * 0.34, h * 0.19, w * 0.03, std::max(1.0, h * 0.014), p.wood.scaled(0.6));
        // With h = 100 the board is 19 high, and the sign's centre at 9.5 with radius 7.5 leaves a
        // margin of 2 above and below.
        ware(c, x + w * 0.5, y + h * 0.095, h * 0.075, sells);
    }
}

void tent(Canvas& c, double x, double y, double w, double h, const Palette& p, unsigned seed) {
    footShadow(c, x + w / 2, y + h * 0.93, w * 0.5, h * 0.05);
    // The style's cloth is mixed 25 to 55 percent towards a pale canvas colour for noise from 0 to
    // 1.
    const Rgba cloth = p.cloth.mix(Rgba::hex(0xe8d8b8), 0.25 + 0.3 * noise(2, 2, seed));
    c.fillPolygon({{x + w * 0.02, y + h * 0.93}, {x + w * 0.5, y + h * 0.05}, {x + w * 0.98, y + h * 0.93}}, cloth);
    // The right side is laid over the whole triangle and shares its peak and right corner, so the
    // two faces meet without a gap.
    c.fillPolygon({{x + w * 0.5, y + h * 0.05}, {x + w * 0.98, y + h * 0.93}, {x + w * 0.72, y + h * 0.93}}, cloth.scaled(0.8));
    // The open flap: a dark way in.
    c.fillPolygon({{x + w * 0.38, y + h * 0.93}, {x + w * 0.5, y + h * 0.42}, {x + w * 0.62, y + h * 0.93}}, Rgba::hex(0x2a1a12));
    // The pole rises 0.02 h above the cell; the clip set in paintFurniture cuts that part off.
    c.capsule({x + w * 0.5, y + h * 0.05}, {x + w * 0.5, y - h * 0.02}, w * 0.012, p.wood);
    c.fillPolygon({{x + w * 0.5, y}, {x + w * 0.62, y + h * 0.03}, {x + w * 0.5, y + h * 0.06}}, p.accent);
}

// The seed moves the crown between 0.42 w and 0.58 w while the foot stays in the middle, so palms
// lean to either side.
void palm(Canvas& c, double x, double y, double w, double h, const Palette& p, unsigned seed) {
    footShadow(c, x + w / 2, y + h * 0.95, w * 0.3, h * 0.04);
    double bx = x + w * 0.5, by = y + h * 0.96, tx = x + w * (0.42 + 0.16 * noise(1, 1, seed)), ty = y + h * 0.26;
    for (int i = 0; i < 12; ++i) {
        // Twelve discs make eleven steps, so dividing by 11 puts the first at the foot and the
        // last exactly at the crown. Their radius shrinks from 0.08 w to 0.05 w, and alternating
        // shades give the trunk its rings.
        double k = i / 11.0;
        c.fillCircle(bx + (tx - bx) * k, by + (ty - by) * k, w * (0.08 - 0.03 * k), p.wood.scaled(i % 2 ? 0.85 : 1));
    }
    for (int i = 0; i < 8; ++i) {
        // Eight fronds fan over the upper half circle, from pi on the left to 2 pi on the right.
        // Each bends at mid, which is raised by 0.04 h, and hangs at tip, lowered by 0.12 h. The
        // leftmost goes from 0.25 w left of the crown, slightly up, to 0.48 w left and down.
        double a = kPi + i * kPi / 7;
        Pt mid{tx + std::cos(a) * w * 0.25, ty + std::sin(a) * h * 0.08 - h * 0.04};
        Pt tip{tx + std::cos(a) * w * 0.48, ty + std::sin(a) * h * 0.1 + h * 0.12};
        c.capsule({tx, ty}, mid, w * 0.05, p.leaf);
        c.capsule(mid, tip, w * 0.035, p.leaf.scaled(0.85));
    }
    // Drawn last to cover the point where the fronds meet.
    c.fillCircle(tx, ty + h * 0.02, w * 0.05, Rgba::hex(0x6a4a20));
}

void pine(Canvas& c, double x, double y, double w, double h, const Palette& p) {
    footShadow(c, x + w / 2, y + h * 0.95, w * 0.4, h * 0.04);
    c.fillRect(x + w * 0.44, y + h * 0.78, w * 0.12, h * 0.2, p.wood.scaled(0.7));
    for (int i = 0; i < 4; ++i) {
        // Tiers widen downwards: the first spans 0.02 h to 0.36 h with a half width of 0.22 w, the
        // fourth 0.56 h to 0.81 h with 0.49 w. Each lower tip starts above the previous tier's
        // base, so no sky shows between them, and the fourth tier hides the top of the trunk.
        double t = y + h * (0.02 + i * 0.18), b = y + h * (0.36 + i * 0.15), half = w * (0.22 + i * 0.09);
        c.fillPolygon({{x + w * 0.5 - half, b}, {x + w * 0.5, t}, {x + w * 0.5 + half, b}}, p.leaf.scaled(1.0 - i * 0.06));
        // Using 0.45 for both the width and the height of the cap keeps its sides on the tier's
        // own edges.
        if (p.snowy)
            c.fillPolygon({{x + w * 0.5 - half * 0.45, t + (b - t) * 0.45}, {x + w * 0.5, t}, {x + w * 0.5 + half * 0.45, t + (b - t) * 0.45}},
                          Rgba::hex(0xf4f8ff));
    }
}

void deadTree(Canvas& c, double x, double y, double w, double h, const Palette& p, unsigned seed) {
    footShadow(c, x + w / 2, y + h * 0.95, w * 0.3, h * 0.04);
    Pt base{x + w * 0.5, y + h * 0.97}, fork{x + w * 0.5, y + h * 0.45};
    c.capsule(base, fork, w * 0.07, p.wood.scaled(0.75));
    for (int i = 0; i < 5; ++i) {
        // The branches fan 0.5 radians apart around straight up, the outer ones 1 radian to the
        // side. The jitter is at most 0.15 either way for noise between 0 and 1, less than half
        // the step, so neighbours cannot swap places.
        double a = -kPi / 2 + (i - 2) * 0.5 + (noise(i, 2, seed) - 0.5) * 0.3;
        Pt tip{fork.x + std::cos(a) * w * 0.42, fork.y + std::sin(a) * h * 0.4};
        c.capsule(fork, tip, w * 0.03, p.wood.scaled(0.7));
    }
}

// Also the stand-by for a kind paintFurniture does not know. The lighter ellipses shift up and to
// the left, as if lit from there.
void rock(Canvas& c, double x, double y, double w, double h, const Palette& p, unsigned seed) {
    footShadow(c, x + w / 2, y + h * 0.9, w * 0.48, h * 0.08);
    const Rgba s = p.stone.mix(p.stone.scaled(0.8), noise(3, 1, seed));
    c.fillEllipse(x + w * 0.5, y + h * 0.6, w * 0.45, h * 0.34, s.scaled(0.8));
    c.fillEllipse(x + w * 0.46, y + h * 0.52, w * 0.38, h * 0.3, s);
    c.fillEllipse(x + w * 0.38, y + h * 0.42, w * 0.16, h * 0.1, s.mix(Rgba::hex(0xffffff), 0.25));
    // The snow's top edge, 0.34 - 0.12 = 0.22 h, is that of the main stone, 0.52 - 0.30, so it
    // sits flush on the crown.
    if (p.snowy) c.fillEllipse(x + w * 0.46, y + h * 0.34, w * 0.3, h * 0.12, Rgba::hex(0xf4f8ff));
}

// paintFurniture sends four kinds here. The last branch takes whatever is not crate, barrel or
// jar, so a new kind routed to this painter needs its own branch before it.
void goods(Canvas& c, double x, double y, double w, double h, const Palette& p, const std::string& kind) {
    footShadow(c, x + w / 2, y + h * 0.93, w * 0.45, h * 0.06);
    const Rgba dark = p.wood.scaled(0.55);
    if (kind == "crate") {
        c.fillRect(x + w * 0.1, y + h * 0.25, w * 0.8, h * 0.7, p.wood);
        c.fillRect(x + w * 0.1, y + h * 0.25, w * 0.8, h * 0.16, p.wood.scaled(1.15));
        c.strokeRoundRect(x + w * 0.1, y + h * 0.25, w * 0.8, h * 0.7, 1, std::max(1.0, w * 0.05), dark);
        c.capsule({x + w * 0.14, y + h * 0.45}, {x + w * 0.86, y + h * 0.9}, std::max(0.8, w * 0.035), dark);
    } else if (kind == "barrel") {
        c.fillRoundRect(x + w * 0.14, y + h * 0.2, w * 0.72, h * 0.76, w * 0.2, p.wood);
        for (double by : {0.34, 0.62, 0.86}) c.fillRect(x + w * 0.14, y + h * by, w * 0.72, h * 0.05, Rgba::hex(0x4a4a50));
        // The lid goes over the rounded top of the body and is lighter, so the barrel seems to be
        // seen from slightly above.
        c.fillEllipse(x + w * 0.5, y + h * 0.22, w * 0.34, h * 0.07, p.wood.scaled(1.2));
    } else if (kind == "jar") {
        c.fillEllipse(x + w * 0.5, y + h * 0.64, w * 0.36, h * 0.3, p.roof.mix(p.wall, 0.3));
        c.fillRect(x + w * 0.36, y + h * 0.18, w * 0.28, h * 0.2, p.roof.mix(p.wall, 0.3));
        c.fillEllipse(x + w * 0.5, y + h * 0.18, w * 0.2, h * 0.05, p.roof.scaled(0.6));
    } else { // sacks
        // Centres at 0.28, 0.5 and 0.72 w with a half width of 0.18 w make the sacks overlap. The
        // middle one sits 0.12 h higher, and each is 6 percent darker than the one before, which
        // keeps their outlines apart.
        for (int i = 0; i < 3; ++i)
            c.fillEllipse(x + w * (0.28 + i * 0.22), y + h * (0.64 - (i == 1) * 0.12), w * 0.18, h * 0.3, Rgba::hex(0xcdb888).scaled(1 - i * 0.06));
    }
}

void fence(Canvas& c, double x, double y, double w, double h, const Palette& p) {
    // Seven pointed posts stand 0.155 w apart, the last ending at 0.985 w. The rails follow them,
    // so the boards run in front of the posts.
    for (int i = 0; i <= 6; ++i) {
        double px = x + w * (0.02 + i * 0.155);
        c.fillRect(px, y + h * 0.1, w * 0.035, h * 0.85, p.wood.scaled(0.85));
        c.fillPolygon({{px, y + h * 0.1}, {px + w * 0.0175, y}, {px + w * 0.035, y + h * 0.1}}, p.wood.scaled(0.85));
    }
    for (double ry : {0.3, 0.62}) c.fillRect(x, y + h * ry, w, h * 0.09, p.wood);
    // The bottom board the fence stands on.
    c.fillRect(x, y + h * 0.74, w, h * 0.2, p.wood.scaled(0.9));
    // The strip from 0.27 h to 0.31 h overlaps the upper rail, which begins at 0.3 h, so the snow
    // rests on it.
    if (p.snowy) c.fillRect(x, y + h * 0.27, w, h * 0.04, Rgba::hex(0xf4f8ff));
}

void lamp(Canvas& c, double x, double y, double w, double h) {
    footShadow(c, x + w / 2, y + h * 0.96, w * 0.4, h * 0.025);
    c.fillRect(x + w * 0.44, y + h * 0.2, w * 0.12, h * 0.78, Rgba::hex(0x3a3028));
    c.fillRoundRect(x + w * 0.22, y + h * 0.04, w * 0.56, h * 0.18, w * 0.12, Rgba::hex(0x3a3028));
    // The glow comes before the pane, so the light spreads over the lamp's housing while the pane
    // keeps its own colour.
    c.glow(x + w * 0.5, y + h * 0.13, w * 0.45, Rgba::hex(0xffc060, 0.8), false);
    c.fillRoundRect(x + w * 0.3, y + h * 0.07, w * 0.4, h * 0.12, w * 0.1, Rgba::hex(0xffd890));
}

void well(Canvas& c, double x, double y, double w, double h, const Palette& p) {
    footShadow(c, x + w / 2, y + h * 0.9, w * 0.5, h * 0.08);
    for (double px : {0.12, 0.82}) c.fillRect(x + w * px, y + h * 0.05, w * 0.06, h * 0.55, p.wood);
    c.fillPolygon({{x + w * 0.02, y + h * 0.12}, {x + w * 0.5, y}, {x + w * 0.98, y + h * 0.12}}, p.roof);
    // The ring starts at 0.5 h and the posts end at 0.6 h, so drawing it after them hides their
    // feet. The water comes last, inside the ring's upper edge.
    c.fillRoundRect(x + w * 0.06, y + h * 0.5, w * 0.88, h * 0.42, w * 0.2, p.stone);
    c.fillEllipse(x + w * 0.5, y + h * 0.52, w * 0.4, h * 0.1, Rgba::hex(0x20303a));
}

// The caller decides on broken: never for the palace style, otherwise when the seed's noise is
// below 0.5. A broken shaft starts at 0.35 h instead of 0.1 h and has no capital.
void column(Canvas& c, double x, double y, double w, double h, const Palette& p, bool broken) {
    footShadow(c, x + w / 2, y + h * 0.95, w * 0.5, h * 0.03);
    c.fillRect(x + w * 0.08, y + h * 0.88, w * 0.84, h * 0.1, p.stone.scaled(0.85));
    const double top = broken ? 0.35 : 0.1;
    c.fillRect(x + w * 0.2, y + h * top, w * 0.6, h * (0.88 - top), p.stone);
    for (int i = 0; i < 3; ++i) c.fillRect(x + w * (0.3 + i * 0.16), y + h * top, w * 0.04, h * (0.88 - top), p.stone.scaled(0.85));
    // The peak at 0.29 h rises from the shaft's left edge and slopes down into its right side, so
    // the break looks slanted rather than sawn off.
    if (broken) c.fillPolygon({{x + w * 0.2, y + h * top}, {x + w * 0.5, y + h * (top - 0.06)}, {x + w * 0.8, y + h * (top + 0.04)}}, p.stone);
    else c.fillRect(x + w * 0.06, y + h * 0.03, w * 0.88, h * 0.08, p.stone.mix(p.accent, 0.2));
}

void statue(Canvas& c, double x, double y, double w, double h, const Palette& p) {
    footShadow(c, x + w / 2, y + h * 0.95, w * 0.5, h * 0.03);
    c.fillRect(x + w * 0.1, y + h * 0.66, w * 0.8, h * 0.32, p.stone.scaled(0.85));
    // The figure takes 30 percent of the accent colour to stand out from its plain stone plinth.
    const Rgba s = p.stone.mix(p.accent, 0.3);
    c.fillEllipse(x + w * 0.5, y + h * 0.14, w * 0.14, h * 0.07, s);
    c.fillPolygon({{x + w * 0.3, y + h * 0.66}, {x + w * 0.36, y + h * 0.22}, {x + w * 0.64, y + h * 0.22}, {x + w * 0.7, y + h * 0.66}}, s);
    c.capsule({x + w * 0.64, y + h * 0.26}, {x + w * 0.8, y + h * 0.08}, w * 0.05, s);
}

void hedge(Canvas& c, double x, double y, double w, double h, const Palette& p, unsigned seed) {
    footShadow(c, x + w / 2, y + h * 0.92, w * 0.5, h * 0.08);
    c.fillRoundRect(x + w * 0.03, y + h * 0.2, w * 0.94, h * 0.74, h * 0.3, p.leaf.scaled(0.85));
    // Leaf tufts in a slightly brighter green break up the smooth body. Their centres stay between
    // 0.3 h and 0.7 h for noise from 0 to 1, so with a radius of 0.12 h they keep within the
    // body's height.
    for (int i = 0; i < 14; ++i)
        c.fillCircle(x + w * (0.08 + 0.84 * noise(i, 1, seed)), y + h * (0.3 + 0.4 * noise(i, 2, seed)), h * 0.12, p.leaf.scaled(1.05));
}

void fountain(Canvas& c, double x, double y, double w, double h, const Palette& p) {
    footShadow(c, x + w / 2, y + h * 0.9, w * 0.5, h * 0.08);
    c.fillEllipse(x + w * 0.5, y + h * 0.7, w * 0.46, h * 0.22, p.stone.scaled(0.85));
    c.fillEllipse(x + w * 0.5, y + h * 0.66, w * 0.4, h * 0.16, Rgba::hex(0x4a90c8));
    c.fillRect(x + w * 0.44, y + h * 0.3, w * 0.12, h * 0.36, p.stone);
    c.fillEllipse(x + w * 0.5, y + h * 0.3, w * 0.2, h * 0.06, p.stone);
    // Five jets fan out from one point above the pillar and land between 0.32 w and 0.68 w, well
    // inside the water, which spans 0.1 w to 0.9 w.
    for (int i = -2; i <= 2; ++i) c.capsule({x + w * 0.5, y + h * 0.24}, {x + w * (0.5 + i * 0.09), y + h * 0.5}, w * 0.012, Rgba::hex(0xc8e8ff, 0.8));
}

void snowman(Canvas& c, double x, double y, double w, double h) {
    footShadow(c, x + w / 2, y + h * 0.93, w * 0.4, h * 0.05);
    // The radii follow w but the centres follow h: the balls are 0.36 h apart and their radii add
    // up to 0.58 w, so they touch as long as h is no more than about 1.6 times w.
    c.fillCircle(x + w * 0.5, y + h * 0.72, w * 0.34, Rgba::hex(0xf4f8ff));
    c.fillCircle(x + w * 0.5, y + h * 0.36, w * 0.24, Rgba::hex(0xffffff));
    c.fillCircle(x + w * 0.42, y + h * 0.33, w * 0.03, Rgba::hex(0x202020));
    c.fillCircle(x + w * 0.58, y + h * 0.33, w * 0.03, Rgba::hex(0x202020));
    c.fillPolygon({{x + w * 0.5, y + h * 0.37}, {x + w * 0.72, y + h * 0.4}, {x + w * 0.5, y + h * 0.41}}, Rgba::hex(0xe07a20));
    c.fillRect(x + w * 0.3, y + h * 0.5, w * 0.4, h * 0.05, Rgba::hex(0xb03030));
}

// Takes a single colour instead of the Palette because two kinds share it: stalagmite passes the
// stone colour without a glow, crystal the accent colour with one.
void spike(Canvas& c, double x, double y, double w, double h, const Rgba& s, bool glow) {
    c.fillEllipse(x + w / 2, y + h * 0.92, w * 0.45, h * 0.06, Rgba{0, 0, 0, 0.22});
    c.fillPolygon({{x + w * 0.12, y + h * 0.95}, {x + w * 0.44, y + h * 0.02}, {x + w * 0.88, y + h * 0.95}}, s);
    // The shaded face reuses the tip and the right corner of the main spike; move those points
    // together or the edge will split.
    c.fillPolygon({{x + w * 0.44, y + h * 0.02}, {x + w * 0.88, y + h * 0.95}, {x + w * 0.6, y + h * 0.95}}, s.scaled(0.8));
    c.fillPolygon({{x + w * 0.02, y + h * 0.95}, {x + w * 0.2, y + h * 0.5}, {x + w * 0.34, y + h * 0.95}}, s.scaled(0.9));
    if (glow) c.glow(x + w * 0.45, y + h * 0.5, w * 0.5, s.withAlpha(0.35), true);
}

void mound(Canvas& c, double x, double y, double w, double h, const Palette& p) {
    c.fillEllipse(x + w * 0.5, y + h * 0.62, w * 0.48, h * 0.34, p.ground.scaled(0.75));
    // The lighter, smaller ellipse sits 0.06 h higher than the one below it, which leaves a darker
    // rim at the foot. The dark hole goes on top, a little off centre.
    c.fillEllipse(x + w * 0.5, y + h * 0.56, w * 0.4, h * 0.26, p.ground.scaled(0.88));
    c.fillEllipse(x + w * 0.56, y + h * 0.6, w * 0.14, h * 0.1, Rgba::hex(0x1a120c));
}

void reeds(Canvas& c, double x, double y, double w, double h, const Palette& p, unsigned seed) {
    c.fillEllipse(x + w / 2, y + h * 0.88, w * 0.42, h * 0.08, Rgba::hex(0x2a3a2a, 0.4));
    c.fillEllipse(x + w / 2, y + h * 0.86, w * 0.24, h * 0.1, p.leaf.scaled(0.6)); // the clump's root
    for (int i = 0; i < 16; ++i) {
        // For noise from 0 to 1 the stalks are rooted between 0.15 w and 0.85 w and end between
        // 0.05 h and 0.4 h. The next line lets the tips lean by up to 0.1 w either way.
        double bx = x + w * (0.15 + 0.7 * noise(i, 1, seed)), tip = y + h * (0.05 + 0.35 * noise(i, 2, seed));
        c.capsule({bx, y + h * 0.92}, {bx + w * (noise(i, 3, seed) - 0.5) * 0.2, tip}, std::max(0.8, w * 0.015), p.leaf.scaled(0.8 + 0.3 * noise(i, 4, seed)));
        // Every fourth stalk carries a seed head: numbers 0, 4, 8 and 12 of the sixteen.
        if (i % 4 == 0) c.fillEllipse(bx, tip + h * 0.05, w * 0.025, h * 0.07, p.wood.scaled(0.7));
    }
}

void ice(Canvas& c, double x, double y, double w, double h, const Palette& p) {
    c.fillEllipse(x + w / 2, y + h * 0.9, w * 0.45, h * 0.07, Rgba{0, 0, 0, 0.2});
    // Here i is a colour, not an index: the accent mixed with 40 percent wall and slightly
    // see-through, so the ground shows faintly through the block.
    const Rgba i = p.accent.mix(p.wall, 0.4).withAlpha(0.92);
    c.fillPolygon({{x + w * 0.08, y + h * 0.94}, {x + w * 0.14, y + h * 0.3}, {x + w * 0.5, y + h * 0.06}, {x + w * 0.86, y + h * 0.34}, {x + w * 0.92, y + h * 0.94}}, i);
    // The darker right-hand facet shares three corners with the outline. Being laid over the first
    // layer, it also lets less of the ground through.
    c.fillPolygon({{x + w * 0.5, y + h * 0.06}, {x + w * 0.86, y + h * 0.34}, {x + w * 0.92, y + h * 0.94}, {x + w * 0.6, y + h * 0.94}}, i.scaled(0.82));
    c.capsule({x + w * 0.26, y + h * 0.34}, {x + w * 0.4, y + h * 0.7}, w * 0.02, Rgba::hex(0xffffff, 0.8));
}

void brazier(Canvas& c, double x, double y, double w, double h, const Palette& p) {
    footShadow(c, x + w / 2, y + h * 0.95, w * 0.45, h * 0.04);
    c.fillRect(x + w * 0.42, y + h * 0.45, w * 0.16, h * 0.5, Rgba::hex(0x4a3a30));
    c.fillRoundRect(x + w * 0.28, y + h * 0.86, w * 0.44, h * 0.11, w * 0.04, p.stone.scaled(0.6)); // its foot
    c.fillPolygon({{x + w * 0.1, y + h * 0.32}, {x + w * 0.9, y + h * 0.32}, {x + w * 0.7, y + h * 0.5}, {x + w * 0.3, y + h * 0.5}}, p.stone.scaled(0.7));
    c.glow(x + w * 0.5, y + h * 0.22, w * 0.5, Rgba::hex(0xff9030, 0.7), false);
    // The flame's base and the bowl's rim both lie at 0.32 h. It follows the glow so that its
    // colour stays solid.
    c.fillPolygon({{x + w * 0.3, y + h * 0.32}, {x + w * 0.5, y + h * 0.02}, {x + w * 0.7, y + h * 0.32}}, Rgba::hex(0xffb040));
}

void ruin(Canvas& c, double x, double y, double w, double h, const Palette& p, unsigned seed) {
    footShadow(c, x + w / 2, y + h * 0.92, w * 0.5, h * 0.06);
    for (int row = 0; row < 4; ++row) {
        // Rows are counted from the ground up and lose a block each: 4, 3, 2, 1.
        const int n = 4 - row;
        for (int i = 0; i < n; ++i) {
            // A noise value below 0.2 leaves a block out. The ground row is exempt, so the ruin
            // keeps its full footing whatever the seed.
            if (noise(i, row, seed) < 0.2 && row > 0) continue;
            // Each row shifts right by a quarter block, so row 1 covers blocks 0.25 to 3.25 of the
            // four. Rows are 0.17 h apart but blocks 0.15 h tall, and that difference shows as the
            // joint between them.
            double bw = w * 0.9 / 4, bx = x + w * 0.05 + (i + row * 0.25) * bw, by = y + h * (0.8 - row * 0.17);
            c.fillRect(bx + 1, by, bw - 2, h * 0.15, p.stone.scaled(0.85 + 0.2 * noise(i, row + 9, seed)));
        }
    }
}

void cliff(Canvas& c, double x, double y, double w, double h, const Palette& p, unsigned seed) {
    // The room's rock face, strata and cracks, rubble at its foot.
    c.gradientRect(x, y, w, h * 0.9, p.wall.scaled(1.1), p.wall.scaled(0.7));
    // Six strata from 0.1 h to 0.75 h, drawn before the cracks so that the cracks cut across them.
    for (int i = 0; i < 6; ++i) c.fillRect(x, y + h * (0.1 + i * 0.13), w, h * 0.02, p.wall.scaled(0.8));
    for (int i = 0; i < 5; ++i) {
        // The first noise argument picks the crack and the second the property, here 1 for its
        // place and 2 for its lean of at most 0.1 w. The rubble below uses 3, so it does not line
        // up with the cracks.
        double cx = x + w * noise(i, 1, seed);
        c.capsule({cx, y + h * 0.1}, {cx + w * (noise(i, 2, seed) - 0.5) * 0.2, y + h * 0.8}, std::max(0.8, w * 0.008), p.wall.scaled(0.55));
    }
    for (int i = 0; i < 7; ++i)
        c.fillEllipse(x + w * (0.05 + 0.9 * noise(i, 3, seed)), y + h * 0.88, w * 0.06, h * 0.06, p.stone.scaled(0.8));
    if (p.snowy) c.fillRect(x, y, w, h * 0.08, Rgba::hex(0xe8f4ff));
}

void floorPatch(Canvas& c, double x, double y, double w, double h, const Palette& p, unsigned seed, const std::string& style) {
    // Walked over: cracks in stone, moss, drifted sand or snow, faint enough to stay ground.
    const bool wet = style == "marsh" || style == "oasiscave";
    // The order matters: a wet style gets moss even before snow is considered, then snowy styles
    // get white, and the rest darkened ground. Wetness is tested by style name here because the
    // Palette has no flag for it.
    const Rgba tint = wet ? p.leaf.withAlpha(0.28) : p.snowy ? Rgba::hex(0xffffff, 0.35) : p.ground.scaled(0.8).withAlpha(0.3);
    // For noise from 0 to 1 the patches stay inside the cell: centres from 0.2 w to 0.8 w with a
    // half width of 0.2 w, and 0.3 h to 0.7 h with 0.22 h. They are see-through, so overlaps grow
    // stronger.
    for (int i = 0; i < 9; ++i)
        c.fillEllipse(x + w * (0.2 + 0.6 * noise(i, 1, seed)), y + h * (0.3 + 0.4 * noise(i, 2, seed)), w * 0.2, h * 0.22, tint);
    for (int i = 0; i < 4; ++i) {
        // The cracks use noise arguments 4 to 7, apart from the patches' 1 and 2, so the two are
        // scattered separately. The second end lies at most 0.2 w and 0.2 h from the first.
        Pt a{x + w * (0.2 + 0.6 * noise(i, 4, seed)), y + h * (0.3 + 0.4 * noise(i, 5, seed))};
        Pt b{a.x + w * (noise(i, 6, seed) - 0.5) * 0.4, a.y + h * (noise(i, 7, seed) - 0.5) * 0.4};
        c.capsule(a, b, std::max(0.8, w * 0.005), p.stone.scaled(0.5).withAlpha(0.5));
    }
}

void rug(Canvas& c, double x, double y, double w, double h, const Palette& p) {
    // The slight transparency lets a little of the ground show through the cloth.
    c.fillRoundRect(x + w * 0.04, y + h * 0.08, w * 0.92, h * 0.84, 3, p.cloth.withAlpha(0.9));
    c.strokeRoundRect(x + w * 0.1, y + h * 0.18, w * 0.8, h * 0.64, 2, std::max(1.0, h * 0.04), p.accent);
    c.fillPolygon({{x + w * 0.5, y + h * 0.28}, {x + w * 0.7, y + h * 0.5}, {x + w * 0.5, y + h * 0.72}, {x + w * 0.3, y + h * 0.5}}, p.accent.mix(p.wall, 0.4));
}

// A bed seen from above and a little in front: frame, mattress, pillow at the head (left), a folded blanket.
void bed(Canvas& c, double x, double y, double w, double h, const Palette& p) {
    footShadow(c, x + w * 0.5, y + h * 0.9, w * 0.46, h * 0.1);
    // Corner radii follow the shorter side, so a long flat cell does not get corners rounder than
    // its height allows.
    c.fillRoundRect(x + w * 0.03, y + h * 0.12, w * 0.94, h * 0.78, std::min(w, h) * 0.08, p.wood.scaled(0.8));
    c.fillRoundRect(x + w * 0.07, y + h * 0.18, w * 0.86, h * 0.62, std::min(w, h) * 0.06, Rgba::hex(0xf2ead8));
    c.fillRoundRect(x + w * 0.1, y + h * 0.24, w * 0.2, h * 0.5, std::min(w, h) * 0.06, Rgba::hex(0xffffff));
    // The blanket starts at 0.42 w while the pillow ends at 0.3 w, which leaves a strip of bare
    // sheet between them.
    c.fillRoundRect(x + w * 0.42, y + h * 0.18, w * 0.51, h * 0.62, std::min(w, h) * 0.05, p.cloth);
    c.capsule({x + w * 0.46, y + h * 0.3}, {x + w * 0.9, y + h * 0.3}, std::max(1.0, h * 0.03), p.accent);
    // The headboard is drawn last, over the left end of the frame, and stands out 0.02 h beyond it
    // above and below.
    c.fillRect(x + w * 0.03, y + h * 0.1, w * 0.05, h * 0.82, p.wood.scaled(0.6));
}

// A low table with a jug and two cups.
void table(Canvas& c, double x, double y, double w, double h, const Palette& p) {
    footShadow(c, x + w * 0.5, y + h * 0.92, w * 0.42, h * 0.08);
    // The back legs and the shelf board low between the legs: where it stands, it is solid.
    for (double lx : {0.24, 0.7}) c.fillRect(x + w * lx, y + h * 0.5, w * 0.05, h * 0.32, p.wood.scaled(0.45));
    c.fillRect(x + w * 0.14, y + h * 0.72, w * 0.72, h * 0.08, p.wood.scaled(0.5));
    // The front legs reach 0.92 h but the back ones stop at 0.82 h, which puts those farther away.
    // The table top comes next and hides the upper ends of both pairs.
    for (double lx : {0.14, 0.8}) c.fillRect(x + w * lx, y + h * 0.45, w * 0.06, h * 0.47, p.wood.scaled(0.6));
    c.fillRoundRect(x + w * 0.06, y + h * 0.3, w * 0.88, h * 0.22, std::min(w, h) * 0.06, p.wood);
    c.fillRect(x + w * 0.06, y + h * 0.46, w * 0.88, h * 0.06, p.wood.scaled(0.7));
    c.fillEllipse(x + w * 0.36, y + h * 0.26, w * 0.1, h * 0.12, p.roof.mix(p.wall, 0.3));
    c.fillRect(x + w * 0.33, y + h * 0.08, w * 0.06, h * 0.1, p.roof.mix(p.wall, 0.3));
    for (double cx : {0.6, 0.72}) c.fillRoundRect(x + w * cx, y + h * 0.22, w * 0.07, h * 0.09, 1, p.wall.scaled(0.9));
}

// A loose board lying in the snow, nailed at one end, and the brass button that peeps out from under it.
void hatch(Canvas& c, double x, double y, double w, double h, const Palette& p) {
    c.fillEllipse(x + w * 0.5, y + h * 0.55, w * 0.48, h * 0.42, p.ground.scaled(0.82));
    c.fillRoundRect(x + w * 0.1, y + h * 0.2, w * 0.8, h * 0.5, std::min(w, h) * 0.06, p.wood);
    // Two grooves split the single board into three planks.
    for (double by : {0.36, 0.53}) c.fillRect(x + w * 0.1, y + h * by, w * 0.8, h * 0.03, p.wood.scaled(0.6));
    for (double nx : {0.16, 0.8}) c.fillCircle(x + w * nx, y + h * 0.28, std::min(w, h) * 0.03, p.stone.scaled(0.5));
    c.fillCircle(x + w * 0.62, y + h * 0.8, std::min(w, h) * 0.09, Rgba::hex(0x8a6418));
    // The bright disc is smaller and sits 0.02 h higher than the dark one, which leaves a shaded
    // rim mostly below it.
    c.fillCircle(x + w * 0.62, y + h * 0.78, std::min(w, h) * 0.065, Rgba::hex(0xe0b040));
}

// A valve's wheel handle: a rim, four spokes and a hub.
void wheelHandle(Canvas& c, double cx, double cy, double r) {
    const Rgba iron = Rgba::hex(0xe07a40), dark = Rgba::hex(0x8a3a1a);
    c.strokeCircle(cx, cy, r, r * 0.22, dark);
    // The lighter ring is narrower, 0.14 r over 0.22 r, so a dark edge of 0.04 r remains on both
    // sides of the rim.
    c.strokeCircle(cx, cy, r, r * 0.14, iron);
    for (int k = 0; k < 4; ++k) {
        const double a = k * M_PI / 4 * 2 + M_PI / 4;
        // A line through the centre shows as two opposite spokes. The hub is drawn afterwards to
        // cover the crossing.
        c.capsule({cx - std::cos(a) * r, cy - std::sin(a) * r * 0.6}, {cx + std::cos(a) * r, cy + std::sin(a) * r * 0.6}, r * 0.07, iron);
    }
    c.fillCircle(cx, cy, r * 0.2, dark);
}

// A valve handle lying in a heap of rubble, to be picked up.
void valveHandle(Canvas& c, double x, double y, double w, double h, const Palette& p, unsigned seed) {
    // The rubble goes down first so that the handle lies on top and stays readable. Its stones
    // keep to the lower part of the cell, with centres from 0.55 h to 0.9 h for noise between 0
    // and 1.
    for (int k = 0; k < 6; ++k) {
        const double rx = x + w * (0.15 + 0.7 * noise(k, 3, seed)), ry = y + h * (0.55 + 0.35 * noise(k, 7, seed));
        c.fillEllipse(rx, ry, w * 0.12, h * 0.09, p.stone.scaled(0.7 + 0.3 * noise(k, 5, seed)));
    }
    wheelHandle(c, x + w * 0.5, y + h * 0.5, std::min(w, h) * 0.3);
}

// A length of pipe along the wall with a socket where a valve's handle fits.
void pipeSocket(Canvas& c, double x, double y, double w, double h, const Palette& p) {
    const Rgba pipe = p.stone.scaled(0.75), shine = p.stone.scaled(1.1);
    // The pipe fills the cell from edge to edge, with no margin at either side, so it seems to run
    // on along the wall.
    c.fillRoundRect(x, y + h * 0.3, w, h * 0.3, h * 0.12, pipe);
    c.fillRect(x, y + h * 0.34, w, h * 0.05, shine);
    c.fillRoundRect(x + w * 0.35, y + h * 0.18, w * 0.3, h * 0.54, w * 0.06, pipe.scaled(0.8));
    // The hole's centre, at 0.5 w and 0.45 h, is also where the valvewheel kind puts its wheel;
    // move both together.
    c.fillCircle(x + w * 0.5, y + h * 0.45, std::min(w, h) * 0.12, Rgba::hex(0x1a1410));
}

void bones(Canvas& c, double x, double y, double w, double h) {
    const Rgba b = Rgba::hex(0xece4d0);
    // Thickness and skull size follow h, while the long bones stretch with w. The two bones cross
    // near the middle of the cell.
    c.capsule({x + w * 0.15, y + h * 0.4}, {x + w * 0.7, y + h * 0.7}, h * 0.07, b);
    c.capsule({x + w * 0.3, y + h * 0.75}, {x + w * 0.8, y + h * 0.35}, h * 0.07, b);
    c.fillCircle(x + w * 0.82, y + h * 0.55, h * 0.18, b);
    c.fillCircle(x + w * 0.78, y + h * 0.52, h * 0.05, Rgba::hex(0x3a3028));
}

void puddle(Canvas& c, double x, double y, double w, double h, const Palette& p) {
    c.fillEllipse(x + w * 0.5, y + h * 0.5, w * 0.46, h * 0.4, p.accent.scaled(0.6).withAlpha(0.75));
    // The pale streak lies above and left of the middle, a reflection on the see-through water.
    c.fillEllipse(x + w * 0.4, y + h * 0.42, w * 0.18, h * 0.08, Rgba::hex(0xffffff, 0.35));
}

void dung(Canvas& c, double x, double y, double w, double h) {
    // A beast's leavings on the lane: a dark heap of lumps on its own stain.
    c.fillEllipse(x + w * 0.5, y + h * 0.82, w * 0.48, h * 0.16, Rgba{0, 0, 0, 0.22});
    const Rgba b = Rgba::hex(0x4a2f1c), hi = Rgba::hex(0x6e4a30);
    // Three lumps, each narrower and higher than the last: half widths 0.42, 0.3 and 0.16 w at
    // 0.68, 0.48 and 0.3 h. They overlap in height, so the heap has no gaps.
    c.fillEllipse(x + w * 0.5, y + h * 0.68, w * 0.42, h * 0.2, b);
    c.fillEllipse(x + w * 0.48, y + h * 0.48, w * 0.3, h * 0.17, b);
    c.fillEllipse(x + w * 0.53, y + h * 0.3, w * 0.16, h * 0.13, b);
    c.fillEllipse(x + w * 0.4, y + h * 0.6, w * 0.12, h * 0.06, hi);
    c.fillEllipse(x + w * 0.45, y + h * 0.42, w * 0.08, h * 0.05, hi);
}

void door(Canvas& c, double x, double y, double w, double h, const Palette& p) {
    // A door frame standing on the door's spot: posts, a lintel, the dark way in, a step.
    c.fillEllipse(x + w / 2, y + h * 0.95, w * 0.5, h * 0.04, Rgba{0, 0, 0, 0.25});
    c.fillRoundRect(x + w * 0.16, y + h * 0.12, w * 0.68, h * 0.84, w * 0.3, Rgba::hex(0x1a100a));
    // The leaf fills just the left part of the opening, 0.2 w to 0.42 w, so the rest stays dark
    // and the door looks ajar.
    c.fillRect(x + w * 0.2, y + h * 0.3, w * 0.22, h * 0.66, p.wood.scaled(0.85));
    c.fillCircle(x + w * 0.38, y + h * 0.64, w * 0.03, p.accent);
    for (double px : {0.04, 0.84}) c.fillRect(x + w * px, y + h * 0.1, w * 0.12, h * 0.86, p.stone);
    // The lintel ends at 0.14 h and the opening starts at 0.12 h, so drawing it later closes the
    // joint over the doorway.
    c.fillRoundRect(x + w * 0.0, y + h * 0.02, w * 1.0, h * 0.12, w * 0.05, p.roof);
    c.fillRect(x + w * 0.1, y + h * 0.94, w * 0.8, h * 0.06, p.stone.scaled(0.8));
}

void mouth(Canvas& c, double x, double y, double w, double h, const Palette& p) {
    // A way down: a dark opening ringed with stones, steps going in.
    c.fillEllipse(x + w * 0.5, y + h * 0.55, w * 0.48, h * 0.42, p.stone.scaled(0.7));
    c.fillEllipse(x + w * 0.5, y + h * 0.55, w * 0.38, h * 0.32, Rgba::hex(0x0c0806));
    // Steps lead inward: each is 0.1 h higher, 0.08 w narrower and darker. Moving the left edge by
    // 0.04 w, half the loss in width, keeps them centred on 0.5 w.
    for (int i = 0; i < 3; ++i) c.fillRect(x + w * (0.3 + i * 0.04), y + h * (0.62 - i * 0.1), w * (0.4 - i * 0.08), h * 0.05, p.stone.scaled(0.5 - i * 0.1));
}

void wall(Canvas& c, double x, double y, double w, double h, const Palette& p, unsigned seed) {
    // A stretch of town wall: coursed stones under a coping, its foot in shade; a handhold crack or two.
    footShadow(c, x + w / 2, y + h * 0.95, w * 0.52, h * 0.05);
    const double top = y + h * 0.12, base = y + h * 0.95;
    c.fillRect(x, top, w, base - top, p.stone);
    // Courses are about 14 canvas units high, with at least three. For h = 200 the face is 166
    // high, which gives 11 rows of about 15.1; dividing by the row count afterwards makes them
    // fill the face exactly.
    const int rows = std::max(3, static_cast<int>((base - top) / 14));
    const double rh = (base - top) / rows;
    for (int r = 0; r < rows; ++r) {
        const double off = (r % 2) * 0.5;
        // Odd rows start half a stone to the left for a running bond. Their end stones are cut to
        // the wall by the max and min below: bx = -0.5 covers 0 to 0.5 and bx = 3.5 covers 3.5 to
        // 4.
        for (double bx = -off; bx < 4; bx += 1) {
            const double x0 = x + std::max(0.0, bx) * w / 4, x1 = x + std::min(4.0, bx + 1) * w / 4;
            // The inset of 1 on each side leaves the base colour as mortar. Doubling bx turns the
            // half steps into whole numbers, 1, 3, 5 in an odd row and 0, 2, 4 in an even one, so
            // each stone has its own noise index.
            c.fillRect(x0 + 1, top + r * rh + 1, x1 - x0 - 2, rh - 2, p.stone.scaled(0.82 + 0.25 * noise(static_cast<int>(bx * 2), r, seed)));
        }
    }
    c.fillRect(x, base - rh * 0.6, w, rh * 0.6, p.stone.scaled(0.7));
    c.capsule({x + w * 0.62, top + (base - top) * 0.2}, {x + w * 0.58, top + (base - top) * 0.7}, std::max(0.8, w * 0.006), p.stone.scaled(0.45));
    c.fillRect(x - w * 0.01, y + h * 0.04, w * 1.02, h * 0.1, p.stone.scaled(1.12));
    if (p.snowy) c.fillRoundRect(x - w * 0.01, y, w * 1.02, h * 0.07, h * 0.03, Rgba::hex(0xf4f8ff));
}

void window(Canvas& c, double x, double y, double w, double h, const Palette& p) {
    // The inside of a room's wall with a window in it: plaster, a frame, shutters, the night or day beyond.
    c.fillRect(x, y, w, h, p.wall.scaled(0.92));
    c.fillRect(x, y + h * 0.86, w, h * 0.14, p.wood.scaled(0.8));
    // The pane's rectangle is the reference for the rest. The frame reaches 0.03 w beyond it, and
    // the shutters begin exactly where the frame ends: the left one covers wx - 0.13 w to wx -
    // 0.03 w.
    const double wx = x + w * 0.3, wy = y + h * 0.18, ww = w * 0.4, wh = h * 0.5;
    c.fillRoundRect(wx - w * 0.03, wy - h * 0.03, ww + w * 0.06, wh + h * 0.06, w * 0.05, p.wood);
    // The view is a fixed pale blue gradient, the same for every style.
    c.gradientRect(wx, wy, ww, wh, Rgba::hex(0x9cc4e8), Rgba::hex(0xdcecf8));
    c.fillRect(wx + ww / 2 - w * 0.01, wy, w * 0.02, wh, p.wood);
    c.fillRect(wx, wy + wh / 2 - h * 0.01, ww, h * 0.02, p.wood);
    for (double sx : {wx - w * 0.13, wx + ww + w * 0.03}) c.fillRect(sx, wy, w * 0.1, wh, p.wood.scaled(0.9));
    c.fillRect(wx - w * 0.05, wy + wh + h * 0.02, ww + w * 0.1, h * 0.05, p.wood.scaled(1.1));
}

void river(Canvas& c, double x, double y, double w, double h, const Palette& p, unsigned seed) {
    // Running water between two banks: the banks' sand, the deep middle, ripples drawn along the flow.
    c.fillRect(x, y, w, h, p.ground.scaled(0.85));
    // The water covers 0.12 h to 0.88 h, leaving a strip of the ground colour above and below as
    // the banks.
    c.gradientRect(x, y + h * 0.12, w, h * 0.76, p.accent.scaled(0.85), p.accent.scaled(0.55));
    c.fillRect(x, y + h * 0.12, w, h * 0.05, Rgba::hex(0xffffff, 0.25));
    for (int i = 0; i < 14; ++i) {
        const double rx = x + w * noise(i, 1, seed), ry = y + h * (0.22 + 0.6 * noise(i, 2, seed));
        // Ripples run level, along the flow. One that starts near the right edge would pass it by
        // up to 0.06 w, where the cell's clip cuts it.
        c.capsule({rx, ry}, {rx + w * 0.06, ry}, std::max(0.8, h * 0.012), Rgba::hex(0xffffff, 0.4));
    }
    for (int i = 0; i < 9; ++i) c.fillEllipse(x + w * noise(i, 3, seed), y + h * 0.9, w * 0.03, h * 0.04, p.stone);
}

void gate(Canvas& c, double x, double y, double w, double h, const Palette& p) {
    // A gate in a wall: two towers with battlements and the arched way between them, its doors shut.
    footShadow(c, x + w / 2, y + h * 0.95, w * 0.52, h * 0.05);
    // The towers take 0 to 0.28 w and 0.72 w to 1, and the middle wall fills exactly the 0.44 w
    // between them. Changing a tower's width means changing that wall too.
    for (double tx : {0.0, 0.72}) {
        c.fillRect(x + w * tx, y + h * 0.12, w * 0.28, h * 0.83, p.stone.scaled(0.95));
        for (int i = 0; i < 3; ++i) c.fillRect(x + w * (tx + 0.01 + i * 0.1), y + h * 0.04, w * 0.06, h * 0.09, p.stone.scaled(0.95));
        c.fillRoundRect(x + w * (tx + 0.1), y + h * 0.3, w * 0.08, h * 0.14, w * 0.03, Rgba::hex(0x2a1a10));
    }
    c.fillRect(x + w * 0.28, y + h * 0.22, w * 0.44, h * 0.73, p.stone.scaled(0.85));
    c.fillRoundRect(x + w * 0.34, y + h * 0.4, w * 0.32, h * 0.58, w * 0.15, Rgba::hex(0x1a100a));
    // The two leaves end at 0.495 w and start at 0.505 w, so the dark archway shows through as the
    // seam. The iron bands are laid over both.
    c.fillRect(x + w * 0.36, y + h * 0.5, w * 0.135, h * 0.45, p.wood.scaled(0.8));
    c.fillRect(x + w * 0.505, y + h * 0.5, w * 0.135, h * 0.45, p.wood.scaled(0.75));
    for (double by : {0.6, 0.8}) c.fillRect(x + w * 0.36, y + h * by, w * 0.28, h * 0.03, Rgba::hex(0x3a3028));
}

void burntStall(Canvas& c, double x, double y, double w, double h, unsigned seed) {
    // What a fire left of a market stall: charred posts, a fallen beam, rags of its awning, ash around.
    c.fillEllipse(x + w * 0.5, y + h * 0.88, w * 0.5, h * 0.1, Rgba::hex(0x2a2420, 0.55));
    const Rgba charred = Rgba::hex(0x2e241e), ember = Rgba::hex(0x8a3a1a);
    c.fillRect(x + w * 0.1, y + h * 0.3, w * 0.06, h * 0.6, charred);
    c.fillRect(x + w * 0.84, y + h * 0.45, w * 0.06, h * 0.45, charred);
    c.capsule({x + w * 0.12, y + h * 0.32}, {x + w * 0.75, y + h * 0.7}, std::max(1.0, h * 0.04), charred.scaled(1.2));
    // Four rags hang 0.15 w apart. Only the lowest point varies with the seed, from 0.5 h to 0.6 h
    // for noise between 0 and 1, so they look torn to different lengths.
    for (int i = 0; i < 4; ++i) {
        const double rx = x + w * (0.18 + 0.15 * i);
        c.fillPolygon({{rx, y + h * 0.36}, {rx + w * 0.1, y + h * 0.38}, {rx + w * 0.04, y + h * (0.5 + 0.1 * noise(i, 1, seed))}},
                      Rgba::hex(0x5a2a20).mix(charred, 0.5));
    }
    c.fillRect(x + w * 0.2, y + h * 0.72, w * 0.6, h * 0.12, charred.scaled(1.4));
    // The embers lie at 0.78 h, the middle of the charred counter drawn just before, which spans
    // 0.72 h to 0.84 h.
    for (int i = 0; i < 5; ++i) c.fillCircle(x + w * (0.25 + 0.12 * i), y + h * 0.78, std::max(0.8, w * 0.015), ember);
}

void gasTank(Canvas& c, double x, double y, double w, double h) {
    // A riveted iron tank on its feet, a wheel valve and a gauge on its face, a pipe to the rock.
    footShadow(c, x + w / 2, y + h * 0.95, w * 0.46, h * 0.05);
    const Rgba iron = Rgba::hex(0x6f7a80), dark = Rgba::hex(0x2c3236), rust = Rgba::hex(0x8a4a2a), glow = Rgba::hex(0x9ad06a);
    // The feet start at 0.82 h and the tank's body ends at 0.86 h, so drawing them first tucks
    // their tops behind it.
    c.fillRect(x + w * 0.2, y + h * 0.82, w * 0.1, h * 0.14, dark);
    c.fillRect(x + w * 0.7, y + h * 0.82, w * 0.1, h * 0.14, dark);
    c.fillRoundRect(x + w * 0.1, y + h * 0.12, w * 0.8, h * 0.74, w * 0.36, iron);
    c.fillRoundRect(x + w * 0.16, y + h * 0.16, w * 0.18, h * 0.64, w * 0.09, iron.scaled(1.25));
    for (double by : {0.3, 0.52, 0.72}) c.fillRect(x + w * 0.1, y + h * by, w * 0.8, h * 0.035, dark);
    c.fillEllipse(x + w * 0.66, y + h * 0.62, w * 0.1, h * 0.05, rust.withAlpha(0.7));
    c.capsule({x + w * 0.5, y + h * 0.12}, {x + w * 0.5, y + h * 0.02}, w * 0.05, dark);
    c.capsule({x + w * 0.5, y + h * 0.02}, {x + w * 0.98, y + h * 0.02}, w * 0.05, dark);
    // The gauge is built in layers: a dark rim, a smaller bright face, then the needle from its
    // centre.
    c.fillCircle(x + w * 0.5, y + h * 0.42, w * 0.12, dark);
    c.fillCircle(x + w * 0.5, y + h * 0.42, w * 0.08, glow);
    c.capsule({x + w * 0.5, y + h * 0.42}, {x + w * 0.56, y + h * 0.37}, w * 0.015, dark);
    c.fillCircle(x + w * 0.74, y + h * 0.4, w * 0.09, rust);
    c.fillCircle(x + w * 0.74, y + h * 0.4, w * 0.04, dark);
}

void arrow(Canvas& c, double x, double y, double w, double h, const Palette& p, const std::string& dir) {
    // A way out along the path: a worn patch and a chevron pointing off the room's edge.
    c.fillEllipse(x + w * 0.5, y + h * 0.5, w * 0.48, h * 0.44, p.ground.scaled(0.78).withAlpha(0.55));
    // Right is the default, so a word other than left, up or down also points right.
    double ax = 1, ay = 0;
    if (dir == "left") ax = -1;
    else if (dir == "up") ax = 0, ay = -1;
    else if (dir == "down") ax = 0, ay = 1;
    const double cx = x + w / 2, cy = y + h / 2, r = std::min(w, h) * 0.34;
    // Turns a point given as f along the arrow and s across it, in units of r, into canvas
    // coordinates, so one list of corners serves four directions. For up, f = 1 and s = 0 give the
    // point r above the centre.
    auto at = [&](double f, double s) { return Pt{cx + ax * f * r - ay * s * r, cy + ay * f * r + ax * s * r}; };
    const Rgba edge = Rgba::hex(0x2a1a10, 0.85), face = Rgba::hex(0xfff2c8, 0.95);
    for (int pass = 0; pass < 2; ++pass) {
        // The head and the shaft, each convex, the dark rim first.
        const double g = pass == 0 ? 0.12 : 0.0;
        const Rgba col = pass == 0 ? edge : face;
        c.fillPolygon({at(1.0 + g, 0), at(-0.1 - g, 0.9 + g), at(-0.1 - g, -0.9 - g)}, col);
        // The shaft's front edge at 0 gets no rim offset because it lies under the head, which
        // begins at -0.1 and is still about 0.82 wide to each side there, against 0.38 for the
        // shaft.
        c.fillPolygon({at(0.0, 0.38 + g), at(-0.95 - g, 0.38 + g), at(-0.95 - g, -0.38 - g), at(0.0, -0.38 - g)}, col);
    }
}

// A cog wheel seen flat: its ring of teeth, the hub and the spokes' holes.
void cog(Canvas& c, double cx, double cy, double r, const Rgba& metal) {
    std::vector<Pt> rim;
    for (int i = 0; i < 32; ++i) {
        // The 32 points go round in pairs, two at 0.8 r and two at r, which gives 8 teeth with
        // flat tops. Squeezing y by 0.6 on the next line lays the wheel on the floor.
        const double a = i * kPi / 16, rr = (i / 2) % 2 ? r : r * 0.8;
        rim.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr * 0.6});
    }
    c.fillPolygon(rim, metal.scaled(0.6));
    // The bright face is raised by 0.04 r over the darker rim, which gives the wheel some
    // thickness. Its 0.43 to 0.72 keeps about the same squeeze as the rim.
    c.fillEllipse(cx, cy - r * 0.04, r * 0.72, r * 0.43, metal);
    c.fillEllipse(cx, cy, r * 0.22, r * 0.13, metal.scaled(0.35));
}

// The inventor's floor: cogs of every size, a spanner and a spring where he dropped them.
void cogs(Canvas& c, double x, double y, double w, double h, unsigned seed) {
    const Rgba brass = Rgba::hex(0xc8a050), iron = Rgba::hex(0x8a9098);
    // Five cogs spread from 0.14 w to 0.86 w, brass and iron in turn. The seed sets their height
    // in the cell and a radius of 0.14 to 0.26 of the shorter side for noise from 0 to 1.
    for (int i = 0; i < 5; ++i)
        cog(c, x + w * (0.14 + 0.18 * i), y + h * (0.35 + 0.35 * noise(i, 2, seed)), std::min(w, h) * (0.14 + 0.12 * noise(i, 3, seed)),
            i % 2 ? iron : brass);
    c.capsule({x + w * 0.2, y + h * 0.85}, {x + w * 0.5, y + h * 0.72}, std::max(1.0, h * 0.04), iron.scaled(0.8));
    c.fillCircle(x + w * 0.2, y + h * 0.85, std::max(1.5, h * 0.07), iron.scaled(0.8));
    // Six overlapping rings, 0.03 w apart, read as the coils of the spring.
    for (int i = 0; i < 6; ++i) c.strokeCircle(x + w * (0.7 + i * 0.03), y + h * 0.8, h * 0.08, std::max(0.8, h * 0.02), brass.scaled(0.8));
}

// A tall shelf against the wall, its boards laden with jars, books, cogs and tools.
void shelf(Canvas& c, double x, double y, double w, double h, const Palette& p, unsigned seed) {
    footShadow(c, x + w / 2, y + h * 0.96, w * 0.5, h * 0.04);
    c.fillRect(x + w * 0.04, y + h * 0.02, w * 0.92, h * 0.94, p.wood.scaled(0.55));
    for (double sx : {0.04, 0.9}) c.fillRect(x + w * sx, y + h * 0.02, w * 0.06, h * 0.94, p.wood);
    for (int b = 0; b < 4; ++b) {
        // Boards lie at 0.24, 0.46, 0.68 and 0.9 h. With a board 0.035 h thick, 0.185 h is left
        // for goods, and the tallest, the books, take 0.15 h.
        const double by = y + h * (0.24 + b * 0.22);
        c.fillRect(x + w * 0.04, by, w * 0.92, h * 0.035, p.wood.scaled(1.1));
        for (int i = 0; i < 5; ++i) {
            // One noise value picks what stands in each of the five places: below 0.3 a jar, below
            // 0.6 three books, below 0.85 a cog, otherwise a stone lump. A value of 0.7 thus gives
            // a cog.
            const double ix = x + w * (0.14 + i * 0.16), what = noise(i, b, seed);
            if (what < 0.3) c.fillRoundRect(ix, by - h * 0.12, w * 0.1, h * 0.12, 2, p.accent.mix(p.cloth, noise(i, b + 9, seed)));
            else if (what < 0.6) for (int k = 0; k < 3; ++k) c.fillRect(ix + k * w * 0.035, by - h * 0.15, w * 0.03, h * 0.15, p.cloth.scaled(0.7 + 0.15 * k));
            else if (what < 0.85) cog(c, ix + w * 0.05, by - h * 0.04, w * 0.07, Rgba::hex(0xc8a050));
            else c.fillEllipse(ix + w * 0.05, by - h * 0.05, w * 0.06, h * 0.05, p.stone.scaled(0.7));
        }
    }
}

// A wooden chair, its back to the wall.
void chair(Canvas& c, double x, double y, double w, double h, const Palette& p) {
    footShadow(c, x + w / 2, y + h * 0.94, w * 0.42, h * 0.06);
    c.fillRect(x + w * 0.2, y + h * 0.08, w * 0.6, h * 0.45, p.wood.scaled(0.8));
    c.fillRect(x + w * 0.28, y + h * 0.16, w * 0.44, h * 0.06, p.wood.scaled(1.1));
    // The back legs, and the rungs that brace the legs under the seat.
    for (double lx : {0.26, 0.66}) c.fillRect(x + w * lx, y + h * 0.6, w * 0.08, h * 0.24, p.wood.scaled(0.45));
    c.fillRect(x + w * 0.2, y + h * 0.76, w * 0.6, h * 0.05, p.wood.scaled(0.5));
    for (double lx : {0.16, 0.76}) c.fillRect(x + w * lx, y + h * 0.55, w * 0.08, h * 0.38, p.wood.scaled(0.6));
    // The seat comes last because it covers the lower edge of the back and the tops of the legs.
    c.fillRoundRect(x + w * 0.1, y + h * 0.5, w * 0.8, h * 0.14, 2, p.wood);
}

// The inventor's drawing pinned to the wall: the iron tank on its feet in white lines on blue paper.
void blueprint(Canvas& c, double x, double y, double w, double h) {
    // Paper and ink are fixed colours, so the drawing looks the same in each style. Line widths
    // follow w but have lower limits, which keeps the thin strokes visible on a small cell.
    const Rgba paper = Rgba::hex(0x2a5a9a), ink = Rgba::hex(0xe8f0ff);
    c.fillRect(x + w * 0.04, y + h * 0.04, w * 0.92, h * 0.86, paper);
    c.strokeRoundRect(x + w * 0.08, y + h * 0.08, w * 0.84, h * 0.78, 1, std::max(1.0, w * 0.01), ink.withAlpha(0.6));
    c.strokeRoundRect(x + w * 0.3, y + h * 0.2, w * 0.4, h * 0.5, w * 0.18, std::max(1.0, w * 0.012), ink);
    for (double by : {0.35, 0.5}) c.capsule({x + w * 0.3, y + h * by}, {x + w * 0.7, y + h * by}, std::max(0.6, w * 0.005), ink);
    for (double lx : {0.36, 0.6}) c.capsule({x + w * lx, y + h * 0.7}, {x + w * lx, y + h * 0.8}, std::max(0.6, w * 0.008), ink);
    c.strokeCircle(x + w * 0.5, y + h * 0.42, w * 0.05, std::max(0.6, w * 0.008), ink);
    c.capsule({x + w * 0.7, y + h * 0.3}, {x + w * 0.85, y + h * 0.3}, std::max(0.6, w * 0.006), ink);
    for (double px : {0.1, 0.9}) c.fillCircle(x + w * px, y + h * 0.08, std::max(1.0, w * 0.02), Rgba::hex(0xc03020));
}

// The inside of a room's back wall: planked panels, a beam along the top and the skirting.
void roomWall(Canvas& c, double x, double y, double w, double h, const Palette& p) {
    c.fillRect(x, y, w, h, p.wall.scaled(0.8));
    // The step is a sixth of the width but at least 8: a wall 60 wide gets seams every 10, one 30
    // wide every 8. The lower limit also keeps the loop moving forward on a very narrow cell. The
    // beam and skirting are drawn afterwards, over the seams' ends.
    for (double px = x; px < x + w; px += std::max(8.0, w / 6)) c.fillRect(px, y, std::max(1.0, w * 0.006), h * 0.86, p.wall.scaled(0.62));
    c.fillRect(x, y, w, h * 0.1, p.wood.scaled(0.7));
    c.fillRect(x, y + h * 0.86, w, h * 0.14, p.wood.scaled(0.8));
}

// The Sky Temple: a stone hall on its terrace of steps, columns before its great door under a
// snowed roof, the bell in its gable.
void temple(Canvas& c, double x, double y, double w, double h, const Palette& p) {
    footShadow(c, x + w / 2, y + h * 0.95, w * 0.52, h * 0.05);
    const Rgba stone = p.stone.scaled(1.05), dark = Rgba::hex(0x2a2018);
    for (int i = 0; i < 3; ++i) c.fillRect(x + w * (0.02 + i * 0.03), y + h * (0.86 + i * 0.033), w * (0.96 - i * 0.06), h * 0.035, stone.scaled(0.9 - 0.06 * i));
    c.fillRect(x + w * 0.08, y + h * 0.4, w * 0.84, h * 0.46, stone.scaled(0.85));
    c.fillRoundRect(x + w * 0.4, y + h * 0.52, w * 0.2, h * 0.34, w * 0.1, dark);
    c.fillRect(x + w * 0.42, y + h * 0.6, w * 0.16, h * 0.26, p.wood.scaled(0.7));
    c.fillRect(x + w * 0.497, y + h * 0.6, w * 0.006, h * 0.26, dark);
    for (int i = 0; i < 6; ++i) {
        // Places 2 and 3 would stand at about 0.43 w and 0.57 w, in front of the door that spans
        // 0.4 w to 0.6 w. Leaving them out keeps two columns on each side, evenly about the
        // middle.
        if (i == 2 || i == 3) continue;
        const double cx = x + w * (0.14 + i * 0.144);
        c.fillRect(cx - w * 0.03, y + h * 0.44, w * 0.06, h * 0.42, stone);
        c.fillRect(cx - w * 0.012, y + h * 0.44, w * 0.01, h * 0.42, stone.scaled(0.8));
        c.fillRect(cx - w * 0.04, y + h * 0.42, w * 0.08, h * 0.03, stone.scaled(1.1));
    }
    c.fillRect(x + w * 0.05, y + h * 0.36, w * 0.9, h * 0.06, stone.scaled(1.1));
    c.fillPolygon({{x + w * 0.02, y + h * 0.37}, {x + w * 0.5, y + h * 0.06}, {x + w * 0.98, y + h * 0.37}}, p.roof);
    // This snow does not depend on p.snowy; the temple has it in any style.
    c.fillPolygon({{x + w * 0.06, y + h * 0.33}, {x + w * 0.5, y + h * 0.07}, {x + w * 0.94, y + h * 0.33}, {x + w * 0.5, y + h * 0.13}}, Rgba::hex(0xf4f8ff));
    c.fillCircle(x + w * 0.5, y + h * 0.24, w * 0.045, dark);
    // The bell is smaller than the dark opening behind it and hangs 0.01 h lower, so a dark edge
    // remains around it.
    c.fillCircle(x + w * 0.5, y + h * 0.25, w * 0.03, Rgba::hex(0xd0a040));
}

// Splits at hyphens. An empty string gives no words, two hyphens in a row give an empty word
// between them, and a trailing hyphen adds none.
std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    for (std::string w; std::getline(ss, w, '-');) out.push_back(w);
    return out;
}

} // namespace

// Returns false, with nothing drawn, when the name is not a piece of furniture, so a caller can
// try something else. The name decor-snow-shopstall-1-potion gives style snow, kind shopstall and
// potion as the ware; an unknown kind still returns true and is painted as a rock.
bool paintFurniture(Canvas& c, double x, double y, double w, double h, const std::string& name, const nlohmann::ordered_json& styles) {
    const auto wd = words(name);
    // Four words are required even for kinds that ignore the fourth; this check is what makes
    // wd[3] valid for the arrow. The fifth word is optional and is tested where it is used.
    if (wd.size() < 4 || wd[0] != "decor") return false;
    const std::string& style = wd[1];
    const std::string& kind = wd[2];
    const Palette p = paletteOf(style, styles);
    // The seed comes from the whole name, so names that differ in just one word can still give
    // different variations of the same kind.
    const unsigned seed = hashName(name);
    // Some painters reach past their cell, such as the tent's pole or the wall's coping, and the
    // clip keeps them off the neighbours. Rounding the far edges up keeps partly covered pixels: x
    // = 10.4 with w = 20.3 gives 10 to 31.
    c.setClip({static_cast<int>(x), static_cast<int>(y), static_cast<int>(std::ceil(x + w)), static_cast<int>(std::ceil(y + h))});
    if (kind == "house" || kind == "doorhouse") house(c, x, y, w, h, p, seed, false);
    else if (kind == "hut") house(c, x, y, w, h, p, seed, true);
    else if (kind == "stall" || kind == "shopstall") stall(c, x, y, w, h, p, seed, kind == "shopstall", wd.size() > 4 ? wd[4] : "");
    else if (kind == "tent") tent(c, x, y, w, h, p, seed);
    else if (kind == "palm") palm(c, x, y, w, h, p, seed);
    else if (kind == "pine") pine(c, x, y, w, h, p);
    else if (kind == "deadtree") deadTree(c, x, y, w, h, p, seed);
    else if (kind == "rock") rock(c, x, y, w, h, p, seed);
    else if (kind == "crate" || kind == "barrel" || kind == "jar" || kind == "sacks") goods(c, x, y, w, h, p, kind);
    else if (kind == "fence") fence(c, x, y, w, h, p);
    else if (kind == "lamp") lamp(c, x, y, w, h);
    else if (kind == "well") well(c, x, y, w, h, p);
    else if (kind == "column") column(c, x, y, w, h, p, style != "palace" && noise(1, 1, seed) < 0.5);
    else if (kind == "statue") statue(c, x, y, w, h, p);
    else if (kind == "hedge") hedge(c, x, y, w, h, p, seed);
    else if (kind == "fountain") fountain(c, x, y, w, h, p);
    else if (kind == "snowman") snowman(c, x, y, w, h);
    else if (kind == "stalagmite") spike(c, x, y, w, h, p.stone, false);
    else if (kind == "crystal") spike(c, x, y, w, h, p.accent, true);
    else if (kind == "mound") mound(c, x, y, w, h, p);
    else if (kind == "reeds") reeds(c, x, y, w, h, p, seed);
    else if (kind == "ice") ice(c, x, y, w, h, p);
    else if (kind == "brazier") brazier(c, x, y, w, h, p);
    else if (kind == "ruin") ruin(c, x, y, w, h, p, seed);
    else if (kind == "cliff") cliff(c, x, y, w, h, p, seed);
    else if (kind == "floor") floorPatch(c, x, y, w, h, p, seed, style);
    else if (kind == "rug") rug(c, x, y, w, h, p);
    else if (kind == "bed") bed(c, x, y, w, h, p);
    else if (kind == "table") table(c, x, y, w, h, p);
    else if (kind == "hatch") hatch(c, x, y, w, h, p);
    else if (kind == "valvehandle") valveHandle(c, x, y, w, h, p, seed);
    else if (kind == "pipesocket") pipeSocket(c, x, y, w, h, p);
    else if (kind == "valvewheel") { // a socket with its handle turned home
        // The socket must come first, since the wheel is laid over its hole. The centre repeats
        // the hole's position in pipeSocket.
        pipeSocket(c, x, y, w, h, p);
        wheelHandle(c, x + w * 0.5, y + h * 0.45, std::min(w, h) * 0.34);
    }
    else if (kind == "bones") bones(c, x, y, w, h);
    else if (kind == "puddle") puddle(c, x, y, w, h, p);
    else if (kind == "dung") dung(c, x, y, w, h);
    else if (kind == "door") door(c, x, y, w, h, p);
    else if (kind == "mouth") mouth(c, x, y, w, h, p);
    else if (kind == "arrow") arrow(c, x, y, w, h, p, wd[3]);
    else if (kind == "tank") gasTank(c, x, y, w, h);
    else if (kind == "wall") wall(c, x, y, w, h, p, seed);
    else if (kind == "window") window(c, x, y, w, h, p);
    else if (kind == "river") river(c, x, y, w, h, p, seed);
    else if (kind == "gate") gate(c, x, y, w, h, p);
    else if (kind == "burntstall") burntStall(c, x, y, w, h, seed);
    else if (kind == "cogs") cogs(c, x, y, w, h, seed);
    else if (kind == "shelf") shelf(c, x, y, w, h, p, seed);
    else if (kind == "chair") chair(c, x, y, w, h, p);
    else if (kind == "blueprint") blueprint(c, x, y, w, h);
    else if (kind == "roomwall") roomWall(c, x, y, w, h, p);
    else if (kind == "temple") temple(c, x, y, w, h, p);
    else rock(c, x, y, w, h, p, seed);
    // The clip stays on the canvas until this call, so a branch above must not return early, or
    // later drawing would be cut to this cell.
    c.clearClip();
    return true;
}

} // namespace artgen
