/*
 * Turns held directions, controller axes and bound keys into touch events sent to the stage. Key
 * and axis input updates the held state, and updateStick compares that with the stick's finger to
 * begin, move or end it; a bound key begins and ends a finger of its own. enterFrame has to run
 * each frame, since it presses the stick for a direction that could not be used when it came.
 * Every event goes out through deliver, and inputKey passes on to the runtime what no binding
 * took.
 */
#include "platform/KeyTouches.h"

#include <cctype>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Composer.h"

namespace platform {

std::string keyName(const std::string& sdlName) {
    std::string n = sdlName;
    // The cast matters: tolower is undefined for a negative char, which a byte of 0x80 or more can
    // be.
    for (auto& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (n == "escape" || n == "backspace" || n == "ac back") return "back";
    return n;
}

namespace {
// Direction of a held key or d-pad button, screen y growing downwards.
std::optional<Point> directionOf(const std::string& key) {
    if (key == "up" || key == "w" || key == "dpup") return Point{0, -1};
    if (key == "down" || key == "s" || key == "dpdown") return Point{0, 1};
    if (key == "left" || key == "a" || key == "dpleft") return Point{-1, 0};
    if (key == "right" || key == "d" || key == "dpright") return Point{1, 0};
    return std::nullopt;
}
} // namespace

KeyTouches& KeyTouches::instance() {
    static KeyTouches k;
    return k;
}

// Sends no touch itself: a direction already held presses the new stick at the next enterFrame or
// stick input.
void KeyTouches::setStick(std::function<std::optional<Point>()> centre, double lean, std::function<bool()> holdsFinger) {
    stickCentre_ = std::move(centre);
    lean_ = lean;
    stickHolds_ = std::move(holdsFinger);
}

void KeyTouches::bindButton(const std::string& key, std::function<std::optional<Point>()> where) {
    auto& b = buttons_[key];
    // An id of 0 marks an entry just made by the lookup. Binding a key again changes only where it
    // presses and keeps its id, so a finger already down still ends under the id it began with.
    if (!b.id) b.id = nextId_++;
    b.where = std::move(where);
}

void KeyTouches::clear() {
    // Must come first, as the "ended" touches need the buttons' ids and points, and the ids start
    // over below.
    liftFingers();
    stickCentre_ = nullptr;
    stickHolds_ = nullptr;
    buttons_.clear();
    nextId_ = FIRST_BUTTON_ID;
}

void KeyTouches::deliver(const std::string& phase, Point p, Point start, int id) {
    TouchEvent t;
    t.phase = phase;
    t.x = p.x;
    t.y = p.y;
    t.xStart = start.x;
    t.yStart = start.y;
    t.id = id;
    t.time = frameClock().nowMs();
    runtime().touch(composer().stage(), t);
}

void KeyTouches::updateStick() {
    double dx = 0, dy = 0;
    // Opposite keys cancel out, and two keys for one direction lean no further than one, since the
    // sum is divided by its length. Up and right give (1, -1), so a lean of 50 puts the finger
    // about 35.4 along each axis.
    for (auto& k : heldDirections_)
        if (auto d = directionOf(k)) {
            dx += d->x;
            dy += d->y;
        }
    double amount = 1;
    // The axes count only when the keys add up to nothing. Their push scales the lean: (0.6, 0)
    // with a lean of 50 gives 30, and a corner of (1, 1) is held to the full 50.
    if (dx == 0 && dy == 0 && std::hypot(axisX_, axisY_) > DEAD_ZONE) {
        dx = axisX_;
        dy = axisY_;
        amount = std::min(1.0, std::hypot(dx, dy));
    }
    double len = std::hypot(dx, dy);
    if (len == 0 || !stickCentre_) {
        if (stickHeld_) {
            // Cleared before the touch goes out, so a listener that calls back in here does not
            // end the same finger twice.
            stickHeld_ = false;
            deliver("ended", stickAt_, stickStart_, STICK_ID);
        }
        return;
    }
    if (!stickHeld_) {
        auto c = stickCentre_();
        // No centre means the stick cannot be used now; the direction stays held and enterFrame
        // tries again.
        if (!c) return;
        stickAt_ = {c->x + dx / len * lean_ * amount, c->y + dy / len * lean_ * amount};
        stickStart_ = stickAt_;
        stickHeld_ = true;
        deliver("began", stickAt_, stickStart_, STICK_ID);
        return;
    }
    // The stick stays where it was when the finger came down; only the lean changes.
    double cx = stickStart_.x, cy = stickStart_.y;
    if (auto c = stickCentre_()) cx = c->x, cy = c->y;
    Point next{cx + dx / len * lean_ * amount, cy + dy / len * lean_ * amount};
    // A repeated "down" of a held key works out the same point, and is dropped here instead of
    // sending an empty move.
    if (std::abs(next.x - stickAt_.x) < 1e-9 && std::abs(next.y - stickAt_.y) < 1e-9) return;
    stickAt_ = next;
    deliver("moved", stickAt_, stickStart_, STICK_ID);
}

bool KeyTouches::key(const KeyEvent& ev) {
    if (directionOf(ev.keyName)) {
        if (ev.phase == "down") heldDirections_.insert(ev.keyName);
        else heldDirections_.erase(ev.keyName);
        // Directions are taken even when no stick is set, so inputKey does not hand them to the
        // key listeners.
        updateStick();
        return true;
    }
    auto it = buttons_.find(ev.keyName);
    if (it == buttons_.end()) return false;
    auto& b = it->second;
    if (ev.phase == "down" && !b.held) {
        auto p = b.where ? b.where() : std::nullopt;
        // With no point to press, the key is still taken but b.held stays false, so its release
        // sends no "ended" without a "began".
        if (!p) return true;
        b.held = true;
        b.at = *p;
        deliver("began", b.at, b.at, b.id);
    } else if (ev.phase == "up" && b.held) {
        b.held = false;
        // The finger lifts where it came down, even if the control has moved since.
        deliver("ended", b.at, b.at, b.id);
    }
    return true;
}

void KeyTouches::axis(double x, double y) {
    // Tested first because clamp lets NaN through.
    axisX_ = std::isfinite(x) ? std::clamp(x, -1.0, 1.0) : 0;
    axisY_ = std::isfinite(y) ? std::clamp(y, -1.0, 1.0) : 0;
    updateStick();
}

bool KeyTouches::controllerButton(const std::string& name, bool down) {
    static const std::map<std::string, std::string> asKey{{"a", "j"}, {"x", "k"}, {"y", "l"}, {"b", "back"}};
    KeyEvent ev{name, down ? "down" : "up"};
    if (directionOf(name)) return key(ev);
    auto it = asKey.find(name);
    if (it == asKey.end()) return false;
    ev.keyName = it->second;
    return inputKey(ev);
}

void KeyTouches::releaseAll() {
    // The held input goes as well as the fingers; otherwise the next enterFrame would press the
    // stick again.
    heldDirections_.clear();
    axisX_ = axisY_ = 0;
    liftFingers();
}

void KeyTouches::enterFrame() {
    if (!stickCentre_ || (heldDirections_.empty() && std::hypot(axisX_, axisY_) <= DEAD_ZONE)) return;
    // Without a stickHolds_ to ask, a finger that is down counts as held by the stick.
    if (stickHeld_ && (!stickHolds_ || stickHolds_())) return;
    // Asked before the old finger is cancelled, so that it is given up only when a new press can
    // follow.
    if (!stickCentre_()) return;
    // The last press went to whatever lay over the stick then: it lets go, and the stick is pressed.
    if (stickHeld_) {
        stickHeld_ = false;
        deliver("cancelled", stickAt_, stickStart_, STICK_ID);
    }
    updateStick();
}

void KeyTouches::liftFingers() {
    if (stickHeld_) {
        stickHeld_ = false;
        deliver("ended", stickAt_, stickStart_, STICK_ID);
    }
    for (auto& [k, b] : buttons_)
        if (b.held) {
            b.held = false;
            deliver("ended", b.at, b.at, b.id);
        }
}

bool inputKey(const KeyEvent& ev) {
    if (keyTouches().key(ev)) return true;
    return runtime().keyEvent(ev);
}

} // namespace platform
