/*
 * Paints one layer of a speaker's bust onto a Canvas. paintBustLayer picks the painter by the
 * layer's name, and all of them use the coordinates of one shared frame; Painter subtracts the
 * stored picture's top-left, so layers saved as separate, smaller pictures still line up when
 * stacked. For the face, expressionOf first turns the expression's name into brow, eye and mouth
 * shapes, which face then draws. Within a layer later shapes cover earlier ones, so the order of
 * the calls decides what lies in front.
 */
#include "Bust.h"

#include <cmath>

namespace artgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
// A case-sensitive substring test, so a name with a prefix or a number added still matches.
bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Where the features sit in the shared frame (280 x 320): the face layer's cell holds the brows,
// eyes and mouth, the blink layer's cell the eyes.
constexpr double kHeadX = 140, kHeadY = 84, kHeadRx = 43, kHeadRy = 50;
// kEyeDx is the distance from the middle of the face to one eye, which puts the eyes at x 121 and
// 159.
constexpr double kEyeY = 82, kEyeDx = 19, kBrowY = 68, kMouthY = 106;

enum class Brow { Flat, Angry, Worried, Raised };
enum class Eyes { Open, Wide, Smiling, Half, Narrow, Shut };
enum class Mouth { Line, Smile, Grin, Round, Frown, Smirk, Shout, Small };

// The defaults are the neutral face, which is what a name matching no rule gets.
struct Expression {
    Brow brow = Brow::Flat;
    Eyes eyes = Eyes::Open;
    Mouth mouth = Mouth::Line;
    bool blush = false, tear = false, sweat = false;
};

// The first match wins, so the order of the tests is part of the rules: a name holding both
// "angry" and "sad" comes out angry. The flags after the mouth are blush, tear and sweat in that
// order, and those left out stay false, so {..., false, false, true} means sweat only.
Expression expressionOf(const std::string& e) {
    Expression x;
    if (has(e, "furious") || has(e, "mad")) x = {Brow::Angry, Eyes::Narrow, Mouth::Shout};
    else if (has(e, "angry")) x = {Brow::Angry, Eyes::Open, Mouth::Frown};
    else if (has(e, "annoyed")) x = {Brow::Angry, Eyes::Half, Mouth::Line};
    else if (has(e, "serious")) x = {Brow::Angry, Eyes::Open, Mouth::Line};
    else if (has(e, "cocky") || has(e, "tease")) x = {Brow::Raised, Eyes::Narrow, Mouth::Smirk};
    else if (has(e, "cool")) x = {Brow::Flat, Eyes::Narrow, Mouth::Smirk};
    else if (has(e, "confuse")) x = {Brow::Worried, Eyes::Open, Mouth::Small, false, false, true};
    else if (has(e, "laugh")) x = {Brow::Raised, Eyes::Smiling, Mouth::Grin};
    else if (has(e, "happy") || has(e, "light")) x = {Brow::Raised, Eyes::Open, Mouth::Smile};
    else if (has(e, "dunia") || has(e, "lila") || has(e, "shy")) x = {Brow::Worried, Eyes::Open, Mouth::Small, true};
    else if (has(e, "hurt")) x = {Brow::Worried, Eyes::Shut, Mouth::Shout, false, false, true};
    else if (has(e, "sad")) x = {Brow::Worried, Eyes::Half, Mouth::Frown, false, true};
    else if (has(e, "tired")) x = {Brow::Flat, Eyes::Half, Mouth::Small, false, false, true};
    else if (has(e, "troubled") || has(e, "worried")) x = {Brow::Worried, Eyes::Open, Mouth::Frown, false, false, has(e, "troubled")};
    else if (has(e, "scream") || has(e, "shout")) x = {Brow::Angry, Eyes::Wide, Mouth::Shout};
    else if (has(e, "shock")) x = {Brow::Raised, Eyes::Wide, Mouth::Round, false, false, true};
    return x;
}

