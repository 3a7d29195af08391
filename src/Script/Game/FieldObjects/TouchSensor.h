#pragma once
// The trigger area of a trap or an interactive object: an undrawn shape with a
// sensor body in a field layer. It keeps what touches it even while its owner
// does not listen (a pause), and tells the owner at `listen(true)` what came
// and what left meanwhile, so nothing stays held after it walked away.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/Physics.h"

namespace Script::Game {
class Creature;
}
namespace Script::Game::Fields {
class World;
}

namespace Script::Game::FieldObjects {

class TouchSensor {
public:
    // The display object that began (true) or stopped (false) touching.
    using Handler = std::function<void(platform::DisplayObject& other, bool began)>;
    // A rectangle by its top-left corner, or by its centre when `centred`.
    static std::unique_ptr<TouchSensor> rect(Fields::World& world, const std::string& layer, double x, double y,
                                             double width, double height, Handler handler, bool centred = false,
                                             double rotation = 0);
    static std::unique_ptr<TouchSensor> circle(Fields::World& world, const std::string& layer, double cx, double cy,
                                               double radius, Handler handler);
    ~TouchSensor();
    TouchSensor(const TouchSensor&) = delete;
    TouchSensor& operator=(const TouchSensor&) = delete;

    // Off: contacts are kept but not told. On again: the owner hears of every
    // object that left or came while it was off.
    void listen(bool on);
    bool isListening() const { return listening_; }
    // A body switched off sees nothing; what it held is told as gone.
    void setActive(bool on);
    bool isActive() const;
    void moveTo(double x, double y);
    // What the owner was told is inside, still there.
    std::vector<platform::DisplayObject*> inside() const;

    platform::DisplayPtr shape;
    platform::BodyPtr body;

private:
    TouchSensor() = default;
    void attach(Fields::World& world, const std::string& layer, std::vector<platform::FixtureDef> fixtures);
    void contact(const platform::ContactEvent& e);
    struct Touch {
        std::weak_ptr<platform::DisplayObject> object;
        int fixtures = 0;
    };
    std::map<platform::DisplayObject*, Touch> touching_;
    // What the owner was told is inside.
    std::map<platform::DisplayObject*, std::weak_ptr<platform::DisplayObject>> told_;
    Handler handler_;
    bool listening_ = true;
};

// The creature behind a touching display object, by the display type
// ("player", "enemy", "ally"): only the kinds in `kinds`, never a dead one.
Creature* victimOf(platform::DisplayObject& object, std::initializer_list<const char*> kinds = {"player", "enemy", "ally"});
// The creature behind a display object of one of those kinds, dead or not.
Creature* creatureOf(platform::DisplayObject& object, std::initializer_list<const char*> kinds = {"player", "enemy", "ally"});

} // namespace Script::Game::FieldObjects
