#include <algorithm>
#include <cmath>

#include "Figure.h"
#include "Lettering.h"
#include "Painters.h"

namespace artgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
const Rgba kGold = Rgba::hex(0xe8c060), kDeep = Rgba::hex(0x3a2a1c), kPanel = Rgba::hex(0x5a4030), kInk = Rgba::hex(0xfff4dc);
// Under texts: dark enough that the light and gold words the screens print read at 4.5:1 or better.
const Rgba kNight = Rgba::hex(0x24180f);
// Under the dark words of pop-ups and lists.
const Rgba kParchment = Rgba::hex(0xfaf2de);

// A five-pointed star about (cx, cy), its points at `outer` and its notches at `inner`.
std::vector<Pt> star(double cx, double cy, double outer, double inner) {
    std::vector<Pt> st;
    for (int i = 0; i < 10; ++i) {
        double a = -kPi / 2 + i * kPi / 5, rr = i % 2 ? inner : outer;
        st.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
    }
    return st;
}

void clipTo(Canvas& c, double x, double y, double w, double h) {
    c.setClip({static_cast<int>(x), static_cast<int>(y), static_cast<int>(std::ceil(x + w)), static_cast<int>(std::ceil(y + h))});
}

// A glyph in a round button: sword, hand, door, speech, djinn, bag ...
void glyph(Canvas& c, double cx, double cy, double r, const std::string& n, const Rgba& ink) {
    double s = std::max(0.8, r * 0.12);
    if (has(n, "ss-hot")) {
        // The special shop's tabs: a flame for what sells most, coins, an arrow up, a ring, a flask.
        c.fillPolygon({{cx, cy - r * 0.6}, {cx + r * 0.42, cy + r * 0.05}, {cx + r * 0.3, cy + r * 0.45}, {cx, cy + r * 0.55}, {cx - r * 0.3, cy + r * 0.45},
                       {cx - r * 0.42, cy + r * 0.05}},
                      Rgba::hex(0xf07030));
        c.fillEllipse(cx, cy + r * 0.22, r * 0.18, r * 0.28, Rgba::hex(0xffe070));
    } else if (has(n, "ss-dima")) {
        for (int i = 0; i < 3; ++i) c.fillEllipse(cx, cy + r * (0.35 - i * 0.28), r * 0.45, r * 0.16, i % 2 ? kGold.scaled(0.8) : kGold);
    } else if (has(n, "ss-upgrade")) {
        c.fillPolygon({{cx, cy - r * 0.55}, {cx + r * 0.45, cy - r * 0.05}, {cx - r * 0.45, cy - r * 0.05}}, Rgba::hex(0x70e070));
        c.fillRect(cx - r * 0.18, cy - r * 0.08, r * 0.36, r * 0.58, Rgba::hex(0x70e070));
    } else if (has(n, "ss-equip")) {
        c.strokeCircle(cx, cy + r * 0.1, r * 0.38, s * 1.4, kGold);
        c.fillCircle(cx, cy - r * 0.3, r * 0.18, Rgba::hex(0x60a0f0));
    } else if (has(n, "ss-item")) {
        c.fillCircle(cx, cy + r * 0.15, r * 0.4, Rgba::hex(0xe05070));
        c.fillRect(cx - r * 0.12, cy - r * 0.5, r * 0.24, r * 0.35, ink);
    } else if (has(n, "rate-icon")) {
        // Rate the game: a gold star.
        c.fillPolygon(star(cx, cy, r * 0.7, r * 0.3), kGold);
    } else if (has(n, "eula-icon")) {
        // The licence: a page of lines with a seal.
        c.fillRoundRect(cx - r * 0.45, cy - r * 0.6, r * 0.9, r * 1.2, r * 0.1, ink);
        for (int i = 0; i < 4; ++i) c.capsule({cx - r * 0.28, cy - r * 0.35 + i * r * 0.22}, {cx + r * 0.28, cy - r * 0.35 + i * r * 0.22}, s * 0.5, kDeep);
        c.fillCircle(cx + r * 0.25, cy + r * 0.45, r * 0.16, Rgba::hex(0xc03030));
    } else if (has(n, "fb-icon")) {
        // The social page: two people side by side.
        for (double dx : {-0.3, 0.3}) {
            c.fillCircle(cx + r * dx, cy - r * 0.25, r * 0.2, ink);
            c.fillEllipse(cx + r * dx, cy + r * 0.3, r * 0.3, r * 0.25, ink);
        }
    } else if (has(n, "gamecenter-icon")) {
        c.fillRoundRect(cx - r * 0.6, cy - r * 0.25, r * 1.2, r * 0.55, r * 0.25, ink);
        c.fillCircle(cx - r * 0.3, cy, r * 0.1, kDeep);
        c.fillCircle(cx + r * 0.3, cy, r * 0.1, kDeep);
    } else if (has(n, "attack") || has(n, "dagger") || has(n, "sword")) {
        c.capsule({cx - r * 0.5, cy + r * 0.5}, {cx + r * 0.5, cy - r * 0.5}, s * 1.2, ink);
        c.capsule({cx - r * 0.45, cy + r * 0.1}, {cx - r * 0.1, cy + r * 0.45}, s, ink);
    } else if (has(n, "pick") || has(n, "searchable") || has(n, "hand")) {
        for (int i = 0; i < 4; ++i) c.capsule({cx - r * 0.3 + i * r * 0.2, cy}, {cx - r * 0.3 + i * r * 0.2, cy - r * 0.5}, s * 0.8, ink);
        c.fillRoundRect(cx - r * 0.4, cy - r * 0.05, r * 0.75, r * 0.5, r * 0.2, ink);
    } else if (has(n, "portal") || has(n, "door")) {
        c.fillRoundRect(cx - r * 0.35, cy - r * 0.5, r * 0.7, r, r * 0.3, ink);
        c.fillCircle(cx + r * 0.15, cy + r * 0.05, s, kDeep);
    } else if (has(n, "NPC") || has(n, "talk") || has(n, "dialog")) {
        c.fillEllipse(cx, cy - r * 0.1, r * 0.55, r * 0.38, ink);
        c.fillPolygon({{cx - r * 0.2, cy + r * 0.15}, {cx - r * 0.4, cy + r * 0.5}, {cx + r * 0.05, cy + r * 0.2}}, ink);
    } else if (has(n, "buy") || has(n, "gold") || has(n, "coin")) {
        c.fillCircle(cx, cy, r * 0.5, kGold);
        c.strokeCircle(cx, cy, r * 0.38, s, kDeep);
    } else if (has(n, "djinn") || has(n, "summon") || has(n, "soul")) {
        c.glow(cx, cy, r * 0.8, Rgba::hex(0x80c0ff), true);
        c.fillCircle(cx, cy - r * 0.2, r * 0.25, ink);
        c.fillPolygon({{cx - r * 0.3, cy}, {cx + r * 0.3, cy}, {cx + r * 0.05, cy + r * 0.55}}, ink);
    } else if (has(n, "skill")) {
        c.fillPolygon({{cx + r * 0.1, cy - r * 0.6}, {cx - r * 0.35, cy + r * 0.1}, {cx, cy + r * 0.05}, {cx - r * 0.1, cy + r * 0.6},
                       {cx + r * 0.35, cy - r * 0.1}, {cx, cy - r * 0.05}}, ink);
    } else if (has(n, "tab-menu-icon/status") || has(n, "player") || has(n, "equip-icon/player") || has(n, "zared")) {
        c.fillCircle(cx, cy - r * 0.25, r * 0.25, ink);
        c.fillRoundRect(cx - r * 0.4, cy + r * 0.05, r * 0.8, r * 0.5, r * 0.25, ink);
    } else if (has(n, "tab-menu-icon/item") || has(n, "bag") || has(n, "item-pack")) {
        c.fillRoundRect(cx - r * 0.45, cy - r * 0.2, r * 0.9, r * 0.7, r * 0.2, ink);
        c.strokeCircle(cx, cy - r * 0.25, r * 0.22, s, ink);
    } else if (has(n, "tab-menu-icon/equip") || has(n, "armor")) {
        c.fillPolygon({{cx - r * 0.45, cy - r * 0.45}, {cx + r * 0.45, cy - r * 0.45}, {cx + r * 0.4, cy + r * 0.1}, {cx, cy + r * 0.55}, {cx - r * 0.4, cy + r * 0.1}}, ink);
    } else if (has(n, "tab-menu-icon/quest") || has(n, "tab-menu-icon/book") || has(n, "journal") || has(n, "books")) {
        c.fillRoundRect(cx - r * 0.5, cy - r * 0.4, r * 0.48, r * 0.8, r * 0.08, ink);
        c.fillRoundRect(cx + r * 0.02, cy - r * 0.4, r * 0.48, r * 0.8, r * 0.08, ink);
    } else if (has(n, "tab-menu-icon/system") || has(n, "gear") || has(n, "option")) {
        c.strokeCircle(cx, cy, r * 0.32, s * 1.6, ink);
        for (int i = 0; i < 8; ++i) {
            double a = i * kPi / 4;
            c.capsule({cx + std::cos(a) * r * 0.35, cy + std::sin(a) * r * 0.35}, {cx + std::cos(a) * r * 0.55, cy + std::sin(a) * r * 0.55}, s, ink);
        }
    } else if (has(n, "close") || has(n, "lost") || has(n, "bin")) {
        c.capsule({cx - r * 0.4, cy - r * 0.4}, {cx + r * 0.4, cy + r * 0.4}, s * 1.2, ink);
        c.capsule({cx - r * 0.4, cy + r * 0.4}, {cx + r * 0.4, cy - r * 0.4}, s * 1.2, ink);
    } else if (has(n, "add") || has(n, "plus")) {
        c.capsule({cx - r * 0.45, cy}, {cx + r * 0.45, cy}, s * 1.2, ink);
        c.capsule({cx, cy - r * 0.45}, {cx, cy + r * 0.45}, s * 1.2, ink);
    } else if (has(n, "back-button")) {
        c.fillPolygon({{cx - r * 0.5, cy}, {cx + r * 0.05, cy - r * 0.45}, {cx + r * 0.05, cy + r * 0.45}}, ink);
        c.capsule({cx, cy}, {cx + r * 0.45, cy}, s * 1.4, ink);
    } else if (has(n, "/up") || has(n, "scroll up") || has(n, "arrow")) {
        c.fillPolygon({{cx, cy - r * 0.45}, {cx + r * 0.45, cy + r * 0.3}, {cx - r * 0.45, cy + r * 0.3}}, ink);
    } else if (has(n, "/down") || has(n, "scroll down")) {
        c.fillPolygon({{cx, cy + r * 0.45}, {cx + r * 0.45, cy - r * 0.3}, {cx - r * 0.45, cy - r * 0.3}}, ink);
    } else if (has(n, "star") || has(n, "won") || has(n, "stamp")) {
        c.fillPolygon(star(cx, cy, r * 0.6, r * 0.25), kGold);
    } else if (has(n, "ruby")) {
        c.fillPolygon({{cx, cy - r * 0.5}, {cx + r * 0.45, cy - r * 0.1}, {cx, cy + r * 0.55}, {cx - r * 0.45, cy - r * 0.1}}, Rgba::hex(0xe0304a));
    } else if (has(n, "sun")) {
        c.glow(cx, cy, r, Rgba::hex(0xffd060), true);
        c.fillCircle(cx, cy, r * 0.45, Rgba::hex(0xffe070));
    } else if (has(n, "moon")) {
        // The bite is clear: a dark disc beside the moon shows on the dial's sky as it fades.
        c.fillCrescent(cx, cy, r * 0.5, {cx + r * 0.25, cy - r * 0.1}, r * 0.42, Rgba::hex(0xf0f0d0));
    } else if (has(n, "save")) {
        // A diskette: its shutter at the top, its label below.
        c.fillPolygon({{cx - r * 0.55, cy - r * 0.55}, {cx + r * 0.35, cy - r * 0.55}, {cx + r * 0.55, cy - r * 0.35}, {cx + r * 0.55, cy + r * 0.55},
                       {cx - r * 0.55, cy + r * 0.55}}, ink);
        c.fillRect(cx - r * 0.3, cy - r * 0.55, r * 0.55, r * 0.38, kDeep);
        c.fillRect(cx + r * 0.05, cy - r * 0.5, r * 0.13, r * 0.26, ink);
        c.fillRect(cx - r * 0.38, cy + r * 0.05, r * 0.76, r * 0.42, kGold);
        c.capsule({cx - r * 0.25, cy + r * 0.2}, {cx + r * 0.25, cy + r * 0.2}, s * 0.45, kDeep);
        c.capsule({cx - r * 0.25, cy + r * 0.34}, {cx + r * 0.15, cy + r * 0.34}, s * 0.45, kDeep);
    } else if (has(n, "dungeon")) {
        // A dungeon's mouth: a rock with a dark arch.
        c.fillPolygon({{cx - r * 0.6, cy + r * 0.45}, {cx - r * 0.4, cy - r * 0.25}, {cx, cy - r * 0.55}, {cx + r * 0.45, cy - r * 0.3}, {cx + r * 0.6, cy + r * 0.45}}, ink);
        c.fillRoundRect(cx - r * 0.22, cy - r * 0.1, r * 0.44, r * 0.6, r * 0.22, kDeep);
    } else if (has(n, "treasure")) {
        // A chest: its lid, its band and its lock.
        c.fillRoundRect(cx - r * 0.55, cy - r * 0.4, r * 1.1, r * 0.4, r * 0.18, kGold);
        c.fillRect(cx - r * 0.55, cy - r * 0.02, r * 1.1, r * 0.5, ink);
        c.fillRect(cx - r * 0.55, cy - r * 0.06, r * 1.1, r * 0.1, kDeep);
        c.fillRect(cx - r * 0.09, cy - r * 0.12, r * 0.18, r * 0.24, kDeep);
    } else if (has(n, "japan")) {
        // The language switch: a red sun on white for Japanese, a cross on blue for English.
        c.fillCircle(cx, cy, r * 0.55, Rgba::hex(0xf8f4ec));
        c.fillCircle(cx, cy, r * 0.28, Rgba::hex(0xc8202c));
    } else if (has(n, "english")) {
        c.fillCircle(cx, cy, r * 0.55, Rgba::hex(0x243a7a));
        c.capsule({cx - r * 0.5, cy}, {cx + r * 0.5, cy}, s * 1.4, Rgba::hex(0xf8f4ec));
        c.capsule({cx, cy - r * 0.5}, {cx, cy + r * 0.5}, s * 1.4, Rgba::hex(0xf8f4ec));
        c.capsule({cx - r * 0.5, cy}, {cx + r * 0.5, cy}, s * 0.7, Rgba::hex(0xc8202c));
        c.capsule({cx, cy - r * 0.5}, {cx, cy + r * 0.5}, s * 0.7, Rgba::hex(0xc8202c));
    } else if (has(n, "time")) {
        c.strokeCircle(cx, cy, r * 0.5, s, ink);
        c.capsule({cx, cy}, {cx, cy - r * 0.35}, s * 0.7, ink);
        c.capsule({cx, cy}, {cx + r * 0.25, cy}, s * 0.7, ink);
    } else {
        c.fillCircle(cx, cy, r * 0.25, ink);
    }
}