// Holds the canvas by reference, so it must not outlive it. The offset moves shapes only: with fx
// = 90, the head's centre at x 140 lands on column 50 of the picture.
struct Painter {
    Canvas& c;
    double fx, fy;
    Pt at(double x, double y) const { return {x - fx, y - fy}; }
    void ellipse(double x, double y, double rx, double ry, const Rgba& col) { c.fillEllipse(x - fx, y - fy, rx, ry, col); }
    void line(double x0, double y0, double x1, double y1, double r, const Rgba& col) { c.capsule(at(x0, y0), at(x1, y1), r, col); }
    // The points are taken by value, so shifting them leaves the caller's list as it was.
    void poly(std::vector<Pt> pts, const Rgba& col) {
        for (auto& p : pts) p = at(p.x, p.y);
        c.fillPolygon(pts, col);
    }
    // Angles are in radians and y grows downwards, so 0 to pi is the lower half of a circle and pi
    // to 2 pi the upper half. Fading is off, which gives a stroke of even width.
    void arc(double x, double y, double r0, double r1, double a0, double a1, const Rgba& col) {
        c.arcBand(x - fx, y - fy, r0, r1, a0, a1, col, false);
    }
};

void body(Painter& p, const Look& lk, const BustStyle& st) {
    // Age moves the hair 70 percent of the way to a pale grey, so some of the speaker's own colour
    // remains. The beard below uses the same mixed colour.
    const Rgba hair = st.old ? lk.hair.mix(Rgba::hex(0xd8d4cc), 0.7) : lk.hair;
    const Rgba shade = lk.cloth.scaled(0.72), skinShade = lk.skin.scaled(0.82);
    // Long hair and a hood fall behind the shoulders.
    if (st.hair == "long") p.poly({{86, 70}, {194, 70}, {206, 190}, {74, 190}}, hair.scaled(0.9));
    if (st.hair == "hood") p.ellipse(kHeadX, kHeadY + 6, 62, 70, lk.cloth.scaled(0.8));
    // Shoulders and chest, with the collar's trim.
    p.poly({{18, 320}, {30, 214}, {62, 178}, {112, 160}, {168, 160}, {218, 178}, {250, 214}, {262, 320}}, lk.cloth);
    // The two side shades mirror each other about x = 140: each x here is 280 minus its partner,
    // such as 18 and 262. Change both together to keep the bust even.
    p.poly({{18, 320}, {30, 214}, {62, 178}, {84, 172}, {66, 320}}, shade);
    p.poly({{262, 320}, {250, 214}, {218, 178}, {196, 172}, {214, 320}}, shade);
    p.poly({{106, 162}, {140, 214}, {174, 162}, {160, 160}, {140, 192}, {120, 160}}, lk.trim);
    p.line(70, 250, 210, 250, 5, lk.trim.scaled(0.9));
    // Neck and ears, then the head.
    p.poly({{122, 118}, {158, 118}, {162, 166}, {140, 190}, {118, 166}}, skinShade);
    // The ears are centred at x 99 and 181 and painted before the head, which covers their inner
    // part and leaves only the outer rim showing.
    p.ellipse(kHeadX - kHeadRx + 2, kEyeY + 6, 8, 12, skinShade);
    p.ellipse(kHeadX + kHeadRx - 2, kEyeY + 6, 8, 12, skinShade);
    p.ellipse(kHeadX, kHeadY, kHeadRx, kHeadRy, lk.skin);
    p.ellipse(kHeadX, kHeadY + 34, kHeadRx * 0.7, kHeadRy * 0.3, lk.skin.mix(skinShade, 0.25));
    if (st.beard) p.poly({{100, 100}, {180, 100}, {172, 128}, {140, 146}, {108, 128}}, hair);
    // The top of the head.
    if (st.hair == "wrap" || st.hair == "hood") {
        const Rgba band = st.hair == "hood" ? lk.cloth.scaled(0.9) : lk.trim;
        p.ellipse(kHeadX, 50, 50, 30, band);
        p.poly({{88, 52}, {192, 52}, {186, 66}, {94, 66}}, band.scaled(0.85));
        if (st.hair == "wrap") p.line(96, 46, 184, 40, 3, lk.cloth);
    } else if (st.hair == "bald") {
        p.ellipse(kHeadX - 40, 78, 8, 16, hair);
        p.ellipse(kHeadX + 40, 78, 8, 16, hair);
    } else if (st.hair == "crest") {
        p.ellipse(kHeadX, 44, 46, 22, hair);
        p.poly({{110, 36}, {140, 4}, {170, 36}}, hair);
    } else {
        // Any style not named above ends up here, so "short" and an unknown name look the same.
        p.ellipse(kHeadX, 46, 47, 26, hair);
        // A fringe of locks over the forehead.
        for (int i = 0; i < 5; ++i) {
            // The locks stand at x 102, 121, 140, 159 and 178, and their tips alternate between y
            // 62 and 68 so that the fringe looks uneven.
            const double x = 102 + i * 19;
            p.poly({{x - 10, 48}, {x + 12, 48}, {x + 4, 62.0 + (i % 2) * 6}}, hair);
        }
        // These side strands come last so that they lie over the edges of the head, while the long
        // hair painted first stays behind it.
        if (st.hair == "long") {
            p.poly({{94, 50}, {104, 56}, {100, 150}, {86, 140}}, hair);
            p.poly({{186, 50}, {176, 56}, {180, 150}, {194, 140}}, hair);
        }
    }
}

