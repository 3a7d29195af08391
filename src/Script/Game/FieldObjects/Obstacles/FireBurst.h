#pragma once
// A strip of ground along which flames sweep from its right end to its left,
// burn a while, die down and come back after a pause, over and over; who
// stands where the flames are takes small hits and is pushed off the strip.
#include <set>
#include <vector>

#include "Script/Game/FieldObjects/Obstacle.h"
#include "Script/Game/FieldObjects/TouchSensor.h"

namespace Script::Game::FieldObjects {

class FireBurst : public Obstacle {
public:
    static constexpr double FLAME_SPACING = 44, MARK_SPACING = 78, MARK_OVERLAP = 10, FLAME_ALPHA = 0.7,
                            ATTACK_DELAY = 50, FADE_TIME = 500, DEFAULT_ATK = 1, DEFAULT_DASH_VAL = 20, DEFAULT_SPEED = 3,
                            MARK_WIDTH = 88, STRIP_TOP = 5, STRIP_DEPTH = 8;
    FireBurst(const FamilyContext& context, const std::string& type, const std::string& name, const FieldObjectConfig& config);
    ~FireBurst() override;

    void show(const FieldObjectConfig& config) override;
    FrameUse enterFrame(const platform::FrameEvent* event) override;
    void dispose() override;
    void remove() override;
    void pause() override;
    void resume() override;
    void setColorOverlay(double r, double g, double b, double a = 1) override;
    platform::Point throwPoint(Creature& target) override;
    nlohmann::json probeState() const override;

    // Where the flames are: at or right of the flame front while the fire shows.
    bool isCatchFire(const Creature& creature) const;
    void catchFire(Creature& creature);
    void setState(platform::Sprite& flame, const std::string& state);

    std::shared_ptr<platform::Group> mark, fire;
    std::vector<std::shared_ptr<platform::Sprite>> flames;
    std::vector<double> homes;
    std::unique_ptr<TouchSensor> sensor;
    std::set<int> victims; // creature ids touching the strip
    std::string phase = "waiting";
    double width = 100, speed = DEFAULT_SPEED, atkDelay = 0;
    std::pair<long, long> delay{2000, 3000}, duration{2000, 3000};
    bool flag = false; // burning at full length
    int hits = 0;

private:
    void enter(const std::string& next);
    void clear();
    void flameEvent(platform::Sprite& flame, const platform::SpriteEvent& e);
};

} // namespace Script::Game::FieldObjects