// The settings page's switches, each state its own picture: an on/off switch (its knob to the right on a
// green track when on, to the left on a dark one when off) beside what it switches (vibration, the best
// quality, a fresh download of the game's files), the speed of the
// dialog as one, two or three arrows, the language as its own name. False for any other frame.
bool paintSetting(Canvas& c, double x, double y, double w, double h, const std::string& name, const std::string& base) {
    auto onOff = [&](const char* what) { return base == std::string(what) + "-on" || base == std::string(what) + "-off"; };
    const bool vibrate = onOff("vibrate"), quality = onOff("quality"), reset = onOff("reset");
    const bool speed = base.starts_with("dialog-") && (has(base, "slow") || has(base, "normal") || has(base, "fast"));
    const bool language = has(name, "bahasa/") && (base == "japan" || base == "english" || base == "indonesia");
    if (!vibrate && !quality && !reset && !speed && !language) return false;
    const double rr = h / 2, line = std::max(1.2, h * 0.07);
    if (vibrate || quality || reset) {
        const bool on = base.ends_with("-on");
        const Rgba track = on ? Rgba::hex(0x2f8a44) : kNight, mark = on ? kInk : Rgba::hex(0x8a7a68);
        c.fillRoundRect(x + 1, y + 1, w - 2, h - 2, rr, track.withAlpha(0.97));
        c.strokeRoundRect(x + 1.5, y + 1.5, w - 3, h - 3, rr, line, on ? kGold : Rgba::hex(0x8a5a30));
        const double kr = h / 2 - 3.5, kx = on ? x + w - h / 2 : x + h / 2, ky = y + h / 2;
        c.fillCircle(kx, ky, kr, on ? kGold.mix(Rgba{1, 1, 1, 1}, 0.25) : Rgba::hex(0x9a8e80));
        c.strokeCircle(kx, ky, kr, 1, kDeep);
        // What it switches, on the track's free side.
        const double gx = on ? x + (w - h) / 2 : x + (w + h) / 2, gy = y + h / 2, u = h / 10;
        if (vibrate) {
            c.fillRoundRect(gx - 2 * u, gy - 3.4 * u, 4 * u, 6.8 * u, u, mark);
            c.fillRect(gx - 1.2 * u, gy - 2.4 * u, 2.4 * u, 4.2 * u, track);
            for (int side : {-1, 1})
                for (int k = 1; k <= 2; ++k)
                    c.arcBand(gx, gy, 2.4 * u + 1.1 * u * k, 2.9 * u + 1.1 * u * k, side < 0 ? kPi * 0.75 : -kPi * 0.25,
                              side < 0 ? kPi * 1.25 : kPi * 0.25, mark, false);
        } else if (reset) {
            // The game's files fetched anew: an arrow down into a tray.
            c.capsule({gx, gy - 3.4 * u}, {gx, gy - 0.4 * u}, 0.9 * u, mark);
            c.fillPolygon({{gx - 2.2 * u, gy - 1 * u}, {gx + 2.2 * u, gy - 1 * u}, {gx, gy + 1.4 * u}}, mark);
            c.capsule({gx - 2.8 * u, gy + 2.5 * u}, {gx + 2.8 * u, gy + 2.5 * u}, 0.6 * u, mark);
        } else {
            // Best quality: a cut gem with a spark.
            c.fillPolygon({{gx - 3.6 * u, gy - 1.2 * u}, {gx - 2 * u, gy - 3 * u}, {gx + 2 * u, gy - 3 * u}, {gx + 3.6 * u, gy - 1.2 * u}, {gx, gy + 3.4 * u}}, mark);
            c.fillPolygon({{gx - 3.6 * u, gy - 1.2 * u}, {gx + 3.6 * u, gy - 1.2 * u}, {gx, gy + 3.4 * u}}, mark.scaled(0.8));
            c.fillPolygon({{gx - 1.2 * u, gy - 1.2 * u}, {gx + 1.2 * u, gy - 1.2 * u}, {gx, gy + 3.4 * u}}, track.withAlpha(0.45));
        }
        return true;
    }
    c.fillRoundRect(x + 1, y + 1, w - 2, h - 2, h * 0.3, kNight.withAlpha(0.97));
    c.strokeRoundRect(x + 1.5, y + 1.5, w - 3, h - 3, h * 0.3, line, kGold);
    if (speed) {
        const int arrows = has(base, "slow") ? 1 : has(base, "normal") ? 2 : 3;
        const double u = h / 10, step = 4.2 * u, left = x + w / 2 - (arrows - 1) * step / 2;
        const Rgba ink = arrows == 3 ? kGold.mix(Rgba{1, 1, 1, 1}, 0.2) : kInk;
        for (int i = 0; i < arrows; ++i) {
            const double ax = left + i * step;
            c.fillPolygon({{ax - 2 * u, y + h / 2 - 3.4 * u}, {ax + 2.4 * u, y + h / 2}, {ax - 2 * u, y + h / 2 + 3.4 * u}}, ink);
        }
        return true;
    }
    const char* own = base == "japan" ? "日本語" : base == "indonesia" ? "Indonesia" : "English";
    if (!letter(c, x + h * 0.3, y + h * 0.18, w - h * 0.6, h * 0.64, own, kInk)) {
        // Without a font: the language's flag.
        const double cx = x + w / 2, cy = y + h / 2, r = h * 0.3;
        if (base == "indonesia") {
            c.fillRect(cx - r, cy - r * 0.6, 2 * r, r * 0.6, Rgba::hex(0xc8202c));
            c.fillRect(cx - r, cy, 2 * r, r * 0.6, Rgba::hex(0xf8f4ec));
        } else {
            c.fillCircle(cx, cy, r, base == "japan" ? Rgba::hex(0xf8f4ec) : Rgba::hex(0x243a7a));
            c.fillCircle(cx, cy, r * 0.5, Rgba::hex(0xc8202c));
        }
    }
    return true;
}

