#pragma once
// The one place that decides whether an attack touches a creature and what
// the touch does: attack frames, projectiles, enemy casts and traps report
// themselves through four check events; the checker tests boxes, rolls
// evasion and criticals, drops soul orbs for the player's criticals, applies
// the hit, throws the victim back and announces sparks, misses and kills.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/Game/Creatures/CreatureDescriptor.h"
#include "Script/Game/Creatures/HitConfig.h"
#include "Script/Game/Fields/FieldManager.h"
#include "Script/Game/Fields/SceneKind.h"

namespace Script::Game {
class Creature;
}
namespace Script::Game::Creatures {
class Enemy;
}
namespace Script::Game::Creatures::Component {
class Projectile;
}

namespace Script::Game::Fields {

class World;
class EnemyManager;

// Per-edge factors of a box test.
struct EdgeScale {
    double up = 1, down = 1, left = 1, right = 1;
};

class HitChecker : public FieldManager {
public:
    static constexpr const char* kName = "HitChecker";
    static constexpr double SOUL_CHANCE = 0.15;

    HitChecker(World& world, EnemyManager& enemies);
    ~HitChecker() override;

    // ---- the four listeners -----------------------------------------------------------
    bool checkBoundaryCollision(Creature& source, SceneKind type, std::optional<double> dashVal,
                                Creature* pinpointTarget = nullptr);
    void checkProjectileCollision(Creature& source, Creatures::Component::Projectile& projectile);
    void checkEffectCollision(const nlohmann::json& event);
    void checkObstacleCollision(const nlohmann::json& event);

    // ---- checks --------------------------------------------------------------------------
    void checkEnemyCollision(Creature& source, std::optional<double> dashVal, Creature* pinpointTarget);
    void checkPlayerCollision(Creature& source, std::optional<double> dashVal, Creature* pinpointTarget);
    bool checkNPCCollision(Creature& source);
    std::optional<std::pair<double, double>> isCollideEnemy(Creature& source, bool isAutoTarget);

    // ---- rules ----------------------------------------------------------------------------
    // The edges of a box of an owner at (X, Y): left, top, right, bottom.
    static std::array<double, 4> place(const Creatures::Box& box, double X, double Y, std::optional<bool> headingLeft,
                                       const EdgeScale& s = {});
    static bool overlaps(const std::array<double, 4>& a, const std::array<double, 4>& b);
    bool checkCollision(Creature& attacker, Creature& victim, const EdgeScale& s1 = {}, const EdgeScale& s2 = {});
    bool checkAutoTargetCollision(Creature& attacker, Creature& victim);
    bool isEvade(Creature& attacker, Creature& victim, const std::string& skillName = "");
    std::pair<double, bool> attackPointByCreature(Creature& attacker, Creature& victim, bool isProjectile);
    double attackPointOnly(double atk, Creature& victim);
    void afterHit(Creature& source, Creature& victim, bool died);
    // One blow that landed: the victim takes `damage` (amount, critical) with the buff, and the spark
    // shows; true when it died.
    bool strike(Creature& source, Creature& victim, std::pair<double, bool> damage,
                const std::optional<Creatures::BuffRecord>& buff, std::optional<double> rotation = std::nullopt);

    void pause() override;
    void resume() override;

private:
    void listen();
    void unlisten();
    void throwBack(Creature& victim, Creature& source, std::optional<double> dashVal, bool isCritical);
    void spark(Creature& source, Creature& target, const std::optional<Creatures::BuffRecord>& buff, bool isCritical,
               std::optional<double> rotation = std::nullopt);
    void missAt(Creature& source);
    // Sends an event whose record carries nothing but its name.
    void signal(const char* event);

    World& world_;
    EnemyManager& enemies_;
    std::vector<std::pair<std::string, int>> listeners_;
    // Kept with their room, as a blow sends and walks them: the record of signal's
    // events, and the copy of the enemies a blow is walked over.
    nlohmann::json signal_;
    std::vector<Creatures::Enemy*> victims_;
};

} // namespace Script::Game::Fields
