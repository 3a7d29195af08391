#pragma once
// Arrows, thrown axes, stones and bolts: pooled sprites that fly a fixed
// distance from a creature toward an aim point; the hit checker tests them
// every frame and calls back `hitObject`.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/Transitions.h"
#include "Script/Game/Creatures/CreatureDescriptor.h"
#include "Script/Game/Creatures/HitConfig.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Fields/World.h"

namespace Script::Game {
class Creature;
}

namespace Script::Game::Creatures::Component {

// A projectile descriptor: a sprite descriptor with a hit box per sequence
// and the sequences that can hit.
struct ProjectileDescriptor {
    std::shared_ptr<const SpriteDescriptor> sprite;
    std::map<std::string, Box> attackBoundaries;
    std::set<std::string> hitSequence;
    bool hasHitSequence() const { return sprite && sprite->hasSequence("hit"); }
    bool isHitSequence(const std::string& sequence) const { return hitSequence.count(sequence) > 0; }
    static std::shared_ptr<const ProjectileDescriptor> load(const std::string& name);
};

struct ProjectileConfig {
    std::optional<platform::Point> throwPoint;
    std::optional<platform::Point> target;
    std::optional<double> atk;
    bool emptyAttack = false;
    std::optional<BuffRecord> buff;
    bool isCritical = false;
    std::optional<bool> showMiss;
    std::optional<double> projectileSpeed, projectileRange;
    double alpha = 1;
    std::string mode = "missile"; // "laser", "pinpoint"
    Creature* pinpointTarget = nullptr;
    std::optional<std::string> sequence;
    bool stopRotation = false;
    bool isNotFlipped = false;
    std::function<void(const std::vector<Creature*>&)> hitListener;

    // The settings of a throw record in a descriptor (target, atk, mode ...).
    static ProjectileConfig fromJson(const nlohmann::json& j);
};

class Projectile : public std::enable_shared_from_this<Projectile> {
public:
    // Made for one world: its group goes into that world's layer.
    Projectile(Fields::World& world, const std::string& name);
    ~Projectile();

    static std::shared_ptr<Projectile> get(Fields::World& world, const std::string& name);
    // Destroys the parked projectiles; ones in flight are released too.
    static void removeAll();
    static size_t parkedCount(const std::string& name);

    void show(Creature& launcher, const ProjectileConfig& config = {});
    void hitObject(const std::vector<Creature*>& objects);
    bool isHitSequence() const;
    std::optional<BuffRecord> inflictBuff() const { return buff; }
    void dispose();
    void remove();
    void pause();
    void resume();
    std::string getType() const { return "projectile"; }
    double getX() const { return group ? group->x : 0; }
    double getY() const { return group ? group->y : 0; }
    bool isInUse() const { return group && group->isVisible && !removed_; }
    bool isRemoved() const { return removed_; }

    std::string name;
    std::shared_ptr<const ProjectileDescriptor> sheet;
    std::shared_ptr<platform::Sprite> sprite;
    std::shared_ptr<PooledGroup> group;
    Creature* launcher = nullptr;
    std::string source;
    std::optional<double> atk;
    double acc = 0;
    std::optional<BuffRecord> buff;
    bool isCritical = false;
    double speed = 0, range = 0;
    std::string mode = "missile";
    Creature* pinpointTarget = nullptr;
    std::function<void(const std::vector<Creature*>&)> hitListener;
    std::map<Creature*, bool> hittedObject;
    double deg = 0;
    double targetX = 0, targetY = 0;
    platform::TransitionHandle transition;
    // Kept per projectile, so two flights of one kind never share a box.
    std::optional<Box> attackBoundary;
    bool showMiss = true;

private:
    void onFlightEnd();
    void giveBack();
    void cancelFlight();
    std::weak_ptr<const void> worldLife_;
    bool removed_ = false;
};

} // namespace Script::Game::Creatures::Component