// The title's round links: the social page, rating the game, the licence, the game centre.
bool isLinkIcon(const std::string& n) {
    return has(n, "fb-icon") || has(n, "rate-icon") || has(n, "eula-icon") || has(n, "gamecenter-icon");
}

// A digit of the combo and damage counters: a solid face in a dark ring that reads on sand and on a
// creature alike; seven strokes where no font can be found.
void digit(Canvas& c, double x, double y, double w, double h, int d, const Rgba& ink) {
    if (letter(c, x, y, w, h, std::string(1, static_cast<char>('0' + d)), ink, std::max(1.5, w * 0.12), kDeep)) return;
    static const int seg[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    double l = x + w * 0.2, r = x + w * 0.8, t = y + h * 0.12, m = y + h / 2, b = y + h * 0.88, s = std::max(1.0, w * 0.1);
    Pt a[7][2] = {{{l, t}, {r, t}}, {{r, t}, {r, m}}, {{r, m}, {r, b}}, {{l, b}, {r, b}}, {{l, m}, {l, b}}, {{l, t}, {l, m}}, {{l, m}, {r, m}}};
    for (int i = 0; i < 7; ++i)
        if (seg[d] & (1 << i)) {
            c.capsule(a[i][0], a[i][1], s * 1.3, kDeep);
            c.capsule(a[i][0], a[i][1], s * 0.8, ink);
        }
}
} // namespace

