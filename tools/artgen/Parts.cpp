/*
 * Derives one set of body measures from the whole list of cells, then paints into each cell the
 * piece of that body its name or place calls for. Every painter works in the figure's units and
 * goes through a pen that turns them into atlas pixels for its cell, so necks, shoulders, hips and
 * hands meet when the cells are stacked. The measures must therefore come from the full list
 * before the first cell is painted.
 */
#include "Parts.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

enum class Role { HeadSide, HeadFace, HeadBack, Arms, Legs, Body };
enum class Headwear { Hair, Veil, Helmet };

// Edges of the cell in the figure's units, not atlas pixels: a cell 60 high covers 40.2 units,
// 20.1 on either side of placeY.
double top(const PartCell& p) { return p.placeY - p.h * kPartScale / 2; }
double bottom(const PartCell& p) { return p.placeY + p.h * kPartScale / 2; }

// One body for all the cells, in the figure's units (the ground near 0, up is negative,
// facing left as all the art does).
struct Body {
    // Only headY and radius keep these defaults, when there is no head cell; bodyOf always
    // overwrites the other measures on this line.
    double headY = -70, radius = 8, shoulderY = -60, hipY = -26, groundY = 7, halfWidth = 9;
    double u = 1; // the body's unit: its measures follow the head's size, whatever the cells' scale
    Headwear wear = Headwear::Hair;
    bool longHair = false;
};

// Returns the first match as a pointer into the caller's vector, or nullptr when no name fits,
// which bodyOf answers with fallback measures.
const PartCell* find(const std::vector<PartCell>& cells, bool (*match)(const std::string&)) {
    for (auto& p : cells)
        if (match(p.name)) return &p;
    return nullptr;
}

bool isHead(const std::string& n) { return n == "head-side" || n == "head-face"; }
// The hyphen matters: "arm-back" passes, while a name starting with "armour" does not and can
// still become a body.
bool isArms(const std::string& n) { return n.rfind("arm-", 0) == 0; }
bool isLegs(const std::string& n) { return n == "legs" || n == "feet"; }

Body bodyOf(const std::vector<PartCell>& cells) {
    Body b;
    const PartCell* head = find(cells, isHead);
    const PartCell* arms = find(cells, isArms);
    const PartCell* legs = find(cells, isLegs);
    if (head) {
        b.headY = head->placeY;
        // A head cell of 40 by 40 gives 40 * 0.67 / 2 * 0.62 = 8.3, the size at which the unit u
        // below is 1.
        b.radius = std::min(head->w, head->h) * kPartScale / 2 * 0.62;
    }
    b.u = b.radius / 8.3;
    const double u = b.u;
    b.halfWidth = b.radius * 1.15;
    // Down is positive, so max picks the lower of the chin and the arms cell's top plus a margin;
    // without arms it is the chin plus 2 units.
    b.shoulderY = std::max(b.headY + b.radius, (arms ? top(*arms) : b.headY + b.radius) + 2 * u);
    if (legs) {
        // The margin of 4 units leaves room for the rounded top of each leg, which rises 2.4 units
        // above the hip.
        b.hipY = top(*legs) + 4 * u;
        b.groundY = legs->placeY + legs->h * kPartScale / 2 * 0.85;
    } else {
        b.hipY = b.shoulderY + 32 * u;
        b.groundY = b.hipY + 33 * u;
    }
    for (auto& p : cells) {
        // The last cell naming a headwear decides it, whereas long hair, once set by any cell,
        // stays set.
        if (has(p.name, "helmet")) b.wear = Headwear::Helmet;
        else if (has(p.name, "veil") || has(p.name, "scarf")) b.wear = Headwear::Veil;
        if (has(p.name, "veil") || has(p.name, "dress") || has(p.name, "scarf")) b.longHair = true;
    }
    return b;
}

Role roleOf(const PartCell& p, const Body& b) {
    if (p.name == "head-side") return Role::HeadSide;
    if (p.name == "head-face") return Role::HeadFace;
    if (isArms(p.name)) return Role::Arms;
    if (isLegs(p.name)) return Role::Legs;
    // Tested only after the names, since a side or front head sits at this height too.
    if (std::abs(p.placeY - b.headY) < 0.5) return Role::HeadBack; // hair, veil or helmet seen from behind
    return Role::Body;
}