void face(Painter& p, const Look& lk, const Expression& x) {
    const Rgba ink{0.12, 0.08, 0.06, 1}, white{0.97, 0.96, 0.93, 1}, iris = lk.hair.mix(Rgba::hex(0x3a2614), 0.5);
    const Rgba brow = lk.hair.scaled(0.75);
    for (int s : {-1, 1}) {
        // s is -1 for the eye on the picture's left and 1 for the right. Multiplying sideways
        // offsets by it mirrors them, so ex - s * 9 is the end nearer the nose on both sides.
        const double ex = kHeadX + s * kEyeDx;
        // Brows: an inner end pulled down in anger, up in worry.
        double inner = x.brow == Brow::Angry ? 5 : x.brow == Brow::Worried ? -5 : 0, lift = x.brow == Brow::Raised ? -4 : 0;
        // In anger the inner end sits at y 73 and the outer at 66.5; in worry they are at 63 and
        // 69.5. The outer end moves 0.3 as far the other way, which tilts the brow instead of just
        // shifting it.
        p.line(ex - s * 9, kBrowY + inner + lift, ex + s * 9, kBrowY - inner * 0.3 + lift, 2.4, brow);
        switch (x.eyes) {
        case Eyes::Smiling: p.arc(ex, kEyeY + 3, 6, 8.5, kPi + 0.4, 2 * kPi - 0.4, ink); break;
        case Eyes::Shut: p.line(ex - 7, kEyeY + 1, ex + 7, kEyeY + 1, 1.8, ink); break;
        default: {
            // The half-height of the white sets how open the eye is. The iris is capped to it, so
            // a narrow eye gets 3.6 instead of 4.6, and the lid line follows the upper edge.
            const double ry = x.eyes == Eyes::Wide ? 8 : x.eyes == Eyes::Half ? 4 : x.eyes == Eyes::Narrow ? 3.6 : 6;
            p.ellipse(ex, kEyeY, 8, ry, white);
            p.ellipse(ex, kEyeY + (x.eyes == Eyes::Half ? 1 : 0), 4.2, std::min(ry, 4.6), iris);
            p.ellipse(ex, kEyeY, 2, 2.2, ink);
            p.ellipse(ex + 1.6, kEyeY - 1.8, 1.1, 1.1, white);
            p.line(ex - 8.5, kEyeY - ry + 0.5, ex + 8.5, kEyeY - ry + 0.5, 1.5, ink);
        }
        }
        if (x.blush) p.ellipse(ex + s * 6, kEyeY + 14, 7, 3.5, Rgba::hex(0xe06060, 0.45));
    }
    p.line(kHeadX, kEyeY + 6, kHeadX - 3, kEyeY + 15, 1.4, lk.skin.scaled(0.7));
    const Rgba lip = lk.skin.mix(Rgba::hex(0x7a2a20), 0.55), mouthIn = Rgba::hex(0x5a1a18);
    switch (x.mouth) {
    // The smile uses the lower half of a circle centred above the mouth line, the frown the upper
    // half of one centred below it. Both therefore pass close to kMouthY at the middle.
    case Mouth::Smile: p.arc(kHeadX, kMouthY - 8, 9, 11, 0.5, kPi - 0.5, lip); break;
    case Mouth::Grin:
        p.poly({{kHeadX - 11, kMouthY - 3}, {kHeadX + 11, kMouthY - 3}, {kHeadX, kMouthY + 7}}, mouthIn);
        p.line(kHeadX - 11, kMouthY - 3, kHeadX + 11, kMouthY - 3, 1.5, white);
        break;
    case Mouth::Round: p.ellipse(kHeadX, kMouthY, 4.5, 5.5, mouthIn); break;
    case Mouth::Shout: p.ellipse(kHeadX, kMouthY + 1, 9, 5.5, mouthIn); p.line(kHeadX - 7, kMouthY - 3, kHeadX + 7, kMouthY - 3, 1.2, white); break;
    case Mouth::Frown: p.arc(kHeadX, kMouthY + 9, 8, 10, kPi + 0.6, 2 * kPi - 0.6, lip); break;
    case Mouth::Smirk: p.line(kHeadX - 7, kMouthY, kHeadX + 8, kMouthY - 3, 1.5, lip); break;
    case Mouth::Small: p.line(kHeadX - 4, kMouthY, kHeadX + 4, kMouthY, 1.5, lip); break;
    case Mouth::Line: p.line(kHeadX - 8, kMouthY, kHeadX + 8, kMouthY, 1.5, lip); break;
    }
    // The tear falls from one eye only, the one on the picture's right, from y 89 to 102.
    if (x.tear) p.line(kHeadX + kEyeDx + 2, kEyeY + 7, kHeadX + kEyeDx + 3, kEyeY + 20, 1.8, Rgba::hex(0x90c8ff, 0.9));
    if (x.sweat) p.ellipse(kHeadX + 36, 62, 3, 5, Rgba::hex(0xa8d8ff, 0.85));
}

