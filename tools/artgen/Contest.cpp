/*
 * Paints one named frame of the eating contest into the rectangle it is given. The frame's name is
 * the whole instruction: paintContestFrame tests it from top to bottom, takes the first match, and
 * reads the pose, the dish's heat or the amount eaten from single characters in it. The helpers
 * place things by fractions of the rectangle, so a picture scales with its cell, and they paint
 * back to front. Between calls only the stroke table is kept, built once on first use. The canvas
 * clip is set and cleared in paintContestFrame alone; the helpers never touch it.
 */
#include "Contest.h"

#include <cctype>
#include <cmath>
#include <map>
#include <vector>

namespace artgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
// A plain substring test: the part may sit anywhere in the name, also inside a longer word.
bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
const Rgba kWood = Rgba::hex(0x8a5a30), kDarkWood = Rgba::hex(0x5a3818), kGold = Rgba::hex(0xe8c060), kInk = Rgba::hex(0x2a1a10);

// Capital letters and digits in strokes on a 4 x 6 grid, for the contest's words and scores.
const std::map<char, std::vector<std::vector<Pt>>>& strokes() {
    // A glyph is a list of paths, and a path is a run of points joined in order, so H with its
    // three separate strokes needs three paths. x runs from 0 to 4 and y from 0 at the top to 6 at
    // the foot. A character without an entry is left blank by lettering().
    static const std::map<char, std::vector<std::vector<Pt>>> s = {
        {'Y', {{{0, 0}, {2, 3}, {4, 0}}, {{2, 3}, {2, 6}}}},
        {'O', {{{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}}}},
        {'U', {{{0, 0}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 0}}}},
        {'W', {{{0, 0}, {1, 6}, {2, 2}, {3, 6}, {4, 0}}}},
        {'I', {{{2, 0}, {2, 6}}, {{1, 0}, {3, 0}}, {{1, 6}, {3, 6}}}},
        {'N', {{{0, 6}, {0, 0}, {4, 6}, {4, 0}}}},
        {'L', {{{0, 0}, {0, 6}, {4, 6}}}},
        {'S', {{{4, 0}, {1, 0}, {0, 1}, {0, 2}, {1, 3}, {3, 3}, {4, 4}, {4, 5}, {3, 6}, {0, 6}}}},
        {'E', {{{4, 0}, {0, 0}, {0, 6}, {4, 6}}, {{0, 3}, {3, 3}}}},
        {'C', {{{4, 0}, {1, 0}, {0, 1}, {0, 5}, {1, 6}, {4, 6}}}},
        {'H', {{{0, 0}, {0, 6}}, {{4, 0}, {4, 6}}, {{0, 3}, {4, 3}}}},
        {'D', {{{0, 0}, {0, 6}, {3, 6}, {4, 5}, {4, 1}, {3, 0}, {0, 0}}}},
        {'!', {{{2, 0}, {2, 4}}, {{2, 5.6}, {2, 6}}}},
        {'0', {{{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}}}},
        {'1', {{{1, 1}, {2, 0}, {2, 6}}, {{1, 6}, {3, 6}}}},
        {'2', {{{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {0, 6}, {4, 6}}}},
        {'3', {{{0, 0}, {4, 0}, {2, 2.6}, {3.4, 3}, {4, 4}, {4, 5}, {3, 6}, {0, 6}}}},
        {'4', {{{3, 6}, {3, 0}, {0, 4}, {4, 4}}}},
        {'5', {{{4, 0}, {0, 0}, {0, 3}, {3, 3}, {4, 4}, {4, 5}, {3, 6}, {0, 6}}}},
        {'6', {{{4, 0}, {1, 0}, {0, 1}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {0, 3}}}},
        {'7', {{{0, 0}, {4, 0}, {1.5, 6}}}},
        {'8', {{{1, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {1, 3}, {0, 4}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {1, 3}, {0, 2}, {0, 1}, {1, 0}}}},
        {'9', {{{4, 3}, {1, 3}, {0, 2}, {0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {0, 6}}}},
    };
    return s;
}

// A line of capitals centred in the box, in `ink` over a dark outline.
void lettering(Canvas& c, double x, double y, double w, double h, const std::string& text, const Rgba& ink) {
    // The cell is the largest that fits both ways. For "YOU WIN!" (8 characters) in a 416 x 75
    // box, the width allows 416 / 41.6 = 10 and the height 75 / 7.5 = 10, so a cell is 10 and a
    // stroke 5.5. The floor of 1.5 keeps strokes visible in tiny boxes.
    const double cell = std::min(w / (text.size() * 5.2), h / 7.5), line = std::max(1.5, cell * 0.55);
    // A letter advances 5 cells, 4 for its strokes and 1 for the gap, and the gap after the last
    // letter is taken off so that the line centres on its strokes. In the same box the width is 8
    // * 50 - 10 = 390, which leaves 13 on each side.
    const double width = text.size() * cell * 5 - cell, x0 = x + (w - width) / 2, y0 = y + (h - cell * 6) / 2;
    // The outline of the whole line goes down before any ink; done letter by letter, the wide
    // outline of one letter could cover the ink of the one before it.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < text.size(); ++i) {
            auto it = strokes().find(text[i]);
            // A space ends up here: it draws nothing but still takes its place, because positions
            // come from i.
            if (it == strokes().end()) continue;
            for (auto& path : it->second)
                for (size_t k = 0; k + 1 < path.size(); ++k)
                    c.capsule({x0 + (i * 5 + path[k].x) * cell, y0 + path[k].y * cell}, {x0 + (i * 5 + path[k + 1].x) * cell, y0 + path[k + 1].y * cell},
                              pass == 0 ? line * 1.7 : line, pass == 0 ? kInk : ink);
        }
}

// Body, lighter flank, then stalk. The centre lines stay within 0.75 r of the middle sideways and
// 0.65 r up and down, so r works as half the size of the pod.
void chilli(Canvas& c, double cx, double cy, double r) {
    c.capsule({cx - r * 0.5, cy - r * 0.3}, {cx + r * 0.4, cy + r * 0.5}, r * 0.32, Rgba::hex(0xd02018));
    c.capsule({cx + r * 0.1, cy + r * 0.1}, {cx + r * 0.5, cy + r * 0.6}, r * 0.22, Rgba::hex(0xe83828));
    c.capsule({cx - r * 0.5, cy - r * 0.3}, {cx - r * 0.75, cy - r * 0.65}, r * 0.1, Rgba::hex(0x3a8a2a));
}

// A bowl of the spiced stew, full (a) to empty (d); the hotter the dish, the redder the stew and the more chillies on it.
void dish(Canvas& c, double x, double y, double w, double h, int level, int eaten) {
    // The rim is the line the bowl hangs from: the bowl's side goes down from it, the stew heaps
    // up from it, and the opening is an ellipse centred on it.
    const double cx = x + w / 2, rim = y + h * 0.45, rx = w * 0.46, ry = h * 0.16;
    c.fillEllipse(cx, y + h * 0.86, rx * 0.55, ry * 0.5, Rgba{0, 0, 0, 0.25});
    c.fillPolygon({{cx - rx, rim}, {cx + rx, rim}, {cx + rx * 0.55, y + h * 0.86}, {cx - rx * 0.55, y + h * 0.86}}, Rgba::hex(0xe8e0d0));
    c.fillEllipse(cx, rim, rx, ry, Rgba::hex(0xf4efe4));
    // The darker inner ellipse must follow the pale one, which leaves a ring of it showing as the
    // lip; the stew then covers the inside.
    c.fillEllipse(cx, rim, rx * 0.86, ry * 0.8, Rgba::hex(0xc8c0b0));
    // At 3 the bowl is empty and the bare inside painted above stays in view.
    if (eaten < 3) {
        // Levels 1, 2 and 3 give mixing shares of 0, 0.5 and 1, so the level is expected to lie in
        // 1 to 3.
        const Rgba stew = Rgba::hex(0xc06030).mix(Rgba::hex(0xb01810), (level - 1) / 2.0);
        // The heap shrinks by thirds: 1, 0.67 and 0.33 for 0, 1 and 2 helpings eaten. It scales
        // the stew's width and height and how far the chillies sit above the rim, so they sink
        // together.
        const double heap = (3 - eaten) / 3.0;
        c.fillEllipse(cx, rim - h * 0.08 * heap, rx * 0.8 * (0.6 + 0.4 * heap), ry * 0.7 + h * 0.14 * heap, stew);
        c.fillEllipse(cx - rx * 0.2, rim - h * 0.14 * heap, rx * 0.2, ry * 0.3, stew.mix(Rgba{1, 1, 1, 1}, 0.3));
        // The hottest dish untouched gets 3 * 3 = 9 chillies: two rows of four, i / 4 being a
        // whole division, and one alone in a third row. A mild one nearly finished gets 1 * 1.
        for (int i = 0; i < level * (3 - eaten); ++i)
            chilli(c, cx + rx * (-0.5 + 0.34 * (i % 4)), rim - h * (0.04 + 0.08 * (i / 4)) * heap, w * 0.09);
    }
}

// An eater at the table from the waist up: the hero or the champion, the arms by the frame's pose.
void eaterBody(Canvas& c, double x, double y, double w, double h, const Look& lk, int pose, bool champion) {
    const double cx = x + w / 2, shoulders = y + h * 0.42;
    // This is half the body's width: the robe spans cx - width to cx + width, so the champion
    // fills 0.92 of the cell and the hero 0.72.
    const double width = champion ? w * 0.46 : w * 0.36;
    c.fillPolygon({{cx - width, y + h}, {cx - width * 0.92, shoulders + h * 0.06}, {cx - width * 0.5, shoulders},
                   {cx + width * 0.5, shoulders}, {cx + width * 0.92, shoulders + h * 0.06}, {cx + width, y + h}}, lk.cloth);
    c.fillPolygon({{cx - w * 0.08, shoulders}, {cx, shoulders + h * 0.16}, {cx + w * 0.08, shoulders}}, lk.trim);
    c.fillRect(cx - w * 0.06, shoulders - h * 0.06, w * 0.12, h * 0.08, lk.skin.scaled(0.85));
    // The arms: resting (1), a spoon to the mouth (2, 3), a cup raised (4, 5), both up in triumph (6).
    const Pt sl{cx - width * 0.8, shoulders + h * 0.08}, sr{cx + width * 0.8, shoulders + h * 0.08};
    // The hand is painted after the sleeve so that it covers the sleeve's end.
    auto arm = [&](Pt s, Pt hand) {
        c.capsule(s, hand, w * 0.055, lk.cloth.scaled(0.85));
        c.fillCircle(hand.x, hand.y, w * 0.045, lk.skin);
    };
    // The head is a picture of its own, so the mouth is only a point near the top of the body's
    // cell for the raised hands to aim at.
    const Pt mouth{cx, y + h * 0.02};
    switch (pose) {
    case 2:
    case 3: {
        // Pose 2 lifts the spoon to 0.12 of the cell's height and pose 3 lowers it to 0.3; the two
        // alternate as a bite and a rest.
        const Pt hand{cx + w * 0.12, pose == 2 ? mouth.y + h * 0.1 : y + h * 0.3};
        arm(sr, hand);
        c.capsule(hand, {hand.x - w * 0.12, hand.y - h * 0.04}, w * 0.012, Rgba::hex(0xd8dce4));
        arm(sl, {cx - w * 0.2, y + h * 0.88});
        break;
    }
    case 4:
    case 5: {
        // The cup works the other way round from the spoon: pose 4 holds it low at 0.28 and pose 5
        // brings it up to 0.1.
        const Pt hand{cx + w * 0.1, pose == 4 ? y + h * 0.28 : mouth.y + h * 0.08};
        arm(sr, hand);
        c.fillRoundRect(hand.x - w * 0.05, hand.y - h * 0.09, w * 0.1, h * 0.12, w * 0.02, Rgba::hex(0x9ac8e8, 0.9));
        arm(sl, {cx - w * 0.2, y + h * 0.88});
        break;
    }
    case 6:
        arm(sl, {cx - width * 1.1, y + h * 0.05});
        arm(sr, {cx + width * 1.1, y + h * 0.05});
        break;
    // Any digit other than 2 to 6 rests the hands as well, so an unexpected pose still gives a
    // complete figure.
    default:
        arm(sl, {cx - w * 0.2, y + h * 0.9});
        arm(sr, {cx + w * 0.2, y + h * 0.9});
    }
}

// An eater's head, its face by the frame: calm, chewing, cheeks full, red and sweating, drinking, shouting for joy.
void eaterHead(Canvas& c, double x, double y, double w, double h, const Look& lk, int pose, bool champion) {
    const double cx = x + w / 2, cy = y + h * 0.55, rx = w * 0.3, ry = h * 0.34;
    // The champion's long hair lies behind the face, so it has to be painted first.
    if (champion) c.fillEllipse(cx, cy + ry * 0.3, rx * 1.25, ry * 1.1, lk.hair);
    // Pose 3 widens the face by 8 percent for the full cheeks, and pose 4 shifts the skin 45
    // percent toward red.
    c.fillEllipse(cx, cy, rx * (pose == 3 ? 1.08 : 1.0), ry, pose == 4 ? lk.skin.mix(Rgba::hex(0xe04030), 0.45) : lk.skin);
    c.fillEllipse(cx, cy - ry * 0.72, rx * 1.05, ry * 0.45, lk.hair);
    const Rgba ink{0.1, 0.07, 0.05, 1};
    for (int s : {-1, 1}) {
        if (pose == 6) c.arcBand(cx + s * rx * 0.4, cy - ry * 0.05, rx * 0.12, rx * 0.2, kPi + 0.4, 2 * kPi - 0.4, ink, false);
        else c.fillEllipse(cx + s * rx * 0.4, cy - ry * 0.05, rx * 0.1, pose == 4 ? ry * 0.05 : ry * 0.12, ink);
        c.capsule({cx + s * rx * 0.25, cy - ry * 0.28}, {cx + s * rx * 0.6, cy - ry * (pose == 4 ? 0.2 : 0.32)}, rx * 0.05, lk.hair.scaled(0.7));
    }
    const double my = cy + ry * 0.45;
    if (pose == 2 || pose == 6) c.fillEllipse(cx, my, rx * 0.28, ry * 0.16, Rgba::hex(0x5a1a18));
    else if (pose == 3) c.capsule({cx - rx * 0.2, my}, {cx + rx * 0.2, my}, rx * 0.05, ink);
    else if (pose == 5) c.fillCircle(cx, my, rx * 0.1, Rgba::hex(0x5a1a18));
    else c.arcBand(cx, my - ry * 0.15, rx * 0.22, rx * 0.28, 0.5, kPi - 0.5, ink, false);
    // Three drops run down the side of the face, each 0.3 ry lower and 0.15 rx further in than the
    // one before.
    if (pose == 4)
        for (int i = 0; i < 3; ++i) c.fillEllipse(cx + rx * (0.9 - 0.15 * i), cy - ry * (0.5 - 0.3 * i), rx * 0.07, ry * 0.1, Rgba::hex(0xa8d8ff, 0.9));
}

void restaurant(Canvas& c, double x, double y, double w, double h) {
    c.gradientRect(x, y, w, h * 0.7, Rgba::hex(0xc89058), Rgba::hex(0xa86a3a));
    c.gradientRect(x, y + h * 0.7, w, h * 0.3, Rgba::hex(0x6a4224), Rgba::hex(0x4a2a14));
    // Arched alcoves along the wall, lanterns between them, a banner over the middle.
    for (int i = 0; i < 5; ++i) {
        // Alcoves centre on 0.1, 0.3, 0.5, 0.7 and 0.9 of the width. A lantern hangs 0.1 to the
        // right of each but the last, where it would fall on the room's edge.
        const double ax = x + w * (0.1 + 0.2 * i);
        c.fillRect(ax - w * 0.06, y + h * 0.25, w * 0.12, h * 0.3, Rgba::hex(0x7a4a28));
        c.fillEllipse(ax, y + h * 0.25, w * 0.06, h * 0.07, Rgba::hex(0x7a4a28));
        if (i < 4) {
            c.glow(ax + w * 0.1, y + h * 0.2, w * 0.06, Rgba::hex(0xffc060, 0.7), true);
            c.fillEllipse(ax + w * 0.1, y + h * 0.2, w * 0.018, h * 0.035, Rgba::hex(0xf0a030));
        }
    }
    c.fillRect(x + w * 0.3, y + h * 0.05, w * 0.4, h * 0.09, Rgba::hex(0xb02a20));
    c.strokeRoundRect(x + w * 0.3, y + h * 0.05, w * 0.4, h * 0.09, 2, 3, kGold);
    for (int i = 0; i < 6; ++i) chilli(c, x + w * (0.34 + 0.065 * i), y + h * 0.095, h * 0.04);
}
} // namespace

