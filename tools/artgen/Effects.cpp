/*
 * Paints one frame of a spell, a blow, a weather layer, a quest mark or a projectile, taking shape
 * and colour from the name. paintEffect turns index and count into a time t, asks elementColour
 * for the tint, then takes the first branch whose word occurs in the name. Colour and shape are
 * thus picked separately: an "ice-hit" is a blue burst, not a ring of shards. Scattered particles
 * take their seed from the name, not the frame number, so each follows its own path through the
 * sequence. paintProjectile draws a few solid shapes and hands the rest to paintEffect.
 */
#include <algorithm>
#include <cmath>

#include "Painters.h"

namespace artgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
} // namespace

// The first match wins, so the order of the tests is the order of importance: "fire-poison" comes
// out green because the statuses are tested before the elements. Words match anywhere in the name,
// so "light" also covers "lightning". paintArtefact calls this as well, to light a lamp in its
// djinn's colour.
Rgba elementColour(const std::string& n) {
    // A status spark takes the status's colour, whatever effect carries it.
    if (has(n, "bleed")) return Rgba::hex(0xe02030);
    if (has(n, "poison")) return Rgba::hex(0x70e070);
    if (has(n, "curse")) return Rgba::hex(0xb070f0);
    if (has(n, "freez")) return Rgba::hex(0x90e0ff);
    if (has(n, "stun")) return Rgba::hex(0xffe040);
    if (has(n, "blind")) return Rgba::hex(0xb8b8c8);
    if (has(n, "barrel")) return Rgba::hex(0xa8703a);
    if (has(n, "explos")) return Rgba::hex(0xffd060);
    if (has(n, "fire") || has(n, "flame") || has(n, "alev") || has(n, "siraj") || has(n, "burn")) return Rgba::hex(0xff7a20);
    if (has(n, "ice") || has(n, "zima") || has(n, "frost") || has(n, "water") || has(n, "izliv")) return Rgba::hex(0x7fd8ff);
    if (has(n, "thunder") || has(n, "estel") || has(n, "light") || has(n, "spark")) return Rgba::hex(0xfff070);
    if (has(n, "wind") || has(n, "cyclone") || has(n, "vazdiin") || has(n, "levant")) return Rgba::hex(0xc8f0e0);
    if (has(n, "tree") || has(n, "zelen") || has(n, "heal-hp") || has(n, "poison") || has(n, "leaf")) return Rgba::hex(0x70e070);
    if (has(n, "heal-sp") || has(n, "soul") || has(n, "ayn")) return Rgba::hex(0x70b0ff);
    if (has(n, "blood") || has(n, "bleed") || has(n, "crit")) return Rgba::hex(0xe02030);
    if (has(n, "smoke") || has(n, "dust") || has(n, "dirt") || has(n, "sand") || has(n, "rock") || has(n, "stone"))
        return Rgba::hex(0xc8b090);
    if (has(n, "purple") || has(n, "voodoo") || has(n, "shiqq") || has(n, "curse") || has(n, "dark")) return Rgba::hex(0xb070f0);
    if (has(n, "arxa") || has(n, "shield") || has(n, "temiz")) return Rgba::hex(0xf0d080);
    // Anything else: a warm light with a hue of its own, the same every run.
    unsigned hsh = hashName(n);
    // Three bytes of the hash each drive one channel inside a bright range: red 0.75 to 1, green
    // 0.6 to 0.95, blue 0.4 to 0.9. A hash of 0x00ff00 gives 0.75, 0.95, 0.4. The ranges keep an
    // unknown effect from coming out dark.
    return Rgba{0.75 + 0.25 * ((hsh & 255) / 255.0), 0.6 + 0.35 * (((hsh >> 8) & 255) / 255.0), 0.4 + 0.5 * (((hsh >> 16) & 255) / 255.0), 1};
}