// Paints figure points into one cell.
struct Pen {
    Canvas& c;
    const PartCell& cell;
    Pt at(double fx, double fy) const {
        // Inverts the game's placement: the cell's centre stands for placeX, placeY, and distances
        // grow by 1 / 0.67. With x 100, w 60 and placeX 0, a point at fx 6.7 lands at 100 + 30 +
        // 10 = 140.
        return {cell.x + cell.w / 2 + (fx - cell.placeX) / kPartScale, cell.y + cell.h / 2 + (fy - cell.placeY) / kPartScale};
    }
    double len(double units) const { return units / kPartScale; }
    void circle(double fx, double fy, double r, const Rgba& col) const {
        Pt p = at(fx, fy);
        c.fillCircle(p.x, p.y, len(r), col);
    }
    void ellipse(double fx, double fy, double rx, double ry, const Rgba& col) const {
        Pt p = at(fx, fy);
        c.fillEllipse(p.x, p.y, len(rx), len(ry), col);
    }
    void capsule(double ax, double ay, double bx, double by, double r, const Rgba& col) const {
        c.capsule(at(ax, ay), at(bx, by), len(r), col);
    }
    // Takes the points by value because it converts them in place.
    void polygon(std::vector<Pt> pts, const Rgba& col) const {
        for (auto& p : pts) p = at(p.x, p.y);
        c.fillPolygon(pts, col);
    }
    void roundRect(double fx, double fy, double w, double h, double r, const Rgba& col) const {
        Pt p = at(fx, fy);
        c.fillRoundRect(p.x, p.y, len(w), len(h), len(r), col);
    }
};

Rgba wearColour(const Body& b, const Look& lk) {
    return b.wear == Headwear::Helmet ? lk.weapon.scaled(0.85) : b.wear == Headwear::Veil ? lk.trim.scaled(0.9) : lk.hair;
}

void head(const Pen& p, const Body& b, const Look& lk, Role role) {
    const double R = b.radius, y = b.headY;
    const Rgba wear = wearColour(b, lk), eye{0.08, 0.06, 0.05, 1};
    // The neck reaches the cell's foot, under the shoulders.
    p.capsule(0, y, 0, bottom(p.cell) - 0.5, R * 0.38, lk.skin.scaled(0.85));
    // Painted before the head so that the face covers it; a helmet hides long hair.
    if (b.longHair && b.wear != Headwear::Helmet) p.capsule(R * 0.3, y, R * 0.4, y + R * 1.3, R * 0.8, wear.scaled(0.9));
    if (role == Role::HeadBack) {
        p.circle(0, y, R * 1.02, wear);
        if (b.wear == Headwear::Helmet) p.capsule(-R * 1.05, y - R * 0.05, R * 1.05, y - R * 0.05, R * 0.16, lk.trim);
        return;
    }
    p.circle(0, y, R, lk.skin);
    if (role == Role::HeadSide) {
        p.circle(-R * 0.98, y + R * 0.18, R * 0.2, lk.skin); // the nose
        p.ellipse(R * 0.2, y - R * 0.4, R * 0.98, R * 0.68, wear);
        p.ellipse(R * 0.55, y, R * 0.5, R * 0.8, wear);
        // Must follow the hair: the eye's centre lies inside the first hair ellipse, (0.7 / 0.98)²
        // + (0.4 / 0.68)² being about 0.86, and would be covered. The front view needs the same
        // order.
        p.circle(-R * 0.5, y, R * 0.13, eye);
        p.capsule(-R * 0.75, y + R * 0.5, -R * 0.5, y + R * 0.5, R * 0.06, lk.skin.scaled(0.6));
    } else {
        p.ellipse(0, y - R * 0.45, R * 1.03, R * 0.62, wear);
        for (double s : {-1.0, 1.0}) p.circle(s * R * 0.38, y + R * 0.05, R * 0.13, eye);
        p.capsule(-R * 0.2, y + R * 0.52, R * 0.2, y + R * 0.52, R * 0.06, lk.skin.scaled(0.6));
    }
    if (b.wear == Headwear::Helmet) p.capsule(-R * 1.08, y - R * 0.12, R * 1.08, y - R * 0.12, R * 0.16, lk.trim);
}