// The skin patch, 10 by 9.5, is larger than the widest eye white, 8 by 8, so it hides the white
// and iris of whichever expression lies beneath. The lower half of a ring then draws the closed
// lid.
void blink(Painter& p, const Look& lk) {
    for (int s : {-1, 1}) {
        const double ex = kHeadX + s * kEyeDx;
        p.ellipse(ex, kEyeY, 10, 9.5, lk.skin);
        p.arc(ex, kEyeY - 4, 7, 8.6, 0.35, kPi - 0.35, Rgba{0.12, 0.08, 0.06, 1});
    }
}

// What a speaker carries, in the lower right of the frame: a dagger's hilt at the belt, a sword, a hat.
void accessory(Painter& p, const std::string& name, const Look& lk) {
    const Rgba steel = lk.weapon, hilt = Rgba::hex(0x6a4020), gold = Rgba::hex(0xe0b850);
    if (has(name, "hat")) {
        p.ellipse(225, 268, 32, 9, lk.trim.scaled(0.8));
        p.poly({{203, 268}, {208, 214}, {242, 214}, {247, 268}}, lk.trim);
        p.line(205, 256, 245, 256, 4, lk.cloth);
    } else if (has(name, "hair")) {
        // The ellipses are 26 high but only 22 apart, so they overlap into one hanging lock that
        // darkens from 0.95 to 0.8 of the hair's colour.
        for (int i = 0; i < 4; ++i) p.ellipse(218 + i * 3, 196 + i * 22, 10, 13, lk.hair.scaled(0.95 - i * 0.05));
    } else {
        // A name without "hat" or "hair" gets a blade, even an unknown one. The large one is 90
        // high and ends at about (243, 192), the small one is 58 high and ends at about (233,
        // 224); both lean by the same 0.32 per unit of height.
        const bool big = has(name, "besar") || has(name, "sword");
        const double len = big ? 90 : 58;
        const Pt grip{214, 282}, tip{214 + len * 0.32, 282 - len};
        p.line(grip.x, grip.y, tip.x, tip.y, big ? 5.5 : 4, steel);
        p.line(grip.x + 1, grip.y - 4, tip.x - 0.5, tip.y + 6, 1.2, Rgba{1, 1, 1, 0.7});
        p.line(grip.x - 12, grip.y + 4, grip.x + 12, grip.y - 4, 3.2, gold);
        p.line(grip.x, grip.y, grip.x - 5, grip.y + 18, 4, hilt);
        p.ellipse(grip.x - 6, grip.y + 20, 4, 4, gold);
    }
}
} // namespace

void paintBustLayer(Canvas& c, double fx, double fy, const std::string& layer, const std::string& expression, const Look& look,
                    const BustStyle& style) {
    // The expression is read only for the face layer, and a layer name other than the three tested
    // here is taken as an accessory.
    Painter p{c, fx, fy};
    if (layer == "body") body(p, look, style);
    else if (layer == "face") face(p, look, expressionOf(expression));
    else if (layer == "blink") blink(p, look);
    else accessory(p, layer, look);
}

} // namespace artgen
