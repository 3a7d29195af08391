#pragma once
// Ground that poisons whoever stands on it. The poisoned land spreads from its
// centre over 8 s and every half second hurts and throws everyone its growing
// box meets; the poisoned puddle (and the cursed statue) poisons a player or
// enemy at once when touched and again every `atkDelay` ms while it stays.
#include <map>

#include "Script/Game/FieldObjects/Obstacle.h"
#include "Script/Game/FieldObjects/TouchSensor.h"

namespace Script::Game::FieldObjects {

class PoisonedLand : public Obstacle {
public:
    static constexpr Creatures::Box ATTACK_BOUNDARY{-87, -43, 175, 86};
    static constexpr double DEFAULT_ATK_DELAY = 500, DEFAULT_ATK = 5, DEFAULT_DASH_VAL = 20, SPREAD_TIME = 8000,
                            WIDTH = 175, HEIGHT = 86;
    PoisonedLand(const FamilyContext& context, const std::string& type, const std::string& name,
                 const FieldObjectConfig& config);
    void show(const FieldObjectConfig& config) override;
    FrameUse enterFrame(const platform::FrameEvent* event) override;
    void disarm() override { disarmed = true; }
    void resume() override;
    void setColorOverlay(double r, double g, double b, double a = 1) override;
    // How far it has spread: 0.1 when shown, 1 after 8 s.
    double spread() const { return land ? land->xScale : 1; }

    std::shared_ptr<platform::Image> land, blend;
    double atkDelay = DEFAULT_ATK_DELAY;
    HitPace pace;
    nlohmann::json probeState() const override { return {{"spread", spread()}, {"disarmed", disarmed}}; }
    bool disarmed = false;

private:
    void pulse(bool rise);
};

class PoisonedPuddle : public Obstacle {
public:
    static constexpr double DEFAULT_ATK_DELAY = 1500;
    PoisonedPuddle(const FamilyContext& context, const std::string& type, const std::string& name,
                   const FieldObjectConfig& config);
    ~PoisonedPuddle() override;
    void show(const FieldObjectConfig& config) override;
    void dispose() override;
    void remove() override;
    void pause() override;
    void resume() override;
    void disarm() override { disarmed = true; }
    void setColorOverlay(double r, double g, double b, double a = 1) override;

    std::shared_ptr<platform::Image> image;
    std::unique_ptr<TouchSensor> sensor;
    std::map<int, platform::TimerHandle> atkTimer; // creature id -> its poison tick
    double atkDelay = DEFAULT_ATK_DELAY;
    bool noOverlay = true, disarmed = false;
    int ticks = 0;
    nlohmann::json probeState() const override { return {{"ticks", ticks}, {"poisoning", atkTimer.size()}}; }

private:
    void touch(platform::DisplayObject& other, bool began);
    void tick(int creatureId);
    double width_ = 80, height_ = 40;
};

} // namespace Script::Game::FieldObjects
