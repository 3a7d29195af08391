/*
 * Paints one frame of a person, an animal, a spirit, a pit or a lamp from a look and the name of
 * its sequence. paintFigure reads the name through actionOf and headingOf, turns the frame number
 * into a phase from 0 to 1, and passes the three in a Body to the painter for the look's family.
 * Apart from the gate's, a painter derives a unit u from the cell and measures in it. Shapes go
 * down back to front, so the order of statements decides which limb is in front. Art faces left,
 * so forward means smaller x. Only paintFigure touches the clip.
 */
#include "Figure.h"

#include <algorithm>
#include <cmath>

#include "Painters.h"

namespace artgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
// Turns p about o by a radians. With y pointing down, a positive angle carries a point above o to
// the right: a quarter turn moves one from 5 above to 5 to the right.
Pt rot(Pt p, Pt o, double a) {
    double c = std::cos(a), s = std::sin(a), dx = p.x - o.x, dy = p.y - o.y;
    return {o.x + dx * c - dy * s, o.y + dx * s + dy * c};
}
} // namespace

// The first match wins, so a new test has to be placed with the ones below it in mind. Three kinds
// of test are mixed: equality for short words that could occur in other names, rfind(word, 0) == 0
// for "starts with", and has() for anywhere. A name that matches nothing stands idle.
Action actionOf(const std::string& s) {
    // The hero's dagger brought out before him, held up, and put away.
    if (has(s, "show-dagger")) return Action::ShowBlade;
    if (has(s, "hold-dagger")) return Action::HoldBlade;
    if (has(s, "put-dagger")) return Action::PutBlade;
    // The scenes' poses of the townsfolk and the story's people.
    if (has(s, "piggy")) return Action::Carried;
    // The roll over on waking ("roll-left"; an armadillo's "rolling" is its run).
    if (has(s, "getup") || has(s, "wakeup") || has(s, "awake") || s == "wake" || s.rfind("roll-", 0) == 0) return Action::GetUp;
    // A "shock" with "wave" in it is a blast, not a fright, and goes on to the later tests.
    if (has(s, "afraid") || (s.rfind("shock", 0) == 0 && !has(s, "wave"))) return Action::Shock;
    // A leader's rising call ("rise-start") points the way too.
    if (s.rfind("point", 0) == 0 || s.rfind("sign-", 0) == 0 || has(s, "taunt") || s.rfind("rise-", 0) == 0) return Action::Point;
    if (has(s, "dying-hold")) return Action::Dead;
    if (has(s, "laydown") || has(s, "half-side")) return Action::Dead;
    if (s == "dying" || has(s, "dying-fall")) return Action::Die;
    if (has(s, "half-life")) return Action::GetUp;
    // A name with "effect" in it is left out here, so that it isn't taken for a figure being
    // struck.
    if (has(s, "kicked") && !has(s, "effect")) return Action::Hit;
    if (has(s, "tired") || s == "bent") return Action::Sad;
    if (has(s, "peek") || s == "think" || has(s, "tied-look")) return Action::Look;
    if (has(s, "magic") || s.rfind("raise", 0) == 0 || s == "jump") return Action::Cast;
    if (s == "swag") return Action::Talk; // a cocky wave of the hand
    if (has(s, "scold") || has(s, "protest") || has(s, "explain") || s == "open-talk" || s == "open-glad") return Action::Talk;
    if (s == "squat") return Action::Sit;
    if (s == "push" || s == "slam" || s == "dagger" || s == "kick" || s == "fight" || s == "pull-hand") return Action::Attack;
    if (s == "call" || s == "warn") return Action::Talk;
    if (s == "pass-out") return Action::Die;
    if (has(s, "seathe-weapon")) return Action::PutBlade;
    // Has to come before the test for "cry" further down, which "warcry" would match as well,
    // giving a sad pose.
    if (has(s, "warcry") && !has(s, "wakeup")) return Action::Cast;
    if (s.rfind("spawn-event", 0) == 0) return Action::Cast;
    if (has(s, "daydream")) return Action::Look;
    if (s == "sleep") return Action::Dead;
    // The scenes' falls, knocks and climbs.
    if (s.rfind("fall-", 0) == 0 || has(s, "tree-fall")) return Action::Die;
    if (has(s, "steam") || has(s, "licked")) return Action::Hit;
    if (has(s, "climb") || has(s, "horay")) return Action::Cast;
    if (has(s, "swim")) return Action::Walk;
    if (has(s, "corpse") || s == "dead" || has(s, "dead-")) return Action::Dead;
    if (has(s, "die") || has(s, "death")) return Action::Die;
    // "hitted" contains "hit", so it is ruled out by name and falls through to the tests below.
    if (has(s, "hit") && !has(s, "hitted")) return Action::Hit;
    if (has(s, "sit")) return Action::Sit;
    // Before the swings: the prayer's "after-pray" is no blow.
    if (has(s, "pray")) return Action::Pray;
    if (has(s, "looking")) return Action::Look;
    if (has(s, "cry") || has(s, "sob") || has(s, "scared")) return Action::Sad;
    // The archer's slide and his bow drawn, loosed and put away (an ally faces "left" only).
    if (s == "slide-left") return Action::Run;
    // None of these names holds a word that the swing test below looks for; without the list they
    // would end as Idle.
    for (const char* shot : {"bow-left", "bow-end-left", "headshot-left", "piercing-left", "spread-left", "shower-left", "shower-end-left"})
        if (s == shot) return Action::Attack;
    // Movement is tested before the blows, so a "dash-attack" runs and doesn't swing.
    if (has(s, "run") || has(s, "dash") || has(s, "rolling")) return Action::Run;
    if (has(s, "walk") || has(s, "move")) return Action::Walk;
    // Casting is tested before the blows too: a "cast-throw" raises both arms.
    if (has(s, "cast") || has(s, "buff") || has(s, "ulti") || has(s, "summon") || has(s, "spell") || has(s, "roar"))
        return Action::Cast;
    if (has(s, "attack") || has(s, "slash") || has(s, "blade") || has(s, "chain") || has(s, "after") ||
        has(s, "counter") || has(s, "arrow") || has(s, "throw") || has(s, "shoot") || has(s, "punch") || has(s, "draw"))
        return Action::Attack;
    if (has(s, "talk") || has(s, "angry") || has(s, "huff") || has(s, "puff")) return Action::Talk;
    return Action::Idle;
}