void paintContestFrame(Canvas& c, double x, double y, double w, double h, const std::string& name, const Look& hero,
                       const Look& champion, const Look& jameel) {
    // The far edges round up so that a cell of fractional size keeps its last column and row of
    // pixels.
    c.setClip({static_cast<int>(x), static_cast<int>(y), static_cast<int>(std::ceil(x + w)), static_cast<int>(std::ceil(y + h))});
    // The pose is the last digit of the name, so a name ending in "-4" gives 4, and one with no
    // digit at its end gives 1. The size test comes first because back() needs a character, and
    // the cast because isdigit() is undefined for negative values.
    const int pose = name.size() >= 2 && std::isdigit(static_cast<unsigned char>(name.back())) ? name.back() - '0' : 1;
    const bool champ = has(name, "champion");
    if (has(name, "background")) restaurant(c, x, y, w, h);
    else if (has(name, "pedes-tingkat-0")) {
        const auto at = name.find("pedes-tingkat-0");
        // The key is 15 characters long, so the character right after it is the heat. The last
        // letter is the amount eaten: 'a' gives 0 and 'd' gives 3, the empty bowl.
        dish(c, x, y, w, h, name[at + 15] - '0', name.back() - 'a');
    } else if (name == "rak") {
        c.fillRect(x, y + h * 0.2, w, h * 0.35, kWood);
        c.fillRect(x, y + h * 0.2, w, h * 0.06, kWood.mix(Rgba{1, 1, 1, 1}, 0.2));
        for (double lx : {0.06, 0.9}) c.fillRect(x + w * lx, y + h * 0.55, w * 0.04, h * 0.45, kDarkWood);
    } else if (name == "meja score") {
        c.fillRect(x + w * 0.1, y + h * 0.85, w * 0.8, h * 0.1, kWood);
        c.fillRect(x + w * 0.45, y + h * 0.2, w * 0.1, h * 0.7, kDarkWood);
    } else if (name == "cabe") {
        chilli(c, x + w / 2, y + h / 2, std::min(w, h) / 2);
    } else if (has(name, "-score")) {
        // Each eater's sign on the score shelf: blue for the hero, red for the champion.
        const Rgba tone = champ ? Rgba::hex(0xa02828) : Rgba::hex(0x2a5aa8);
        c.fillRoundRect(x + 2, y + 2, w - 4, h - 4, h * 0.3, tone);
        c.strokeRoundRect(x + 2, y + 2, w - 4, h - 4, h * 0.3, 2.5, kGold);
        // The eater is shown by skin colour alone, as a disc in the middle of the sign.
        c.fillCircle(x + w / 2, y + h / 2, h * 0.22, (champ ? champion : hero).skin);
    } else if (name == "panel-jam") {
        c.fillRoundRect(x + 2, y + 2, w - 4, h - 4, h * 0.3, Rgba::hex(0x2a1a10, 0.9));
        c.strokeRoundRect(x + 2, y + 2, w - 4, h - 4, h * 0.3, 3, kGold);
        c.strokeCircle(x + h * 0.5, y + h / 2, h * 0.25, 2.5, kGold);
        c.capsule({x + h * 0.5, y + h / 2}, {x + h * 0.5, y + h * 0.32}, 1.5, kGold);
    } else if (name == "YOU-WIN") lettering(c, x, y, w, h, "YOU WIN!", kGold);
    else if (name == "YOU-LOSE") lettering(c, x, y, w, h, "YOU LOSE", Rgba::hex(0xd8d0c8));
    else if (name == "CHOW-DOWN") lettering(c, x, y, w, h, "CHOW DOWN!", Rgba::hex(0xffb030));
    else if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0]))) lettering(c, x, y, w, h, name, Rgba::hex(0xffe080));
    else if (has(name, "menang-") || has(name, "kalah-")) lettering(c, x, y, w, h, name.substr(name.size() - 1), has(name, "menang") ? kGold : Rgba::hex(0xb8b0a8));
    else if (has(name, "-body-")) eaterBody(c, x, y, w, h, champ ? champion : hero, pose, champ);
    else if (has(name, "-face-")) eaterHead(c, x, y, w, h, champ ? champion : hero, pose, champ);
    else {
        // The onlookers cheering from behind: arms down, then up.
        Look lk = has(name, "man3") ? jameel : hero;
        if (!has(name, "man3")) {
            // The seed is the part of the name before the first dash, or the whole name if there
            // is none. The frames of one onlooker thus share clothes and skin, and only the pose
            // differs between them.
            const unsigned seed = hashName(name.substr(0, name.find('-')));
            lk.cloth = Rgba{0.3 + 0.5 * noise(1, 0, seed), 0.3 + 0.4 * noise(2, 0, seed), 0.25 + 0.4 * noise(3, 0, seed), 1};
            lk.skin = Rgba::hex(0xd0a070).mix(Rgba::hex(0x8a5a3a), noise(4, 0, seed));
            lk.hair = has(name, "girl") ? Rgba::hex(0x3a2014) : Rgba::hex(0x1a120c);
        }
        // Pose 2 is mapped to 6, the arms thrown up, and anything else to the resting 1. The last
        // argument reuses the champion's shape for a girl: the broad body here, the hair behind
        // the head below.
        eaterBody(c, x, y + h * 0.3, w, h * 0.7, lk, pose == 2 ? 6 : 1, has(name, "girl"));
        // The head's cell ends at 0.45 of the height while the body's begins at 0.3, so the two
        // overlap and the head goes on top.
        eaterHead(c, x + w * 0.2, y, w * 0.6, h * 0.45, lk, pose == 2 ? 6 : 1, has(name, "girl"));
    }
    // No branch returns early, so the clip is lifted for whatever is painted next.
    c.clearClip();
}

} // namespace artgen