void paintHud(Canvas& c, double x, double y, double w, double h, const std::string& name) {
    clipTo(c, x, y, w, h);
    const double cx = x + w / 2, cy = y + h / 2, r = std::min(w, h) / 2 - 1;
    const bool pressed = has(name, "click") || has(name, "selected") || has(name, "aktif") || has(name, "-on");
    std::string base = name.substr(name.find_last_of('/') == std::string::npos ? 0 : name.find_last_of('/') + 1);
    if (paintSetting(c, x, y, w, h, name, base)) {
        c.clearClip();
        return;
    }
    if (has(name, "day-night/")) {
        // The world map's day dial: a sky the sun and moon cross, framed by a rim one sees through.
        if (has(name, "panel")) {
            c.strokeRoundRect(x + 2, y + 2, w - 4, h - 4, std::min(w, h) * 0.18, std::max(3.0, std::min(w, h) * 0.07), kGold);
        } else if (has(name, "day-bg")) {
            c.gradientRect(x + 3, y + 3, w - 6, h - 6, Rgba::hex(0x5ab0f0), Rgba::hex(0xbfe4ff));
        } else if (has(name, "night-bg")) {
            c.gradientRect(x + 3, y + 3, w - 6, h - 6, Rgba::hex(0x0c1430), Rgba::hex(0x263a70));
        } else if (has(name, "land")) {
            const bool day = has(base, "day-");
            c.fillPolygon({{x, y + h}, {x, y + h * 0.45}, {x + w * 0.3, y + h * 0.2}, {x + w * 0.6, y + h * 0.5}, {x + w * 0.85, y + h * 0.3},
                           {x + w, y + h * 0.45}, {x + w, y + h}},
                          day ? Rgba::hex(0xe0b060) : Rgba::hex(0x3a3050));
        } else if (has(name, "font")) {
            // The caption's ribbon; the game writes the period's word on it.
            c.fillRoundRect(x + 1, y + 1, w - 2, h - 2, h / 2, (has(base, "day-") ? kPanel : kDeep).withAlpha(0.85));
            c.strokeRoundRect(x + 1, y + 1, w - 2, h - 2, h / 2, std::max(1.0, h * 0.08), kGold);
        } else {
            glyph(c, cx, cy, r, name, kInk);
        }
        c.clearClip();
        return;
    }
    if (has(name, "mini-map/") && !has(name, "panel")) {
        // Minimap marks: a dot in the colour of what it marks.
        Rgba mark = has(name, "enemy") || has(name, "boss") ? Rgba::hex(0xe03030) : has(name, "ally") ? Rgba::hex(0x30c050)
                  : has(name, "player") ? Rgba::hex(0x3090ff) : has(name, "quest-progress") ? Rgba::hex(0x9a6fd8)
                  : has(name, "quest") ? Rgba::hex(0xffd040)
                  : has(name, "portal") ? Rgba::hex(0x40e0a0) : Rgba::hex(0xf0e0c0);
        c.fillCircle(cx, cy, r * (has(name, "boss") ? 1.0 : 0.8), kDeep);
        c.fillCircle(cx, cy, r * (has(name, "boss") ? 0.85 : 0.6), mark);
    } else if (has(name, "status-icon/")) {
        c.fillCircle(cx, cy, r, kDeep);
        c.fillCircle(cx, cy, r * 0.75, elementColour(name));
        c.strokeCircle(cx, cy, r * 0.9, std::max(1.0, r * 0.12), kGold);
    } else if (has(name, "-icon") && !has(name, "tab-menu") && !has(name, "equip-icon") && !has(name, "player-icon") &&
               !isLinkIcon(name)) {
        paintPortrait(c, x, y, w, h, name, "neutral");
    } else if (base.size() == 1 && base[0] >= '0' && base[0] <= '9') {
        const Rgba ink = has(name, "hitted") ? Rgba::hex(0xff5040) : has(name, "critical") ? Rgba::hex(0xffc030) : kInk;
        digit(c, x, y, w, h, base[0] - '0', ink);
    } else if (has(name, "hp-bar-piece")) {
        // A piece of a creature's life bar: the dark frame with gold edges, or the red fill.
        if (has(name, "fill")) c.gradientRect(x, y, w, h, Rgba::hex(0xff6050), Rgba::hex(0xa01818));
        else {
            c.fillRect(x, y, w, h, kGold);
            c.fillRect(x, y + h * 0.2, w, h * 0.6, kDeep);
        }
    } else if (has(name, "logo")) {
        // The title's emblem: a golden crescent and star over dunes, in a banner.
        double u = std::min(w / 3, h) / 10;
        c.fillRoundRect(x + w * 0.05, y + h * 0.2, w * 0.9, h * 0.6, h * 0.3, kDeep.withAlpha(0.85));
        c.strokeRoundRect(x + w * 0.05, y + h * 0.2, w * 0.9, h * 0.6, h * 0.3, std::max(2.0, u * 0.5), kGold);
        c.glow(cx, cy, std::min(w, h) * 0.6, Rgba::hex(0xffd080, 0.5), true);
        c.fillCircle(cx, cy - u, u * 3.2, kGold);
        c.fillCircle(cx + u * 1.3, cy - u * 1.6, u * 2.8, kDeep);
        c.fillPolygon(star(cx + u * 1.6, cy - u * 1.2, u * 1.2, u * 0.5), kGold.mix(Rgba{1, 1, 1, 1}, 0.3));
        for (int i = 0; i < 3; ++i)
            c.fillEllipse(x + w * (0.3 + 0.2 * i), y + h * 0.78, w * 0.16, h * 0.12, Rgba::hex(0xd9a860).scaled(0.9 + 0.05 * i));
        for (double side : {-1.0, 1.0})
            for (int i = 0; i < 4; ++i)
                c.fillCircle(cx + side * (w * 0.3 + i * u * 2.2), cy, u * (0.7 - i * 0.12), kGold);
    } else if (has(name, "lingkaran-besar") || has(name, "joystick-base") || has(name, "stick-ring")) {
        c.fillCircle(cx, cy, r, Rgba{0.1, 0.08, 0.06, 0.35});
        c.strokeCircle(cx, cy, r - 2, std::max(2.0, r * 0.08), kGold.withAlpha(0.85));
        for (int i = 0; i < 4; ++i) {
            double a = i * kPi / 2;
            Pt tip{cx + std::cos(a) * r * 0.8, cy + std::sin(a) * r * 0.8};
            c.fillPolygon({tip, {cx + std::cos(a + 0.12) * r * 0.65, cy + std::sin(a + 0.12) * r * 0.65},
                           {cx + std::cos(a - 0.12) * r * 0.65, cy + std::sin(a - 0.12) * r * 0.65}}, kGold.withAlpha(0.7));
        }
    } else if (has(name, "lingkaran-kecil") || has(name, "knob")) {
        c.fillCircle(cx, cy, r, kGold.scaled(0.85));
        c.fillCircle(cx - r * 0.2, cy - r * 0.2, r * 0.6, kGold.mix(Rgba{1, 1, 1, 1}, 0.3));
        c.strokeCircle(cx, cy, r - 1, 2, kDeep);
    } else if (has(name, "glow") || has(name, "particle") || has(name, "light")) {
        c.glow(cx, cy, r, has(name, "hand") ? Rgba::hex(0xffe8b0) : Rgba::hex(0xfff0c0), true);
    } else if (has(name, "dialog-box")) {
        // The dialog box: a deep plate with a thin rim, so the speaker's gold name and the light lines read on it,
        // and nothing of the field (an exit's arrow, a label on the ground) shows through under them.
        c.fillRoundRect(x + 1, y + 1, w - 2, h - 2, std::min(8.0, h * 0.12), kNight);
        c.strokeRoundRect(x + 2, y + 2, w - 4, h - 4, std::min(8.0, h * 0.12), 1.5, kGold.scaled(0.8));
    } else if (base == "new") {
        // The mark of a new entry: a small red pill with a gold rim and a spark.
        const double ph = std::min(h - 2, w * 0.5), pw = std::min(w - 2, ph * 2.4);
        c.fillRoundRect(cx - pw / 2, cy - ph / 2, pw, ph, ph / 2, Rgba::hex(0xc8302a));
        c.strokeRoundRect(cx - pw / 2, cy - ph / 2, pw, ph, ph / 2, std::max(1.0, ph * 0.12), kGold);
        c.fillCircle(cx, cy, ph * 0.22, Rgba::hex(0xfff4d0));
    } else if (has(name, "-num")) {
        // A count's badge: a dark pill filling its cell with a thin rim, nothing under its digits.
        c.fillRoundRect(x, y, w, h, h / 2, kNight.withAlpha(0.95));
        c.strokeRoundRect(x + 0.5, y + 0.5, w - 1, h - 1, h / 2, 1, kGold);
    } else if (has(name, "ss-popular")) {
        // The popular mark sits on the item's picture: a ribbon in its top right corner, the rest left clear.
        const double br = std::min(w, h) * 0.17, bx = x + w - br - 1, by = y + br + 1;
        c.fillCircle(bx, by, br, Rgba::hex(0xd03a2a));
        c.strokeCircle(bx, by, br - 0.5, std::max(1.0, br * 0.15), kGold);
        c.fillPolygon(star(bx, by, br * 0.62, br * 0.26), Rgba::hex(0xfff4d0));
    } else if (has(name, "pack-rare")) {
        // The rare mark: a violet seal with a white star, beside the picture.
        c.fillCircle(cx, cy, r, Rgba::hex(0x6a3aa8));
        c.strokeCircle(cx, cy, r - 1, std::max(1.2, r * 0.12), kGold);
        c.fillPolygon(star(cx, cy, r * 0.62, r * 0.26), Rgba::hex(0xfff4d0));
    } else if (has(name, "critical 0")) {
        // A quarter of the critical hit's flash, mirrored into the whole screen around the quarter's lower right
        // corner: a warm light that only depends on the distance from that corner, so the four meet without a seam.
        const double cxr = x + w, cyr = y + h, far = std::hypot(w, h);
        for (int py = static_cast<int>(y); py < static_cast<int>(y + h); ++py)
            for (int px = static_cast<int>(x); px < static_cast<int>(x + w); ++px) {
                const double d = std::hypot(px + 0.5 - cxr, py + 0.5 - cyr) / far;
                const double edge = std::clamp((d - 0.45) / 0.55, 0.0, 1.0);
                c.blend(px, py, Rgba::hex(0xfff0c0), 0.6 * edge * edge);
            }
    } else if (base == "tab-menu-active" || base == "panel" || base == "book-item-click") {
        // Under light words (an open tab's label, an idle tab's number, a pressed entry): a deep plate with a thin rim.
        const double rr = std::min(8.0, std::min(w, h) * 0.25);
        c.fillRoundRect(x + 1, y + 1, w - 2, h - 2, rr, kNight.withAlpha(0.96));
        c.strokeRoundRect(x + 1.5, y + 1.5, w - 3, h - 3, rr, std::max(1.2, std::min(w, h) * 0.05), kGold);
    } else if (base == "page-bg" || base == "quest-bg") {
        // A quarter of a page or of the quest offer, mirrored into the whole: its rounded corner at the top
        // left, open towards the middle. Opaque, so where the quarters overlap at the middle they add
        // nothing: no lighter cross runs through the words.
        const double rr = std::min(14.0, std::min(w, h) * 0.2);
        c.fillRoundRect(x + 1, y + 1, 2 * w, 2 * h, rr, kParchment);
        c.strokeRoundRect(x + 1.5, y + 1.5, 2 * w, 2 * h, rr, std::max(2.0, std::min(w, h) * 0.03),
                          base == "page-bg" ? kGold : Rgba::hex(0x8a5a30));
    } else if (base == "menu" || base == "menu-active" || base == "panel-active" || base == "description-panel-bg" ||
               base == "quest-item" || base == "quest-item-active" || base == "book-item" || base == "main-quest-panel") {
        // The pages, lists and tabs that print dark words: parchment, the chosen one ringed in gold.
        const bool chosen = has(base, "active");
        const double rr = std::min(10.0, std::min(w, h) * 0.25);
        c.fillRoundRect(x + 1, y + 1, w - 2, h - 2, rr, (chosen ? kParchment.mix(kGold, 0.15) : kParchment).withAlpha(0.97));
        c.strokeRoundRect(x + 1.5, y + 1.5, w - 3, h - 3, rr, std::max(1.5, std::min(w, h) * 0.05), chosen ? kGold : Rgba::hex(0x8a5a30));
    } else if (has(name, "popup")) {
        // Pop-ups print dark words: a parchment plate with a brown rim, a little darker while pressed.
        const double rr = std::min(10.0, std::min(w, h) * 0.25);
        c.fillRoundRect(x + 1, y + 1, w - 2, h - 2, rr, (pressed ? kParchment.scaled(0.88) : kParchment).withAlpha(0.97));
        // The world map's drawer prints its caption right under its top edge: a thin rim leaves it room.
        const double rim = base == "worldmap-popup-panel" ? 2.5 : std::max(1.2, std::min(w, h) * 0.04);
        c.strokeRoundRect(x + 1.5, y + 1.5, w - 3, h - 3, rr, rim, Rgba::hex(0x8a5a30));
    } else if (has(name, "bar") || has(name, "fill") || has(name, "separator") || (w > h * 4 && !has(name, "panel"))) {
        // The player's bars fill red (life), blue (strength) and green (experience); "stat-bar" is their frame.
        const bool coloured = has(name, "red-bar") || has(name, "blue-bar") || has(name, "green-bar") || has(name, "dying-");
        const bool fill = has(name, "fill") || coloured;
        // Deep enough that the white numbers printed on them read.
        Rgba col = has(name, "hp") || has(name, "HP") || has(name, "red") ? Rgba::hex(0xb82424)
                   : has(name, "sp") || has(name, "MP") || has(name, "blue") ? Rgba::hex(0x2a5cb8)
                   : has(name, "exp") || has(name, "green") ? Rgba::hex(0x60d060) : (fill ? Rgba::hex(0xe0a030) : kPanel);
        if (has(name, "-dark")) col = col.scaled(0.45);
        if (has(name, "hitted") || has(name, "glow")) col = col.mix(Rgba{1, 1, 1, 1}, 0.55);
        if (fill) c.gradientRect(x, y, w, h, col.mix(Rgba{1, 1, 1, 1}, coloured ? 0.08 : 0.3), col.scaled(0.7));
        else {
            c.fillRoundRect(x + 0.5, y + 0.5, w - 1, h - 1, h / 2, kDeep.withAlpha(0.85));
            c.strokeRoundRect(x + 0.5, y + 0.5, w - 1, h - 1, h / 2, std::max(1.0, h * 0.15), kGold);
        }
    } else if (has(name, "slot") || has(name, "thumb") || has(name, "icon-selected") || has(name, "border")) {
        c.fillRoundRect(x + 1, y + 1, w - 2, h - 2, std::min(w, h) * 0.2, kDeep.withAlpha(has(name, "cooldown") ? 0.85 : 0.8));
        c.strokeRoundRect(x + 1, y + 1, w - 2, h - 2, std::min(w, h) * 0.2, std::max(1.5, std::min(w, h) * 0.06),
                          pressed ? Rgba::hex(0xfff0a0) : kGold);
    } else if (base == "panel-new" || base == "panel-continue" || base == "panel-help" || base == "panel-credit" || base == "z. panel-back") {
        // The title's glows and its pages' "back", added onto the backdrop under dark red-brown words: pale,
        // so the words read over the sand and over the dark panel at its side alike.
        c.fillRoundRect(x + 1, y + 1, w - 2, h - 2, std::min(10.0, std::min(w, h) * 0.3), kParchment.withAlpha(0.55));
    } else if ((has(name, "panel") && !has(name, "save-button")) || has(name, "box") || has(name, "frame") || has(name, "bg") || w > 120 ||
               h > 120) {
        c.fillRoundRect(x + 1, y + 1, w - 2, h - 2, std::min(10.0, std::min(w, h) * 0.2), kPanel.withAlpha(0.92));
        c.gradientRect(x + 3, y + 3, w - 6, (h - 6) * 0.4, Rgba{1, 1, 1, 0.12}, Rgba{1, 1, 1, 0});
        c.strokeRoundRect(x + 1, y + 1, w - 2, h - 2, std::min(10.0, std::min(w, h) * 0.2), std::max(1.5, std::min(w, h) * 0.05),
                          pressed ? Rgba::hex(0xfff0a0) : kGold);
    } else if (has(name, "ripple")) {
        // A tap's ripple: a bright ring that the tutorial grows and fades.
        c.strokeCircle(cx, cy, r * 0.85, std::max(2.0, r * 0.12), Rgba::hex(0xfff4d0, 0.9));
        c.strokeCircle(cx, cy, r * 0.62, std::max(1.0, r * 0.05), Rgba::hex(0xffd070, 0.6));
    } else if (has(name, "hand")) {
        // The tutorial's pointing hand: the index finger's tip on the target, which lies 5 left of and
        // 10 above the picture's middle (an eighth and a quarter of the ripple's size); palm and thumb below and to the right, so the control stays in
        // view. The pressing hand bends its finger a little and darkens.
        const bool press = has(name, "-2");
        const Pt tip{cx - 5, cy - 10};
        const double u = w / 54;
        const Rgba skin = press ? Rgba::hex(0xe8b890) : Rgba::hex(0xf6d2aa), edge = Rgba::hex(0x5a3420);
        const Pt knuckle{tip.x + 2 * u, tip.y + (press ? 16 : 22) * u};
        auto shape = [&](double grow, const Rgba& col) {
            c.capsule(tip, knuckle, 4.2 * u + grow, col);
            c.fillRoundRect(tip.x - 4 * u - grow, knuckle.y - 2 * u - grow, 30 * u + 2 * grow, 24 * u + 2 * grow, 9 * u + grow, col);
            for (int i = 0; i < 3; ++i)
                c.capsule({tip.x + (7 + 7 * i) * u, knuckle.y}, {tip.x + (8 + 7 * i) * u, knuckle.y + 6 * u}, 3.6 * u + grow, col);
            c.capsule({tip.x - 3 * u, knuckle.y + 12 * u}, {tip.x - 9 * u, knuckle.y + 4 * u}, 3.6 * u + grow, col);
        };
        shape(1.6 * u, edge);
        shape(0, skin);
        c.fillEllipse(tip.x, tip.y + 2 * u, 2.2 * u, 2.6 * u, Rgba::hex(0xffeedd));
    } else if (w > h * 1.6) {
        // A wide button holds a label: a dark plate with a gold rim, and no glyph where its words go.
        c.fillRoundRect(x + 1, y + 1, w - 2, h - 2, h * 0.3, (pressed ? kPanel : kNight).withAlpha(0.95));
        c.strokeRoundRect(x + 1.5, y + 1.5, w - 3, h - 3, h * 0.3, std::max(1.2, h * 0.06), pressed ? Rgba::hex(0xfff0a0) : kGold);
    } else {
        // A round button: a ring of gold round a dark face with its glyph.
        c.fillCircle(cx, cy + r * 0.06, r, Rgba{0, 0, 0, 0.3});
        c.fillCircle(cx, cy, r * 0.95, pressed ? kPanel.scaled(1.3) : kPanel);
        c.strokeCircle(cx, cy, r * 0.88, std::max(1.5, r * 0.12), pressed ? Rgba::hex(0xfff0a0) : kGold);
        glyph(c, cx, cy, r * 0.8, name, kInk);
    }
    c.clearClip();
}

