#pragma once
// The base of every non-creature thing the field-object manager puts on a
// map (decor, weather, hidden dialog spots, interactive objects, traps, soul
// orbs). Idle instances wait in one pool registry shared by every class, keyed
// "<type>-<name>", so a display object is built once and reused first in,
// first out. A class-level record (FieldObjectClass) makes a class's
// instances and carries what the manager drives a whole class by.
//
// A subclass builds its display object (`group`, which must carry the
// field's traits so the sorter and the removal pass know it) in its
// constructor from the creation config; `show` places it for each use with
// that use's config. The base draws nothing; every operation a subclass does
// not override does nothing, except the pool operations and `enterFrame`.
#include <vector>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Display.h"
#include "platform/Runtime.h"

namespace Script::Game::Fields {
class World;
struct FieldTraits;
} // namespace Script::Game::Fields

namespace Script::Game {

class FieldObject;
using FieldObjectConfig = nlohmann::ordered_json;

// What an object's first (eventless) enterFrame answers: NotUsed keeps it off
// the manager's per-frame list for the whole use.
enum class FrameUse { NotUsed, Used };

// The pools: pool key to the idle instances under it, oldest first. The
// registry owns its idle instances.
class FieldObjectInstances {
public:
    using List = std::vector<std::shared_ptr<FieldObject>>;
    static std::string key(const std::string& type, const std::string& name) { return type + "-" + name; }
    // The key's list, made empty on first use. A list that empties and fills
    // again keeps its room, and the key is built in a kept buffer: taking an
    // instance and giving it back takes nothing from the heap.
    List& list(const std::string& type, const std::string& name) {
        keyBuffer_.assign(type).append("-").append(name);
        return lists_[keyBuffer_];
    }
    // Idle instances under a key (0 for a key never used).
    size_t idle(const std::string& key) const;
    size_t idleTotal() const;
    // `remove()` on every idle and stocked instance, last to first, then every list emptied.
    void removeAll();

    // Instances made ahead of need and never shown (not idle: the field has
    // never held them), with the count of all made under the key. A class's
    // `get` takes one of these in place of making one.
    struct Stock {
        List ready;
        size_t made = 0;
    };
    Stock& stock(const std::string& type, const std::string& name) {
        keyBuffer_.assign(type).append("-").append(name);
        return stocks_[keyBuffer_];
    }

private:
    std::map<std::string, List> lists_;
    std::map<std::string, Stock> stocks_;
    std::string keyBuffer_;
};

class FieldObject : public std::enable_shared_from_this<FieldObject> {
public:
    // Records the type and name; the class's `get` puts the new instance into its pool.
    FieldObject(Fields::World& world, std::string type, std::string name);
    virtual ~FieldObject() = default;
    FieldObject(const FieldObject&) = delete;
    FieldObject& operator=(const FieldObject&) = delete;

    Fields::World& world;
    const std::string type; // the field-object type it was built under ("cloud", "orb" ...)
    const std::string name; // the object name ("cloud3")
    // Set by the manager on shopkeepers' objects.
    std::string alias, section;
    // The per-section random decor the map reader adds.
    bool tempRandomObject = false;
    // Built once by the subclass, never replaced while the instance exists.
    platform::DisplayPtr group;

    // ---- the pool protocol ----------------------------------------------------
    // Puts the instance into its pool (idle). Subclasses hide and stop what they
    // run first, then call this.
    virtual void dispose();
    // The instance's pool; set by the class's `get` when it builds the instance.
    void joinPool(FieldObjectInstances& instances) { instances_ = &instances; }

    // ---- what a use does (all nothing in the base) -----------------------------
    virtual void show(const FieldObjectConfig& config);
    // Destroys the display objects and cancels timers and transitions; never used again.
    virtual void remove() {}
    // Called once with no event before `show`, then every frame while on the
    // per-frame list. A subclass with a per-frame update answers Used.
    virtual FrameUse enterFrame(const platform::FrameEvent* event);
    virtual void pause() {}
    virtual void resume() {}
    virtual void setOnEvent(bool /*isEvent*/) {}
    virtual void setColorOverlay(double /*r*/, double /*g*/, double /*b*/, double /*a*/ = 1) {}
    virtual void setVisible() {}
    virtual void setInvisible() {}
    virtual void disarm() {}
    // Steep sand lets go of what it holds / follows the section change.
    virtual void releaseAll() {}
    virtual void changeSection(const std::string& /*section*/) {}
    // What the probe shows of its working (what it holds, hits or gives); null for none.
    virtual nlohmann::json probeState() const { return nullptr; }

    // The display object's removal mark; a flag given sets it.
    bool willRemoved(std::optional<bool> flag = std::nullopt);
    double getX() const { return group ? group->x : 0; }
    double getY() const { return group ? group->y : 0; }
    // The display object's type (the traits' type; empty without traits).
    std::string getType() const;
    // The field's traits of `group`; null when it carries none.
    Fields::FieldTraits* traits() const;

private:
    FieldObjectInstances* instances_ = nullptr;
};

// A class of field objects as the manager sees it: what makes its instances
// and the class-level hooks. Whatever it keeps (activation, spawn timers) is
// shared by all its instances.
class FieldObjectClass {
public:
    explicit FieldObjectClass(Fields::World& world) : world(world) {}
    virtual ~FieldObjectClass() = default;
    Fields::World& world;

    // Takes the oldest idle instance of "<type>-<name>", building one first
    // when the pool is empty. A family class may override `create` to build
    // the concrete class the name chooses; the pool discipline stays.
    std::shared_ptr<FieldObject> get(FieldObjectInstances& instances, const std::string& type, const std::string& name,
                                     const FieldObjectConfig& config);
    // Makes instances of "<type>-<name>" ahead (from an empty config) until
    // `count` have been made under the key, with room for all of them in its
    // pool: a scene that never holds more at once then builds nothing while
    // it plays. Only for classes whose instances read no creation config.
    void stockUp(FieldObjectInstances& instances, const std::string& type, const std::string& name, size_t count);
    virtual void reset() {}
    virtual void setActive(const nlohmann::ordered_json& /*config*/) {}
    virtual bool isActive() const { return true; }
    virtual void classEnterFrame(const platform::FrameEvent* /*event*/) {}
    virtual void classPause() {}
    virtual void classResume() {}
    virtual void classRemove() {}

protected:
    // Builds a fresh instance from the creation config (null refuses it).
    virtual std::shared_ptr<FieldObject> create(const std::string& type, const std::string& name,
                                                const FieldObjectConfig& config) = 0;
};

// A class with no class-level behaviour of its own: T(world, type, name, config).
template <class T>
class FieldObjectClassOf : public FieldObjectClass {
public:
    using FieldObjectClass::FieldObjectClass;

protected:
    std::shared_ptr<FieldObject> create(const std::string& type, const std::string& name,
                                        const FieldObjectConfig& config) override {
        return std::make_shared<T>(world, type, name, config);
    }
};

} // namespace Script::Game
