#pragma once
// A sloping patch of sand that pushes every creature on it downhill, in one of
// eight headings with one of three strengths, and covers them with sand.
#include <map>

#include "Script/Game/FieldObjects/InteractiveObject.h"
#include "Script/Game/FieldObjects/TouchSensor.h"

namespace Script::Game::Creatures::Component {
class DisplayEffect;
}

namespace Script::Game::FieldObjects {

class SteepSand : public InteractiveObject {
public:
    static constexpr double TICK = 10;
    SteepSand(const FamilyContext& context, const std::string& type, const std::string& name,
              const FieldObjectConfig& config);
    ~SteepSand() override;

    void show(const FieldObjectConfig& config) override;
    void setColorOverlay(double r, double g, double b, double a = 1) override;
    void setOnEvent(bool isEvent) override;
    void pause() override;
    void resume() override;
    void remove() override;
    void releaseAll() override;
    void changeSection(const std::string& section) override;

    void stepIn(Creature& creature);
    void release(Creature& creature);
    // The push of one tick for a creature moving at (vx, vy).
    static platform::Point getImpulse(const std::string& direction, int force, double vx, double vy);
    static bool isUnaffected(const std::string& kind) { return kind == "vulture" || kind == "flies"; }

    std::unique_ptr<TouchSensor> trigger;
    std::map<int, std::shared_ptr<Creatures::Component::DisplayEffect>> victims; // creature id -> its sand effect
    nlohmann::json probeState() const override {
        nlohmann::json held = nlohmann::json::array();
        for (auto& [id, e] : victims) held.push_back(id);
        return {{"holds", held}};
    }
    int force = 1;
    std::string direction = "down", section;
    platform::TimerHandle impulseTimer;
    // One tint for every patch's sand effects.
    static platform::Color overlay;

private:
    void startTicker();
    void stopTicker();
    void tick();
};

} // namespace Script::Game::FieldObjects
