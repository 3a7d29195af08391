#pragma once
// Keys and a game controller played as touches: a held direction becomes a
// finger held on the stick at the matching lean, a bound key or controller
// button a finger on a control. The game says where its controls are; the
// touches then take the ordinary touch path, so nothing else needs to know.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/Affine.h"
#include "platform/Runtime.h"

namespace platform {

// One spelling for a key, from the window and from the input timeline alike:
// SDL's name in lower case; Escape, Backspace and the Android back key are "back".
std::string keyName(const std::string& sdlName);

class KeyTouches {
public:
    static KeyTouches& instance();

    // Touch ids of the synthetic fingers, far from any real finger's.
    static constexpr int STICK_ID = 9001;
    static constexpr int FIRST_BUTTON_ID = 9002;
    // Controller axes inside this fraction of their range count as rest.
    static constexpr double DEAD_ZONE = 0.25;

    // The stick: its centre in content units (nothing while it cannot be used), how far a
    // key leans the finger from it, and whether it holds a finger now (a press it did not
    // take, made while something else lay over it, is made again).
    void setStick(std::function<std::optional<Point>()> centre, double lean, std::function<bool()> holdsFinger = nullptr);
    // A key (as keyName spells it) that presses the control found at the point.
    void bindButton(const std::string& key, std::function<std::optional<Point>()> where);
    // Every binding goes and every finger is lifted; keys still held stay held and
    // lean the stick of the next binding once it can be used.
    void clear();

    // Returns true when the key is bound (and so taken).
    bool key(const KeyEvent& ev);
    // The left stick of a controller, each axis from -1 to 1.
    void axis(double x, double y);
    // A controller button by name: "a", "b", "x", "y" are bound like keys.
    bool controllerButton(const std::string& name, bool down);
    // Lifts every synthetic finger (the controls stop listening) but remembers the keys
    // still held, which press the stick again once it listens: a held arrow key walks on
    // through a door.
    void liftFingers();
    // Lifts every finger and forgets the held keys (the window lost focus, the game ended).
    void releaseAll();
    // Once a frame: a direction held while the stick has no finger of it presses it as soon
    // as it can be used, whether the key went down before the controls went away or while
    // they were away (a door's fade, a section's start with the HUD hidden).
    void enterFrame();

    bool isStickHeld() const { return stickHeld_; }

private:
    void updateStick();
    void deliver(const std::string& phase, Point p, Point start, int id);

    std::function<std::optional<Point>()> stickCentre_;
    double lean_ = 0;
    std::set<std::string> heldDirections_;
    double axisX_ = 0, axisY_ = 0;
    std::function<bool()> stickHolds_;
    bool stickHeld_ = false;
    Point stickStart_, stickAt_;

    struct Button {
        std::function<std::optional<Point>()> where;
        int id = 0;
        bool held = false;
        Point at;
    };
    std::map<std::string, Button> buttons_;
    int nextId_ = FIRST_BUTTON_ID;
};

inline KeyTouches& keyTouches() { return KeyTouches::instance(); }

// A key from the window or the timeline: bound keys become touches, the rest
// go to the key listeners.
bool inputKey(const KeyEvent& ev);

} // namespace platform