void paintItemIcon(Canvas& c, double x, double y, double w, double h, const std::string& n) {
    clipTo(c, x, y, w, h);
    const double cx = x + w / 2, cy = y + h / 2, r = std::min(w, h) / 2 - 1, s = std::max(1.0, r * 0.14);
    Rgba tone = elementColour(n);
    if (has(n, "gold") && !has(n, "ring")) {
        // A pack of gold: a stack of coins, taller the bigger the pack.
        const int coins = has(n, "3") ? 4 : has(n, "2") ? 3 : 2;
        for (int i = 0; i < coins; ++i) {
            const double yy = cy + r * (0.45 - i * 0.28);
            c.fillEllipse(cx, yy + r * 0.06, r * 0.55, r * 0.2, kGold.scaled(0.7));
            c.fillEllipse(cx, yy, r * 0.55, r * 0.2, kGold);
        }
    } else if (has(n, "unlock-bag")) {
        // A new bag: a pouch tied at the neck, a plus on it.
        c.fillEllipse(cx, cy + r * 0.2, r * 0.6, r * 0.5, Rgba::hex(0xa0703c));
        c.fillPolygon({{cx - r * 0.3, cy - r * 0.35}, {cx + r * 0.3, cy - r * 0.35}, {cx + r * 0.15, cy - r * 0.15}, {cx - r * 0.15, cy - r * 0.15}},
                      Rgba::hex(0x8a5a30));
        c.capsule({cx - r * 0.2, cy - r * 0.2}, {cx + r * 0.2, cy - r * 0.2}, s * 0.8, kGold);
        c.capsule({cx - r * 0.22, cy + r * 0.25}, {cx + r * 0.22, cy + r * 0.25}, s, Rgba::hex(0xfff4dc));
        c.capsule({cx, cy + r * 0.03}, {cx, cy + r * 0.47}, s, Rgba::hex(0xfff4dc));
    } else if (has(n, "-point")) {
        // Points to spend: a star, gold for the stats and blue for the abilities.
        c.fillPolygon(star(cx, cy + r * 0.05, r * 0.7, r * 0.3), has(n, "ability") ? Rgba::hex(0x70b0ff) : kGold);
        c.fillPolygon(star(cx, cy + r * 0.05, r * 0.35, r * 0.15), Rgba{1, 1, 1, 0.45});
    } else if (has(n, "seed")) {
        // A seed with its first green leaf.
        c.fillEllipse(cx, cy + r * 0.25, r * 0.4, r * 0.3, Rgba::hex(0xb07840));
        c.capsule({cx, cy}, {cx, cy - r * 0.3}, s, Rgba::hex(0x50a040));
        c.fillEllipse(cx + r * 0.2, cy - r * 0.4, r * 0.25, r * 0.12, Rgba::hex(0x60c050));
    } else if (has(n, "potion") || has(n, "elixir") || has(n, "remedy") || has(n, "water") || has(n, "milk") || has(n, "drink")) {
        c.fillCircle(cx, cy + r * 0.2, r * 0.55, tone.withAlpha(0.95));
        c.fillRect(cx - r * 0.18, cy - r * 0.65, r * 0.36, r * 0.5, Rgba::hex(0xd8e8f0, 0.9));
        c.fillRect(cx - r * 0.24, cy - r * 0.8, r * 0.48, r * 0.18, Rgba::hex(0x8a5a30));
        c.fillCircle(cx - r * 0.2, cy + r * 0.05, r * 0.15, Rgba{1, 1, 1, 0.6});
    } else if (has(n, "ring") || has(n, "amulet") || has(n, "necklace") || has(n, "bracelet")) {
        c.strokeCircle(cx, cy + r * 0.1, r * 0.5, s * 1.5, kGold);
        c.fillCircle(cx, cy - r * 0.4, r * 0.22, tone);
    } else if (has(n, "dagger") || has(n, "sword") || has(n, "blade") || has(n, "dirk") || has(n, "knife") || has(n, "scimitar") ||
               has(n, "weapon") || has(n, "kris") || has(n, "saber")) {
        c.capsule({cx - r * 0.6, cy + r * 0.6}, {cx + r * 0.6, cy - r * 0.6}, s * 1.2, Rgba::hex(0xd8dce4));
        c.capsule({cx - r * 0.55, cy + r * 0.15}, {cx - r * 0.15, cy + r * 0.55}, s, kGold);
        c.capsule({cx - r * 0.75, cy + r * 0.75}, {cx - r * 0.5, cy + r * 0.5}, s * 1.1, Rgba::hex(0x6a4020));
    } else if (has(n, "armor") || has(n, "robe") || has(n, "cloth") || has(n, "vest")) {
        c.fillPolygon({{cx - r * 0.6, cy - r * 0.5}, {cx + r * 0.6, cy - r * 0.5}, {cx + r * 0.5, cy + r * 0.7}, {cx - r * 0.5, cy + r * 0.7}}, tone);
    } else if (has(n, "key") || has(n, "letter") || has(n, "map") || has(n, "book") || has(n, "scroll") || has(n, "special")) {
        c.fillRoundRect(cx - r * 0.55, cy - r * 0.65, r * 1.1, r * 1.3, r * 0.15, Rgba::hex(0xf0e0b8));
        for (int i = 0; i < 3; ++i) c.capsule({cx - r * 0.35, cy - r * 0.3 + i * r * 0.3}, {cx + r * 0.35, cy - r * 0.3 + i * r * 0.3}, s * 0.5, Rgba::hex(0x8a6a40));
        c.fillCircle(cx + r * 0.35, cy + r * 0.5, r * 0.18, Rgba::hex(0xc03030));
    } else {
        // Materials: a lump or a gem in the item's colour.
        c.fillPolygon({{cx, cy - r * 0.7}, {cx + r * 0.6, cy - r * 0.1}, {cx + r * 0.3, cy + r * 0.6}, {cx - r * 0.35, cy + r * 0.6}, {cx - r * 0.6, cy - r * 0.1}}, tone);
        c.fillPolygon({{cx, cy - r * 0.7}, {cx + r * 0.2, cy - r * 0.1}, {cx - r * 0.6, cy - r * 0.1}}, Rgba{1, 1, 1, 0.35});
    }
    c.clearClip();
}