// Takes the heading from the end of the name: "walk-upleft" gives "upleft". A name with no known
// ending, "run-right" among them, gives "left".
std::string headingOf(const std::string& s) {
    for (const char* h : {"upleft", "downleft", "left", "up", "down"}) {
        // The dash belongs to the comparison and keeps "-left" from matching the end of "-upleft".
        // The length is tested first because size() - tail.size() is unsigned and would wrap for a
        // short name.
        std::string tail = std::string("-") + h;
        if (s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0) return h;
    }
    return "left";
}

namespace {

// What a painter needs to know about the moment: paintFigure fills it once for each frame from the
// sequence's name and the frame number.
struct Body {
    // The phase of the frame in its sequence, 0 .. 1.
    double t = 0;
    Action act = Action::Idle;
    std::string heading = "left";
};

void paintHuman(Canvas& c, double x, double y, double w, double h, const Look& lk, const Body& b) {
    // Body unit: the figure fills its cell, or stands the height asked for (a standing person is about 9.2 units
    // tall and 4.5 wide; a swing may reach past a narrow cell's edge).
    const double feet = lk.ground > 0 ? lk.ground : h * 0.96;
    // The tightest limit wins. A 70 x 100 cell with no height or ground of its own gives min(10,
    // 9.6) = 9.6. With a height of 46 asked for, it gives min(12.7, 9.6, 5) = 5, so the asked
    // height shrinks a figure but never makes it outgrow its cell's limits.
    const double u = lk.height > 0 ? std::min({w / 5.5, feet / 10, lk.height / 9.2}) : std::min(w / 7.0, feet / 10);
    const double cx = x + w / 2, ground = y + feet;
    const bool back = b.heading == "up" || b.heading == "upleft";
    const bool front = b.heading == "down" || b.heading == "downleft";
    // The sideways factor for everything that leans or reaches. For a figure seen straight from
    // the front or back it is 0, so its lean and the reach of its arms show only as changes in
    // height.
    const double face = b.heading == "up" || b.heading == "down" ? 0 : -1; // art faces left
    // One full wave over the sequence, for the movements that repeat. Where the code takes its
    // absolute value the movement happens twice a cycle, as the body rises once for each step.
    const double cyc = std::sin(b.t * 2 * kPi);
    // The angles are in radians. An arm hangs at 0, points forward at pi / 2, backward at -pi / 2,
    // and straight up at pi or -pi. A positive lean tips the body forward.
    double legSwing = 0, lean = 0, bob = 0, armA = 0.25, armB = -0.25, fall = 0, crouch = 0;
    switch (b.act) {
    case Action::Walk: legSwing = 0.45 * cyc; bob = std::abs(cyc) * u * 0.3; armA = -0.4 * cyc; armB = 0.4 * cyc; break;
    case Action::Run: legSwing = 0.8 * cyc; bob = std::abs(cyc) * u * 0.6; lean = 0.25; armA = -0.9 * cyc; armB = 0.9 * cyc; break;
    // The arm starts raised behind at -2.2, comes down through 0 and stops ahead at 0.8. The swing
    // is over when b.t reaches 0.71, and the frames left hold the end of the blow.
    case Action::Attack: armA = -2.2 + 3.0 * std::min(1.0, b.t * 1.4); lean = 0.15 * std::sin(b.t * kPi); legSwing = 0.3; break;
    // The jolt is strongest on the first frame and dies away, so the last frame stands upright
    // again.
    case Action::Hit: lean = -0.45 * (1 - b.t); armA = -0.9 * (1 - b.t); armB = 0.9 * (1 - b.t); break;
    // The fall reaches a quarter turn when b.t is about 0.77 and then stays there, which matches
    // the pose of Dead.
    case Action::Die: fall = std::min(1.0, b.t * 1.3) * kPi / 2; break;
    case Action::Dead: fall = kPi / 2; break;
    case Action::Cast: armA = -2.6 - 0.2 * cyc; armB = 2.6 + 0.2 * cyc; bob = -u * 0.3 * std::abs(cyc); break;
    case Action::Sit: crouch = 1; armA = 0.6; armB = -0.6; break;
    case Action::Sad: lean = 0.3; armA = -1.2; armB = 1.2; bob = u * 0.2 * std::abs(cyc); break;
    case Action::Talk: armA = -0.9 - 0.4 * std::abs(cyc); bob = u * 0.1 * std::abs(cyc); break;
    case Action::Idle: bob = u * 0.25 * (0.5 + 0.5 * cyc); break;
    // Kneeling, both hands raised together before the face.
    case Action::Pray: crouch = 1; armA = -2.3 - 0.1 * cyc; armB = -2.3 - 0.1 * cyc; lean = 0.1; break;
    // A hand shading the eyes, the body turning a little to and fro.
    case Action::Look: armA = -2.6; armB = 0.2; lean = 0.12 * cyc; break;
    // The blade raised before the face, point up: brought up, held, lowered.
    case Action::ShowBlade: armA = 0.25 - 2.15 * b.t; break;
    // -1.9 is where ShowBlade ends and PutBlade begins, so the three sequences join without a
    // jump. PutBlade finishes at 0.25, the resting angle. A change to one of these numbers has to
    // be made in all three.
    case Action::HoldBlade: armA = -1.9 - 0.05 * cyc; bob = u * 0.1 * std::abs(cyc); break;
    case Action::PutBlade: armA = -1.9 + 2.15 * b.t; break;
    // Thrown back a step, both hands up before the chest.
    case Action::Shock: lean = -0.3; armA = 2.3 + 0.15 * cyc; armB = 2.0 + 0.15 * cyc; break;
    // One arm straight out toward the heading.
    case Action::Point: armA = 1.57; armB = 0.3; lean = 0.05 * cyc; break;
    // On someone's back: knees drawn up, both arms reaching over the bearer's shoulders.
    case Action::Carried: crouch = 1; armA = 1.9 + 0.1 * cyc; armB = 1.8 + 0.1 * cyc; bob = u * 0.15 * std::abs(cyc); break;
    // Rising from the ground: the fall played backward.
    case Action::GetUp: fall = (1 - b.t) * kPi / 2; break;
    }
    // crouch is used as a switch: nonzero shortens the legs here and spreads the feet below.
    const double legLen = u * (crouch ? 2.2 : 3.6), torso = u * 3.4, headR = u * 1.35;
    Pt hip{cx, ground - legLen - bob * 0.3};
    // A fallen body turns about its feet toward its back.
    Pt pivot{cx, ground};
    double f = fall * (face < 0 ? 1 : 1);
    // Each point of the body has to pass through P before it is drawn, or that part would stay
    // upright while the rest falls. The shapes are worked out as if standing and only turned here.
    auto P = [&](Pt p) { return fall > 0 ? rot(p, pivot, f) : p; };
    // Shadow on the ground.
    c.fillEllipse(cx + (fall > 0 ? u * 3 : 0), ground, u * (fall > 0 ? 5 : 3), u * 0.8, Rgba{0, 0, 0, 0.25});
    // The neck depends on the hip, so it must be worked out before a crouch lowers the hip further
    // down. The head, shoulders and hands all follow from the neck.
    Pt neck{hip.x + face * torso * std::sin(lean), hip.y - torso * std::cos(lean) - bob};
    Pt head{neck.x + face * u * 0.3, neck.y - headR * 0.9};
    // Legs.
    double stride = crouch ? 0.9 : 1.0;
    // The feet swing to opposite sides of the hip by the sine of the swing: at the walk's widest,
    // 0.45, each is 1.57 units out. A crouch adds 1.5 units each way for the folded legs.
    Pt footA{hip.x + std::sin(legSwing) * legLen * stride - (crouch ? u * 1.5 : 0), ground};
    Pt footB{hip.x - std::sin(legSwing) * legLen * stride + (crouch ? u * 1.5 : 0), ground};
    if (crouch) { footA.y = footB.y = ground; hip.y = ground - u * 1.6; }
    // The far leg and the far arm are painted before the robe and in darker shades, so they read
    // as lying behind it.
    c.capsule(P(hip), P(footB), u * 0.75, lk.cloth.scaled(0.7));
    c.capsule(P(footB), P({footB.x + face * u * 0.6, footB.y}), u * 0.5, lk.trim.scaled(0.5));
    // The far arm goes behind the body.
    const double armLen = u * 3.0;
    Pt shoulder{neck.x, neck.y + u * 0.6};
    // Turns an arm's angle into the place of its hand: the sine goes along the heading, the cosine
    // downward.
    auto hand = [&](double a) { return Pt{shoulder.x + face * std::sin(a) * armLen, shoulder.y + std::cos(a) * armLen}; };
    Pt handB = hand(armB);
    c.capsule(P(shoulder), P(handB), u * 0.55, lk.cloth.scaled(0.6));
    // Torso: a robe widening to the hips.
    std::vector<Pt> robe{P({neck.x - u * 1.3, neck.y + u * 0.2}), P({neck.x + u * 1.3, neck.y + u * 0.2}),
                         P({hip.x + u * 1.7, hip.y + u * 0.8}), P({hip.x - u * 1.7, hip.y + u * 0.8})};
    c.fillPolygon(robe, lk.cloth);
    c.capsule(P({hip.x - u * 1.5, hip.y}), P({hip.x + u * 1.5, hip.y}), u * 0.35, lk.trim); // the sash
    // The near leg follows the robe and the sash, so it lies in front of them.
    c.capsule(P(hip), P(footA), u * 0.75, lk.cloth.scaled(0.85));
    c.capsule(P(footA), P({footA.x + face * u * 0.6, footA.y}), u * 0.5, lk.trim.scaled(0.6));
    // Head: hair behind, face toward the heading.
    c.fillCircle(P(head).x, P(head).y, headR, lk.skin);
    // From behind, a disc of hair slightly larger than the head covers the face completely, and no
    // eyes are drawn.
    if (back) c.fillCircle(P(head).x, P(head).y - u * 0.1, headR * 1.02, lk.hair);
    else {
        // The hair sits away from the heading and a little up, which leaves the face bare on the
        // side the figure looks to.
        Pt hairC{head.x - face * u * 0.5, head.y - u * 0.45};
        c.fillEllipse(P(hairC).x, P(hairC).y, headR * 1.05, headR * 0.7, lk.hair);
        Rgba eye{0.08, 0.06, 0.05, 1};
        if (front) {
            c.fillCircle(P({head.x - u * 0.5, head.y + u * 0.1}).x, P({head.x - u * 0.5, head.y + u * 0.1}).y, u * 0.2, eye);
            c.fillCircle(P({head.x + u * 0.5, head.y + u * 0.1}).x, P({head.x + u * 0.5, head.y + u * 0.1}).y, u * 0.2, eye);
        } else {
            Pt e{head.x + face * u * 0.7, head.y + u * 0.1};
            // Seen from the side, a dying or dead figure gets a darker patch of skin for an eye,
            // which looks closed.
            c.fillCircle(P(e).x, P(e).y, u * 0.22, b.act == Action::Dead || b.act == Action::Die ? lk.skin.scaled(0.6) : eye);
        }
    }
    // The near arm and its blade.
    Pt handA = hand(armA);
    c.capsule(P(shoulder), P(handA), u * 0.6, lk.cloth.scaled(0.95));
    c.fillCircle(P(handA).x, P(handA).y, u * 0.5, lk.skin);
    // The blade is left out where the hands are busy or the figure is at rest or helpless; it
    // appears in the other actions if the look is armed.
    if (lk.armed && b.act != Action::Dead && b.act != Action::Sit && b.act != Action::Pray && b.act != Action::Look &&
        b.act != Action::Carried && b.act != Action::Shock) {
        // The blade is turned half a radian further than the arm, so it doesn't simply extend it.
        double a = armA + 0.5;
        Pt tip{handA.x + face * std::sin(a) * u * 3.2, handA.y + std::cos(a) * u * 3.2};
        c.capsule(P(handA), P(tip), u * 0.28, lk.weapon);
        // The guard: the sine and cosine change places and one changes sign, which sets it at a
        // right angle to the blade when the figure is seen from the side.
        c.capsule(P(handA), P({handA.x + face * std::cos(a) * u * 0.7, handA.y - std::sin(a) * u * 0.7}), u * 0.22, lk.trim);
    }
    // The glows come last so that their light falls over the hand and the sleeve.
    if (b.act == Action::Cast) c.glow(P(handA).x, P(handA).y, u * 2.2, lk.glow, true);
    if (b.act == Action::Pray) c.glow(P(handA).x, P(handA).y, u * (1.4 + 0.4 * cyc), Rgba{1, 0.95, 0.8, 0.5}, true);
}

// Draws n jointed legs spread evenly over span, with the outermost at its two ends. The feet end
// len below the given point, so the caller has to pick len to reach the ground.
void legs(Canvas& c, Pt body, double span, double len, int n, double phase, double u, const Rgba& col) {
    for (int i = 0; i < n; ++i) {
        // A lone leg stands in the middle; the test also avoids dividing by zero.
        double k = n > 1 ? static_cast<double>(i) / (n - 1) : 0.5;
        // Each leg runs 1.7 radians behind its neighbour, so they don't step together.
        double sway = std::sin(phase * 2 * kPi + i * 1.7) * u * 0.6;
        Pt root{body.x - span / 2 + span * k, body.y};
        c.capsule(root, {root.x + sway - u * 0.6, root.y + len * 0.5}, u * 0.3, col);
        c.capsule({root.x + sway - u * 0.6, root.y + len * 0.5}, {root.x + sway - u * 0.2, root.y + len}, u * 0.25, col);
    }
}

// One painter for the animals and the golem, which share their shadow, their fading and their
// shifts. They face left whatever the heading; b.heading isn't used here.
void paintCreature(Canvas& c, double x, double y, double w, double h, const Look& lk, const Body& b) {
    const double u = std::min(w, h) / 10.0;
    const double cx = x + w / 2, ground = y + (lk.ground > 0 ? lk.ground : h * 0.95);
    const double cyc = std::sin(b.t * 2 * kPi);
    const bool dead = b.act == Action::Die || b.act == Action::Dead;
    // A dying creature fades from 1 to 0.6, and a dead one stays at 0.6, so the two sequences join
    // smoothly.
    double fade = b.act == Action::Dead ? 0.6 : (b.act == Action::Die ? 1 - 0.4 * b.t : 1);
    // A lunge goes left, toward the target, by up to 1.5 units at the middle of the attack; a
    // recoil pushes right by one unit and dies away. Both are 0 in other actions, so the cases
    // below can add them without testing.
    double lunge = b.act == Action::Attack ? -std::sin(b.t * kPi) * u * 1.5 : 0;
    double recoil = b.act == Action::Hit ? (1 - b.t) * u * 1.0 : 0;
    // Standing still uses a fixed phase, which freezes the legs in the middle of a step.
    double walk = (b.act == Action::Walk || b.act == Action::Run) ? b.t : 0.25;
    Rgba body = lk.cloth.withAlpha(fade), dark = lk.cloth.scaled(0.6).withAlpha(fade), accent = lk.trim.withAlpha(fade);
    c.fillEllipse(cx, ground, u * 3.8, u * 0.8, Rgba{0, 0, 0, 0.22});
    switch (lk.family) {
    case Family::Scorpion: {
        Pt bd{cx + lunge + recoil, ground - u * 1.6};
        legs(c, {bd.x, bd.y}, u * 4, u * 1.5, 4, walk, u, dark);
        c.fillEllipse(bd.x, bd.y, u * 2.6, u * 1.2, body);
        // The tail curls over the back; it strikes forward on attack.
        double strike = b.act == Action::Attack ? std::sin(b.t * kPi) : 0;
        // At full strike the sting moves from 2.4 units behind the body's middle to 1.1 in front
        // of it, and from 4 units up to 2.5.
        Pt p0{bd.x + u * 2.2, bd.y}, p1{bd.x + u * 3.6, bd.y - u * 2.2}, p2{bd.x + u * 2.4 - strike * u * 3.5, bd.y - u * 4 + strike * u * 1.5};
        c.capsule(p0, p1, u * 0.7, body);
        c.capsule(p1, p2, u * 0.55, body);
        c.fillCircle(p2.x, p2.y, u * 0.7, accent);
        // Pincers ahead.
        double open = 0.4 + 0.3 * std::abs(cyc);
        c.capsule({bd.x - u * 2.2, bd.y}, {bd.x - u * 3.8, bd.y - u * 0.6 - open * u}, u * 0.45, body);
        c.capsule({bd.x - u * 2.2, bd.y}, {bd.x - u * 3.8, bd.y + u * 0.2 + open * u * 0.4}, u * 0.45, body);
        c.fillCircle(bd.x - u * 1.8, bd.y - u * 0.4, u * 0.25, Rgba{0.05, 0.05, 0.05, fade});
        break;
    }
    case Family::Snake: {
        double rise = b.act == Action::Attack ? std::sin(b.t * kPi) : 0.3;
        // Nine discs run from the thin tail on the right (k = 0) to the neck on the left (k = 1).
        // The wave shrinks with 1 - k, so the neck holds still while the tail winds.
        for (int i = 0; i < 9; ++i) {
            double k = i / 8.0;
            double sx = cx + u * 3.5 - k * u * 6 + lunge * k + recoil;
            // Beyond k = 0.7 the neck lifts, by 0.3 * 10 = 3 units times rise at its end. The
            // head's position below uses the same 3 units and the same sideways place; changing
            // one alone would part the head from the neck.
            double sy = ground - u * 0.8 - std::sin(k * 3 * kPi + b.t * 2 * kPi) * u * 0.5 * (1 - k) - (k > 0.7 ? (k - 0.7) * u * 10 * rise : 0);
            c.fillCircle(sx, sy, u * (0.6 + 0.5 * k), i % 2 ? body : dark);
        }
        double hx = cx - u * 2.5 + lunge + recoil, hy = ground - u * 0.8 - u * 3 * rise;
        c.fillEllipse(hx, hy, u * 1.3, u * 0.9, body);
        c.fillCircle(hx - u * 0.5, hy - u * 0.3, u * 0.22, accent);
        if (b.act == Action::Attack) c.capsule({hx - u * 1.2, hy + u * 0.2}, {hx - u * 2.2, hy + u * 0.5}, u * 0.12, Rgba{0.8, 0.1, 0.1, fade});
        break;
    }
    case Family::Fly: case Family::Bird: {
        // Alive, it hovers about 4.5 units up; dying, it drops steadily from 4 units to the
        // ground.
        double alt = dead ? u * (b.act == Action::Dead ? 0.5 : 4 * (1 - b.t)) : u * (4.5 + 0.6 * cyc);
        Pt bd{cx + lunge + recoil, ground - alt - u};
        // Two wing beats for each sequence, cut to a fifth once the creature is dying.
        double flap = std::sin(b.t * 4 * kPi) * (dead ? 0.2 : 1);
        Rgba wing = lk.family == Family::Fly ? Rgba{0.85, 0.9, 1.0, 0.55 * fade} : dark;
        double span = lk.family == Family::Fly ? u * 2.5 : u * 4.5;
        // The far wing is painted before the body and the near one after it, so the body sits
        // between them.
        c.fillPolygon({bd, {bd.x - span * 0.6, bd.y - span * (0.6 + 0.5 * flap)}, {bd.x + span * 0.4, bd.y - span * (0.7 + 0.5 * flap)}}, wing);
        c.fillEllipse(bd.x, bd.y, u * (lk.family == Family::Fly ? 1.4 : 2.2), u * 1.0, body);
        c.fillCircle(bd.x - u * 1.6, bd.y - u * 0.4, u * 0.8, lk.family == Family::Fly ? accent : body);
        if (lk.family == Family::Bird) c.fillPolygon({{bd.x - u * 2.3, bd.y - u * 0.5}, {bd.x - u * 3.3, bd.y}, {bd.x - u * 2.2, bd.y}}, accent);
        c.fillPolygon({bd, {bd.x - span * 0.3, bd.y - span * (0.2 + 0.4 * flap)}, {bd.x + span * 0.6, bd.y - span * (0.4 + 0.4 * flap)}}, wing);
        break;
    }
    case Family::Toad: case Family::Beast: {
        const bool toad = lk.family == Family::Toad;
        // The absolute value gives two hops a cycle. A toad leaps three times as high as a beast
        // trots.
        double hop = (b.act == Action::Walk || b.act == Action::Run) ? std::abs(cyc) * u * (toad ? 1.5 : 0.5) : 0;
        Pt bd{cx + lunge + recoil, ground - u * (toad ? 1.8 : 3) - hop};
        // The legs start 2.5 units above the ground and are 2.5 long, so the feet touch it exactly
        // when there is no hop. A toad goes without legs, its body resting low instead.
        if (!toad) legs(c, {bd.x, bd.y + u * 0.5}, u * 4.5, u * 2.5, 4, walk, u * 1.4, dark);
        c.fillEllipse(bd.x, bd.y, u * (toad ? 2.8 : 3.4), u * (toad ? 1.8 : 1.5), body);
        Pt hd{bd.x - u * (toad ? 1.6 : 3.2), bd.y - u * (toad ? 1.2 : 1.0)};
        c.fillEllipse(hd.x, hd.y, u * 1.4, u * 1.1, body);
        if (!toad) {
            c.fillPolygon({{hd.x + u * 0.2, hd.y - u * 0.8}, {hd.x + u * 0.8, hd.y - u * 2}, {hd.x + u * 1.0, hd.y - u * 0.6}}, dark);
            c.capsule({bd.x + u * 3.2, bd.y - u * 0.3}, {bd.x + u * 4.6, bd.y - u * 1.4 - cyc * u * 0.4}, u * 0.35, dark);
        }
        c.fillCircle(hd.x - u * 0.5, hd.y - u * 0.3, u * 0.25, accent);
        // The 0.5 added to the height keeps the mouth a thin line on the first frame of the
        // attack, where the sine is 0.
        if (b.act == Action::Attack) c.fillEllipse(hd.x - u * 0.9, hd.y + u * 0.5, u * 0.7, u * 0.35 * std::sin(b.t * kPi) + 0.5, Rgba{0.3, 0.05, 0.05, fade});
        break;
    }
    case Family::Golem: {
        Pt bd{cx + lunge + recoil, ground - u * 4};
        c.fillRoundRect(bd.x - u * 2.5, bd.y - u * 2.5, u * 5, u * 5, u, body);
        c.fillRoundRect(bd.x - u * 1.4, bd.y - u * 4.6, u * 2.8, u * 2.2, u * 0.6, dark);
        c.fillRoundRect(bd.x - u * 2.2, bd.y + u * 2.4, u * 1.6, u * 1.6, u * 0.4, dark);
        c.fillRoundRect(bd.x + u * 0.6, bd.y + u * 2.4, u * 1.6, u * 1.6, u * 0.4, dark);
        // Only the near arm punches: it shoots 3 units ahead at the middle of the attack, on top
        // of the body's own lunge.
        double arm = b.act == Action::Attack ? -std::sin(b.t * kPi) * u * 3 : 0;
        c.fillRoundRect(bd.x - u * 3.8 + arm, bd.y - u * 2, u * 1.5, u * 4, u * 0.5, dark);
        c.glow(bd.x - u * 0.5, bd.y - u * 3.6, u * 0.8, accent, true);
        break;
    }
    // A family without a case here gets only its shadow, so a new creature needs its own case
    // above.
    default: break;
    }
}

// A djinn: a body of light rising from a wisp, in its element's colour.
void paintSpirit(Canvas& c, double x, double y, double w, double h, const Look& lk, const Body& b) {
    // A spirit floats: it is placed by the cell's height, not by the look's ground line, and casts
    // no shadow.
    const double u = std::min(w, h) / 10.0, cx = x + w / 2;
    const double cyc = std::sin(b.t * 2 * kPi);
    double cy = y + h * 0.45 + cyc * u * 0.4;
    // Dying, it fades away entirely; the wisp, the body and the glow around it share this one
    // value.
    double fade = b.act == Action::Die ? 1 - b.t : (b.act == Action::Dead ? 0.2 : 1);
    c.glow(cx, cy, u * 5, lk.glow.withAlpha(0.55 * fade), true);
    // The tail: a wisp curling down.
    for (int i = 0; i < 8; ++i) {
        double k = i / 7.0;
        // The wisp's discs shrink from 1.6 units to 0.3 as they go down, along a sine that shifts
        // with the phase, so the tail ripples.
        c.fillCircle(cx + std::sin(k * kPi * 1.5 + b.t * 2 * kPi) * u * 1.2, cy + u * 1.5 + k * u * 3, u * (1.6 - k * 1.3),
                     lk.cloth.withAlpha(0.8 * fade));
    }
    c.fillEllipse(cx, cy, u * 1.8, u * 2.2, lk.cloth.withAlpha(fade));
    // At 2.5 radians both arms point up and outward; at rest they hang out to the sides and sway a
    // little. The two arms mirror each other by the sign of the sine.
    double arm = b.act == Action::Cast || b.act == Action::Attack ? 2.5 : 0.8 + 0.2 * cyc;
    c.capsule({cx - u, cy - u}, {cx - u - std::sin(arm) * u * 2.5, cy - u + std::cos(arm) * u * 2.5}, u * 0.55, lk.cloth.withAlpha(fade));
    c.capsule({cx + u, cy - u}, {cx + u + std::sin(arm) * u * 2.5, cy - u + std::cos(arm) * u * 2.5}, u * 0.55, lk.cloth.withAlpha(fade));
    c.fillCircle(cx, cy - u * 3, u * 1.3, lk.skin.withAlpha(fade));
    c.fillEllipse(cx, cy - u * 4.1, u * 1.0, u * 0.5, lk.trim.withAlpha(fade));
    c.fillCircle(cx - u * 0.5, cy - u * 3, u * 0.22, Rgba{1, 1, 1, fade});
    c.fillCircle(cx + u * 0.5, cy - u * 3, u * 0.22, Rgba{1, 1, 1, fade});
    if (b.act == Action::Cast || b.act == Action::Attack) c.glow(cx - u * 3, cy - u, u * 2.5, lk.glow, true);
}

// A pit or a sand-maker: a ring of stones round a dark mouth that stirs.
void paintGate(Canvas& c, double x, double y, double w, double h, const Look& lk, const Body& b) {
    const double cx = x + w / 2, cy = y + h * 0.6, rx = w * 0.42, ry = h * 0.28;
    c.fillEllipse(cx, cy, rx, ry, lk.cloth.scaled(0.8));
    // The dark mouth lies over the sand-coloured bed, and the stones are set on the rim that is
    // left.
    c.fillEllipse(cx, cy, rx * 0.7, ry * 0.65, Rgba{0.12, 0.08, 0.05, 1});
    for (int i = 0; i < 10; ++i) {
        // Adding the phase turns the whole ring of ten stones slowly as the sequence goes on.
        double a = i * 2 * kPi / 10 + b.t;
        c.fillCircle(cx + std::cos(a) * rx * 0.9, cy + std::sin(a) * ry * 0.9, std::min(w, h) * 0.05, lk.trim);
    }
    c.glow(cx, cy, rx * 0.5, lk.glow.withAlpha(0.4 + 0.3 * std::sin(b.t * 2 * kPi)), true);
}

// A djinn's artefact: a lamp of brass, its djinn's light in the mouth; broken,
// two shards apart with the light gone. The sequence names the djinn.
void paintArtefact(Canvas& c, double x, double y, double w, double h, const std::string& sequence, const Body& b) {
    const double u = std::min(w, h) / 10.0, cx = x + w / 2, ground = y + h * 0.92;
    // The state is read from the sequence's name and not from the action, since none of the
    // actions stands for breaking.
    const bool broken = has(sequence, "broken");
    const Rgba brass = Rgba::hex(0xc89a3a), dark = Rgba::hex(0x7a5a20), light = elementColour(sequence);
    c.fillEllipse(cx, ground, u * 3, u * 0.6, Rgba{0, 0, 0, 0.25});
    if (broken) {
        // The shards start 0.6 units from the middle on each side and slide outward, by 1.4 units
        // more over a full phase, while the light between them dies.
        const double apart = u * (0.6 + 1.4 * b.t);
        c.fillPolygon({{cx - apart - u * 2.4, ground}, {cx - apart, ground}, {cx - apart - u * 0.4, ground - u * 3}, {cx - apart - u * 2, ground - u * 2.2}}, brass);
        c.fillPolygon({{cx + apart, ground}, {cx + apart + u * 2.4, ground}, {cx + apart + u * 2, ground - u * 2.4}, {cx + apart + u * 0.5, ground - u * 3.2}}, dark);
        c.glow(cx, ground - u * 2, u * 2 * (1 - b.t), light.withAlpha(0.6 * (1 - b.t)), true);
        // A broken lamp is complete here; going on would paint the whole one over the shards.
        return;
    }
    // Only the light bobs with this; the lamp itself stands still on the ground.
    const double rise = std::sin(b.t * 2 * kPi) * u * 0.3;
    c.glow(cx, ground - u * 4 + rise, u * 4.5, light.withAlpha(0.45), true);
    c.fillEllipse(cx, ground - u * 1.8, u * 3, u * 1.6, brass);            // the belly
    c.fillPolygon({{cx + u * 2.4, ground - u * 2.2}, {cx + u * 4.6, ground - u * 3.2}, {cx + u * 2.6, ground - u * 1.4}}, brass); // the spout
    c.capsule({cx - u * 2.6, ground - u * 2.6}, {cx - u * 3.6, ground - u * 1.6}, u * 0.35, dark); // the handle
    c.fillEllipse(cx, ground - u * 3.4, u * 1.2, u * 0.5, dark);            // the lid
    c.fillEllipse(cx, ground - u * 0.4, u * 1.8, u * 0.4, dark);            // the foot
    c.glow(cx + u * 4.5, ground - u * 3.3 + rise, u * 1.2, light, true);
}

} // namespace

