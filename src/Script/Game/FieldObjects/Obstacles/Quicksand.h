#pragma once
// A pit of sand that catches the player, allies and enemies walking onto it,
// drags them toward its centre every frame and, given a damage range, hurts
// those at its centre every `damageDelay` ms (enemies a quarter).
#include <map>

#include "Script/Game/FieldObjects/Obstacle.h"
#include "Script/Game/FieldObjects/TouchSensor.h"

namespace Script::Game::Creatures::Component {
class DisplayEffect;
}

namespace Script::Game::FieldObjects {

class Quicksand : public Obstacle {
public:
    static constexpr double ENEMY_DAMAGE_RATIO = 0.25, DEFAULT_MAX_FORCE = 150, DEFAULT_DAMAGE_DELAY = 1000,
                            DEFAULT_DAMAGE_RADIUS = 2, STILL_WITHIN = 2;
    static bool isUnaffected(const std::string& kind) {
        return kind == "great-sandman" || kind == "vulture" || kind == "flies";
    }
    Quicksand(const FamilyContext& context, const std::string& type, const std::string& name,
              const FieldObjectConfig& config);
    ~Quicksand() override;

    void show(const FieldObjectConfig& config) override;
    FrameUse enterFrame(const platform::FrameEvent* event) override;
    void pause() override;
    void resume() override;
    void dispose() override;
    void remove() override;
    void setColorOverlay(double r, double g, double b, double a = 1) override;
    double getY() const { return group->y + 0.1 * group->height(); }

    void stepIn(Creature& creature, bool fromContact = true);
    void release(Creature& creature);
    // The pull for one frame: toward the centre, |vx| + |vy| = force.
    static platform::Point pull(double px, double py, double cx, double cy, double force);

    std::shared_ptr<platform::Sprite> sprite;
    std::shared_ptr<platform::Image> shadow;
    std::unique_ptr<TouchSensor> trigger;
    double force = DEFAULT_MAX_FORCE;
    std::optional<DamageRange> damage;
    double damageDelay = DEFAULT_DAMAGE_DELAY, damageRadius = DEFAULT_DAMAGE_RADIUS;
    std::map<int, std::shared_ptr<Creatures::Component::DisplayEffect>> victims; // creature id -> its sand effect
    std::map<int, platform::TimerHandle> timers;
    nlohmann::json probeState() const override {
        nlohmann::json held = nlohmann::json::array();
        for (auto& [id, e] : victims) held.push_back(id);
        return {{"holds", held}};
    }

private:
    void releaseVictims();
};

} // namespace Script::Game::FieldObjects