void body(const Pen& p, const Body& b, const Look& lk) {
    const std::string& n = p.cell.name;
    const bool longCut = has(n, "robe") || has(n, "dress"), armour = has(n, "armour"), backSide = has(n, "-back");
    const double u = b.u;
    const double t = std::max(top(p.cell) + 0.5 * u, b.shoulderY - u);
    // Takes the higher of the cell's foot and the garment's own end, so a robe stops just above
    // the ground and a short cut just below the hip, or sooner if the cell ends first.
    const double foot = std::min(bottom(p.cell) - 0.5 * u, longCut ? b.groundY - 2 * u : b.hipY + 3 * u);
    const double W = b.halfWidth, hem = longCut ? W * 1.3 : W * 0.92;
    p.polygon({{-W * 0.85, t}, {W * 0.85, t}, {W, t + 3 * u}, {hem, foot}, {-hem, foot}, {-W, t + 3 * u}}, lk.cloth);
    if (armour) p.roundRect(-W * 0.7, t + 2 * u, W * 1.4, (b.hipY - t) * 0.6, 2 * u, lk.weapon.scaled(backSide ? 0.6 : 0.75));
    if (!backSide) p.capsule(0, t + 2 * u, 0, foot - u, 0.5 * u, lk.trim.scaled(0.8)); // the front's opening
    else p.capsule(0, t + 2 * u, 0, foot - u, 0.5 * u, lk.cloth.scaled(0.8));         // the back's seam
    p.capsule(-W * 0.95, b.hipY, W * 0.95, b.hipY, 1.2 * u, lk.trim);                 // the sash
}

void arms(const Pen& p, const Body& b, const Look& lk) {
    // Keeps the hand inside the cell: its radius is 2.1 units and its centre stays at least 3
    // above the foot.
    const double u = b.u, W = b.halfWidth, hand = std::min(b.hipY, bottom(p.cell) - 3 * u);
    // A yoke over the shoulders closes the neck to the torso whatever the torso's cut.
    p.roundRect(-W - u, b.shoulderY, 2 * (W + u), 10 * u, 3 * u, lk.cloth.scaled(0.92));
    for (double s : {-1.0, 1.0}) {
        p.capsule(s * (W + 0.5 * u), b.shoulderY + 2.5 * u, s * (W + 1.5 * u), hand - 1.5 * u, 2.3 * u, lk.cloth.scaled(0.82));
        p.circle(s * (W + 1.5 * u), hand, 2.1 * u, lk.skin);
    }
}

void legs(const Pen& p, const Body& b, const Look& lk) {
    const double u = b.u;
    for (double s : {-1.0, 1.0}) {
        const double x = s * 3.6 * u;
        p.capsule(x, b.hipY, x, b.groundY - 1.5 * u, 2.4 * u, lk.cloth.scaled(0.6));
        // Not mirrored by s: both shoes point left, the way the figure faces.
        p.capsule(x + 0.5 * u, b.groundY - u, x - 2.5 * u, b.groundY - u, 1.5 * u, lk.trim.scaled(0.5));
    }
}

} // namespace

void paintParts(Canvas& c, const std::vector<PartCell>& cells, const Look& look) {
    const Body b = bodyOf(cells);
    for (auto& cell : cells) {
        // An empty cell is not painted, though its name has already counted in bodyOf.
        if (cell.w <= 0 || cell.h <= 0) continue;
        // Rounds outward to keep partly covered pixels: x 10.4 with w 20.3 clips to 10 and 31. The
        // clip stops wide shapes such as the yoke from running on across neighbouring cells, and
        // is cleared after each cell because it is state on the shared canvas.
        c.setClip({static_cast<int>(std::floor(cell.x)), static_cast<int>(std::floor(cell.y)),
                   static_cast<int>(std::ceil(cell.x + cell.w)), static_cast<int>(std::ceil(cell.y + cell.h))});
        const Pen pen{c, cell};
        switch (Role role = roleOf(cell, b)) {
        case Role::HeadSide: case Role::HeadFace: case Role::HeadBack: head(pen, b, look, role); break;
        case Role::Arms: arms(pen, b, look); break;
        case Role::Legs: legs(pen, b, look); break;
        case Role::Body: body(pen, b, look); break;
        }
        c.clearClip();
    }
}

} // namespace artgen