void paintFigure(Canvas& c, double x, double y, double w, double h, const Look& look, const Pose& pose) {
    Body b;
    b.act = actionOf(pose.sequence);
    b.heading = headingOf(pose.sequence);
    // A repeating sequence divides by count, so the frame after the last is the first again: four
    // frames of a walk stand at 0, 0.25, 0.5 and 0.75. With one frame the phase is 0.
    b.t = pose.count > 1 ? static_cast<double>(pose.index) / pose.count : 0;
    // These end where their last frame stands: a fall on the ground, a blade up or away.
    if (b.act == Action::Die || b.act == Action::Hit || b.act == Action::ShowBlade || b.act == Action::PutBlade ||
        b.act == Action::GetUp)
        b.t = pose.count > 1 ? static_cast<double>(pose.index) / (pose.count - 1) : 1;
    // Near edges round down and far edges up, so the clip takes in each pixel that the cell
    // touches. Whatever reaches beyond, such as a long swing, is cut off.
    c.setClip({static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), static_cast<int>(std::ceil(x + w)),
               static_cast<int>(std::ceil(y + h))});
    switch (look.family) {
    case Family::Human: paintHuman(c, x, y, w, h, look, b); break;
    case Family::Spirit: paintSpirit(c, x, y, w, h, look, b); break;
    case Family::Gate: paintGate(c, x, y, w, h, look, b); break;
    // The lamp's painter needs the raw sequence name too, both for its colour and to tell whether
    // it is broken.
    case Family::Artefact: paintArtefact(c, x, y, w, h, pose.sequence, b); break;
    // All remaining families share the creature painter, which tells them apart itself.
    default: paintCreature(c, x, y, w, h, look, b); break;
    }
    c.clearClip();
}

} // namespace artgen