void paintEffect(Canvas& c, double x, double y, double w, double h, const std::string& name, int index, int count) {
    // t runs from 0 on the first frame to exactly 1 on the last. A single frame has no run, so it
    // takes the middle, 0.5, where the shapes are neither at their start nor faded out.
    const double t = count > 1 ? static_cast<double>(index) / (count - 1) : 0.5;
    const double cx = x + w / 2, cy = y + h / 2, r = std::min(w, h) / 2;
    const Rgba col = elementColour(name);
    // The sine is finished early, at t = 0.83. In numbers: 0.2 at the start, 1 near t = 0.42, and
    // back to 0.2 from 0.83 on. The 0.2 added at the end keeps the first and last frames visible.
    const double life = std::sin(std::min(1.0, t * 1.2) * kPi) * 0.8 + 0.2; // rises, then fades
    // Glows and splinters may reach past the cell; the clip keeps them out of its neighbours.
    c.setClip({static_cast<int>(x), static_cast<int>(y), static_cast<int>(std::ceil(x + w)), static_cast<int>(std::ceil(y + h))});
    // The word after the last space. With no space, find_last_of returns npos, and adding 1 wraps
    // it to 0, so the whole name is used.
    const std::string frame = name.substr(name.find_last_of(' ') + 1);
    if (has(name, "bonefx") && (frame == "snow" || frame == "dot" || frame == "long" || frame == "curve")) {
        // The weather's layers: flakes or grains strewn across the whole cell (the layer is drawn over the view
        // and drifts), each small and faint, with no shape of the cell's own that would stand still on screen.
        const unsigned seed = hashName(frame);
        const bool flakes = frame == "snow" || frame == "dot";
        const int n = flakes ? 70 : 40;
        for (int i = 0; i < n; ++i) {
            // The second argument of noise tells the properties of one grain apart (1 for x, 2 for
            // y, 3 for size). Reusing a number would tie two of them together, for instance lining
            // the grains up on a diagonal.
            const double px = x + noise(i, 1, seed) * w, py = y + noise(i, 2, seed) * h, k = 0.5 + noise(i, 3, seed);
            if (flakes) c.fillCircle(px, py, (frame == "snow" ? 1.6 : 0.9) * k, Rgba{1, 1, 1, 0.55 + 0.3 * noise(i, 4, seed)});
            else {
                // Only "curve" slants its grains; "long" and "dot" differ from their partners in
                // size alone.
                const double len = (frame == "long" ? 9 : 6) * k, bend = frame == "curve" ? 2.5 * k : 0;
                c.capsule({px, py}, {px + len, py + bend}, 0.5 * k, Rgba::hex(0xf0d8a8, 0.45));
            }
        }
    } else if (has(name, "gate-beam")) {
        // The ayn's gate: a band of spirit light from its sigil across the view, brightest along its middle.
        const int puffs = 24;
        for (int i = 0; i < puffs; ++i) {
            // k goes from 0 at the sigil to 1 at the far end, and the fade from 1 to 0.3, so the
            // glow's alpha falls from 0.35 to about 0.1 along the beam.
            const double k = static_cast<double>(i) / (puffs - 1), fade = 1 - 0.7 * k;
            c.glow(x + h * 0.4 + k * (w - h * 0.8), cy, h * 0.45, col.withAlpha(0.35 * fade), true);
        }
        // The core is painted over the puffs, tinted and wide first, then white and thin, and the
        // white one stops short of the tinted one's end.
        c.capsule({x + h * 0.2, cy}, {x + w - h * 0.3, cy}, h * 0.12, col.mix(Rgba{1, 1, 1, 1}, 0.4).withAlpha(0.7));
        c.capsule({x + h * 0.2, cy}, {x + w * 0.8, cy}, h * 0.04, Rgba{1, 1, 1, 0.9});
    } else if (has(name, "gate-sigil")) {
        // The sigil the gate opens from: an upright ring of light with the ayn's eye at its heart.
        c.glow(cx, cy, h * 0.45, col.withAlpha(0.5), true);
        c.fillEllipse(cx, cy, w * 0.42, h * 0.44, col.scaled(0.5).withAlpha(0.45));
        for (double k : {0.44, 0.34}) {
            // The cell's width and height scale separately, so the ring is an ellipse. It is built
            // from 24 short chords of 15 degrees each, because strokeCircle takes a single radius.
            for (int i = 0; i < 24; ++i) {
                const double a0 = i * 2 * kPi / 24, a1 = (i + 1) * 2 * kPi / 24;
                c.capsule({cx + std::cos(a0) * w * k, cy + std::sin(a0) * h * k}, {cx + std::cos(a1) * w * k, cy + std::sin(a1) * h * k},
                          std::max(1.0, w * 0.035), col.mix(Rgba{1, 1, 1, 1}, 0.5));
            }
        }
        c.fillEllipse(cx, cy, w * 0.16, h * 0.09, Rgba{1, 1, 1, 0.9});
        c.fillEllipse(cx, cy, w * 0.07, h * 0.06, col.scaled(0.4));
    } else if (has(name, "-ox")) {
        // A bull's head of light charging forward, horns first, fading as it goes.
        const double dx = -r * 0.5 * t, a = life;
        c.glow(cx + dx, cy, r * 0.9, col.withAlpha(0.5 * a), true);
        c.fillEllipse(cx + dx, cy + r * 0.1, r * 0.42, r * 0.5, col.withAlpha(0.8 * a));
        c.fillEllipse(cx + dx, cy + r * 0.45, r * 0.26, r * 0.18, Rgba{1, 1, 1, 0.6 * a});
        // One horn is described and the sign mirrors it to the other side.
        for (double side : {-1.0, 1.0})
            c.fillPolygon({{cx + dx + side * r * 0.3, cy - r * 0.25}, {cx + dx + side * r * 0.95, cy - r * 0.75},
                           {cx + dx + side * r * 0.5, cy - r * 0.1}},
                          Rgba{1, 1, 0.92, a});
    } else if (has(name, "juggle")) {
        // The tossed dagger, a turn of its blade a frame.
        const double a = t * 2 * kPi, l = std::max(w, h) * 0.42;
        // The h / w factor flattens the circle to the cell's shape. In a 40 x 20 cell l is 16.8,
        // so the tip reaches 16.8 sideways and 8.4 up and down, 0.42 of the cell each way.
        const Pt tip{cx + std::cos(a) * l, cy + std::sin(a) * l * (h / w)}, hilt{cx - std::cos(a) * l * 0.5, cy - std::sin(a) * l * 0.5 * (h / w)};
        c.capsule(hilt, tip, std::max(0.8, h * 0.08), Rgba::hex(0xd8dce4));
        c.capsule(hilt, {cx - std::cos(a) * l, cy - std::sin(a) * l * (h / w)}, std::max(0.8, h * 0.1), Rgba::hex(0x6a4020));
    } else if (has(name, "barrel")) {
        // Splinters of wood flying out from the blow, a flash at its heart.
        unsigned seed = hashName(name);
        // The flash shrinks and fades with 1 - t and has gone by the last frame, while the
        // splinters are still in the air.
        c.glow(cx, cy, r * 0.5 * (1 - t) + r * 0.1, Rgba{1, 0.95, 0.8, 0.8 * (1 - t)}, true);
        for (int i = 0; i < 10; ++i) {
            // The distance grows steadily with t, scaled for each splinter by its own noise, so
            // they don't travel as one ring.
            const double a = noise(i, 6, seed) * 2 * kPi, d = r * (0.15 + 0.75 * t) * (0.6 + 0.4 * noise(i, 7, seed));
            const double spin = a + t * 4 + i, len = r * 0.14;
            // The t * t term pulls the splinters down, slowly at first and then faster, as a fall
            // does.
            const Pt at{cx + std::cos(a) * d, cy + std::sin(a) * d + t * t * r * 0.3};
            c.capsule({at.x - std::cos(spin) * len, at.y - std::sin(spin) * len}, {at.x + std::cos(spin) * len, at.y + std::sin(spin) * len},
                      std::max(0.8, r * 0.035), col.scaled(0.8 + 0.3 * noise(i, 8, seed)).withAlpha(1 - 0.7 * t));
        }
    } else if (has(name, "hit-spark") && has(name, "straight")) {
        // A thrust's streak: a bright lens along the blow, sparks thrown forward, in the status's colour.
        unsigned seed = hashName(name);
        // The streak lengthens from 0.5 r to 0.95 r while it thins from 0.22 r to 0.09 r.
        const double len = r * (0.5 + 0.45 * t), thick = r * 0.22 * (1 - 0.6 * t);
        c.glow(cx, cy, r * (0.35 + 0.3 * t), col.withAlpha(0.7 * life), true);
        c.fillPolygon({{cx - len, cy}, {cx, cy - thick}, {cx + len, cy}, {cx, cy + thick}}, col.withAlpha(life));
        c.fillPolygon({{cx - len * 0.7, cy}, {cx, cy - thick * 0.4}, {cx + len * 0.8, cy}, {cx, cy + thick * 0.4}}, Rgba{1, 1, 1, life});
        for (int i = 0; i < 6; ++i) {
            // The angle is centred on the direction of larger x: a noise of 0.5 goes straight
            // ahead and a noise of 1 strays by 0.6 radians.
            const double a = (noise(i, 9, seed) - 0.5) * 1.2, d = r * (0.3 + 0.6 * t) * (0.6 + 0.4 * noise(i, 10, seed));
            c.capsule({cx + std::cos(a) * d * 0.5, cy + std::sin(a) * d * 0.5}, {cx + std::cos(a) * d, cy + std::sin(a) * d},
                      std::max(0.6, r * 0.03), col.mix(Rgba{1, 1, 1, 1}, 0.4).withAlpha(life));
        }
    } else if (has(name, "dirt")) {
        // The dust a heavy blow throws up: a dark smudge to multiply (melee), a big cloud, or a spray to one side.
        unsigned seed = hashName(name);
        const bool side = has(name, "dirt-side"), big = has(name, "dirt-big");
        // Each count is above 1, which the division by puffs - 1 below depends on.
        const int puffs = big ? 11 : side ? 9 : 7;
        for (int i = 0; i < puffs; ++i) {
            const double k = static_cast<double>(i) / (puffs - 1);
            double px, py;
            if (side) {
                // The spray spreads with time: its far end stands at 0.46 of the width when t is 0
                // and at 0.85 when t is 1. The sine below lifts the middle puffs, so the spray
                // arches.
                px = x + w * (0.2 + 0.65 * k * (0.4 + 0.6 * t));
                py = cy + r * 0.35 - r * 0.45 * std::sin(k * kPi) * (0.5 + t) * 0.6;
            } else {
                // At t = 0 the distance is 0, so the cloud bursts from a single point, then widens
                // and rises.
                const double a = noise(i, 11, seed) * 2 * kPi, d = r * (big ? 0.42 : 0.4) * t * (0.4 + 0.6 * noise(i, 12, seed));
                px = cx + std::cos(a) * d;
                py = cy + std::sin(a) * d * 0.6 - t * r * (big ? 0.35 : 0.2);
            }
            const double pr = r * (big ? 0.2 + 0.22 * t : 0.14 + 0.2 * t) * (side ? 1.1 - 0.5 * k : 1);
            const Rgba tone = has(name, "dirt-melee") ? col.scaled(0.55) : col.scaled(0.8 + 0.25 * noise(i, 13, seed));
            // The 0.08 added after the fade leaves a faint trace on the last frame.
            c.fillCircle(px, py, pr, tone.withAlpha((big || side ? 0.75 : 0.6) * (1 - t) + 0.08));
        }
    } else if (has(name, "slash") || has(name, "swing") || has(name, "blade") || has(name, "x-slash") || has(name, "crack") ||
               has(name, "punch")) {
        // The arc both turns and grows: at t = 0 it spans -0.9 to -0.4 of pi, a quarter turn, and
        // at t = 1 it spans -0.3 to 0.7, a half turn.
        double a0 = -kPi * 0.9 + t * kPi * 0.6, a1 = a0 + kPi * (0.5 + 0.5 * t);
        c.arcBand(cx, cy, r * 0.55, r * 0.9, a0, a1, col.withAlpha(life), true);
        // The white band lies inside the coloured one, 0.68 to 0.8 against 0.55 to 0.9, so the
        // colour shows as an edge on both sides.
        c.arcBand(cx, cy, r * 0.68, r * 0.8, a0, a1, Rgba{1, 1, 1, life}, true);
        // The second cut is the first one turned by half a circle.
        if (has(name, "x-slash")) c.arcBand(cx, cy, r * 0.55, r * 0.9, a0 + kPi, a1 + kPi, col.withAlpha(life), true);
    } else if (has(name, "hit") || has(name, "spark") || has(name, "thunder") || has(name, "kicked")) {
        unsigned seed = hashName(name);
        c.glow(cx, cy, r * (0.4 + 0.5 * t), col.withAlpha(life), true);
        for (int i = 0; i < 9; ++i) {
            double a = noise(i, 1, seed) * 2 * kPi, len = r * (0.3 + 0.6 * t) * (0.6 + 0.4 * noise(i, 2, seed));
            // A spark starts at 0.3 of its length, not at the centre, so the heart of the burst is
            // left to the glow.
            Pt from{cx + std::cos(a) * len * 0.3, cy + std::sin(a) * len * 0.3}, to{cx + std::cos(a) * len, cy + std::sin(a) * len};
            c.capsule(from, to, std::max(0.6, r * 0.04 * (1 - t)), Rgba{1, 1, 0.9, life});
        }
    } else if (has(name, "smoke") || has(name, "dust") || has(name, "sand") || has(name, "cloud") ||
               has(name, "puff")) {
        unsigned seed = hashName(name);
        for (int i = 0; i < 7; ++i) {
            double a = noise(i, 3, seed) * 2 * kPi, d = r * 0.5 * t * (0.5 + noise(i, 4, seed));
            // A puff grows from 0.2 r to 0.55 r as it drifts outward and up, while its alpha falls
            // from 0.8 to 0.1.
            c.fillCircle(cx + std::cos(a) * d, cy + std::sin(a) * d - t * r * 0.3, r * (0.2 + 0.35 * t),
                         col.scaled(0.8 + 0.2 * noise(i, 5, seed)).withAlpha(0.7 * (1 - t) + 0.1));
        }
    } else if (has(name, "fire") || has(name, "flame") || has(name, "burn")) {
        // The tongues go from the outermost to the innermost, each shorter, narrower and yellower
        // than the last: the heights run from 1.4 r down to 0.8 r. In the reverse order the big
        // one would cover the rest. They use fire colours of their own, not col.
        for (int i = 0; i < 5; ++i) {
            double k = i / 4.0, sway = std::sin(t * 2 * kPi + i) * r * 0.12;
            double fh = r * (1.4 - k * 0.6);
            std::vector<Pt> tongue{{cx - r * 0.45 * (1 - k * 0.5) + sway, y + h * 0.95},
                                   {cx + sway * 2, y + h * 0.95 - fh},
                                   {cx + r * 0.45 * (1 - k * 0.5) + sway, y + h * 0.95}};
            c.fillPolygon(tongue, Rgba::hex(0xff5010).mix(Rgba::hex(0xffe080), k).withAlpha(0.85));
        }
        c.glow(cx, y + h * 0.75, r * 0.8, Rgba::hex(0xffa040, 0.6), true);
    } else if (has(name, "cyclone") || has(name, "wind") || has(name, "tornado")) {
        for (int i = 0; i < 7; ++i) {
            // The rings rise from a narrow foot at 0.9 of the height to a wide top at 0.1. Each
            // starts 0.9 radians after the one below, which twists the column.
            double k = i / 6.0, rr = r * (0.25 + 0.7 * k), ty = y + h * (0.9 - 0.8 * k);
            double a0 = t * 2 * kPi + i * 0.9;
            c.arcBand(cx, ty, rr * 0.35, rr * 0.5, a0, a0 + kPi * 1.3, col.withAlpha(0.75), true);
        }
    } else if (has(name, "ice") || has(name, "shard") || has(name, "crest") || has(name, "crystal")) {
        for (int i = 0; i < 6; ++i) {
            // Six shards, 60 degrees apart, grow from 0.5 r to 0.9 r and turn together by half a
            // radian.
            double a = i * kPi / 3 + t * 0.5, len = r * (0.5 + 0.4 * t);
            c.fillPolygon({{cx + std::cos(a - 0.2) * r * 0.15, cy + std::sin(a - 0.2) * r * 0.15},
                           {cx + std::cos(a) * len, cy + std::sin(a) * len},
                           {cx + std::cos(a + 0.2) * r * 0.15, cy + std::sin(a + 0.2) * r * 0.15}},
                          col.withAlpha(0.85 * life + 0.15));
        }
        c.glow(cx, cy, r * 0.5, Rgba{1, 1, 1, 0.5 * life}, true);
    } else if (has(name, "quest-progress")) {
        // A quest under way: a violet mark with three dots, unlike the gold "!" of one to take.
        c.fillCircle(cx, cy, r * 0.7, Rgba::hex(0x9a6fd8));
        c.strokeCircle(cx, cy, r * 0.7, r * 0.12, Rgba::hex(0x4a2a80));
        for (int i = -1; i <= 1; ++i) c.fillCircle(cx + i * r * 0.3, cy, r * 0.11, Rgba::hex(0xffffff));
    } else if (has(name, "emoji") || has(name, "quest") || has(name, "mark")) {
        c.fillCircle(cx, cy, r * 0.7, Rgba::hex(0xffd040));
        c.strokeCircle(cx, cy, r * 0.7, r * 0.12, Rgba::hex(0x8a5a10));
        c.capsule({cx, cy - r * 0.4}, {cx, cy + r * 0.05}, r * 0.1, Rgba::hex(0x5a3010));
        c.fillCircle(cx, cy + r * 0.32, r * 0.1, Rgba::hex(0x5a3010));
    } else {
        // A glow with a ring that spreads: heals, buffs, souls, casts.
        c.glow(cx, cy, r * (0.5 + 0.5 * t), col.withAlpha(life), true);
        c.strokeCircle(cx, cy, r * (0.3 + 0.6 * t), std::max(1.0, r * 0.06), col.withAlpha(life * 0.8));
        for (int i = 0; i < 5; ++i) {
            double a = i * 2 * kPi / 5 + t * 2;
            // Five motes leave the centre, circling as they go, and drift upward.
            c.glow(cx + std::cos(a) * r * 0.6 * t, cy + std::sin(a) * r * 0.6 * t - t * r * 0.2, r * 0.15, Rgba{1, 1, 1, life}, true);
        }
    }
    c.clearClip();
}