void paintPortrait(Canvas& c, double x, double y, double w, double h, const std::string& who, const std::string& expression,
                   const Look* look) {
    clipTo(c, x, y, w, h);
    unsigned hs = hashName(who);
    const double cx = x + w / 2, u = std::min(w, h) / 10;
    Rgba skin = Rgba::hex(0xe0b088).mix(Rgba::hex(0x8a5a3a), noise(1, 1, hs) * 0.6);
    Rgba hair = Rgba::hex(0x2a1a10).mix(Rgba::hex(0xc09050), noise(2, 1, hs) * 0.5);
    Rgba cloth = elementColour(who).scaled(0.8);
    if (look) {
        skin = look->skin;
        hair = look->hair;
        cloth = look->cloth;
    }
    c.fillPolygon({{cx - u * 4.5, y + h}, {cx - u * 3, y + h * 0.72}, {cx + u * 3, y + h * 0.72}, {cx + u * 4.5, y + h}}, cloth);
    double hy = y + h * 0.45;
    c.fillEllipse(cx, hy, u * 2.8, u * 3.3, skin);
    c.fillEllipse(cx, hy - u * 2.2, u * 3.0, u * 1.6, hair);
    bool sad = has(expression, "sad") || has(expression, "cry") || has(expression, "sob");
    bool angry = has(expression, "angry") || has(expression, "mad");
    bool happy = has(expression, "happy") || has(expression, "smile") || has(expression, "laugh");
    Rgba ink{0.1, 0.07, 0.05, 1};
    for (int sgn : {-1, 1}) {
        c.fillCircle(cx + sgn * u * 1.1, hy, u * 0.35, ink);
        double tilt = angry ? 0.5 : (sad ? -0.5 : 0);
        c.capsule({cx + sgn * u * 0.6, hy - u * 0.9 + sgn * tilt * u * -0.3}, {cx + sgn * u * 1.6, hy - u * 0.9 - sgn * tilt * u * -0.3}, u * 0.18, hair.scaled(0.7));
    }
    double mouth = hy + u * 1.6;
    if (happy) c.arcBand(cx, mouth - u * 0.6, u * 0.6, u * 0.9, 0.3, kPi - 0.3, ink, false);
    else if (sad) c.arcBand(cx, mouth + u * 0.6, u * 0.6, u * 0.9, kPi + 0.5, 2 * kPi - 0.5, ink, false);
    else c.capsule({cx - u * 0.6, mouth}, {cx + u * 0.6, mouth}, u * 0.15, ink);
    if (sad) c.capsule({cx + u * 1.1, hy + u * 0.4}, {cx + u * 1.2, hy + u * 1.4}, u * 0.15, Rgba::hex(0x80c0ff, 0.9));
    c.clearClip();
}

} // namespace artgen