void paintProjectile(Canvas& c, double x, double y, double w, double h, const std::string& name, int index, int count) {
    // Divided by count, not count - 1, because a flight repeats: four frames of an axe stand at 0,
    // 90, 180 and 270 degrees, and the next round starts at 0 without showing one angle twice.
    const double cx = x + w / 2, cy = y + h / 2, t = count > 1 ? static_cast<double>(index) / count : 0;
    c.setClip({static_cast<int>(x), static_cast<int>(y), static_cast<int>(std::ceil(x + w)), static_cast<int>(std::ceil(y + h))});
    if (has(name, "arrow")) {
        c.capsule({x + w * 0.15, cy}, {x + w * 0.85, cy}, std::max(0.8, h * 0.07), Rgba::hex(0x8a6030));
        // The arrow flies to the left: the head is at the left end and the feathers at the right.
        c.fillPolygon({{x + w * 0.02, cy}, {x + w * 0.2, cy - h * 0.25}, {x + w * 0.2, cy + h * 0.25}}, Rgba::hex(0xd0d0d8));
        c.fillPolygon({{x + w * 0.8, cy}, {x + w * 0.98, cy - h * 0.3}, {x + w * 0.92, cy}, {x + w * 0.98, cy + h * 0.3}}, Rgba::hex(0xe0e0e0));
        if (has(name, "ayn") || has(name, "spirit")) c.glow(cx, cy, w * 0.45, Rgba::hex(0x70b0ff, 0.7), true);
    } else if (has(name, "axe")) {
        double a = t * 2 * kPi;
        Pt head{cx + std::cos(a) * w * 0.3, cy + std::sin(a) * h * 0.3}, tail{cx - std::cos(a) * w * 0.3, cy - std::sin(a) * h * 0.3};
        c.capsule(head, tail, std::min(w, h) * 0.06, Rgba::hex(0x7a5028));
        c.fillCircle(head.x, head.y, std::min(w, h) * 0.22, Rgba::hex(0xc0c4cc));
    } else if (has(name, "stone") || has(name, "rock")) {
        c.fillEllipse(cx, cy, w * 0.4, h * 0.35, Rgba::hex(0x8a7a68));
        c.fillEllipse(cx - w * 0.1, cy - h * 0.1, w * 0.15, h * 0.1, Rgba::hex(0xb0a08c));
    } else {
        // The count is raised to at least 2 so that a projectile of a single frame is painted at t
        // = 0 and not in the middle of an effect's life.
        paintEffect(c, x, y, w, h, name, index, std::max(2, count));
        // paintEffect has set a clip on the same cell and cleared it, so nothing is left to undo.
        return;
    }
    c.clearClip();
}

} // namespace artgen
