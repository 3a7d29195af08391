#pragma once
// A fire ball that drops from high above onto its landing mark, explodes,
// hurts and throws away everyone caught in the blast (on its first three
// explosion frames), fades and goes back to its pool.
#include "Script/Game/FieldObjects/Obstacle.h"

namespace Script::Game::FieldObjects {

class FireBall : public Obstacle {
public:
    static constexpr double DEFAULT_ATK = 10, DEFAULT_DASH_VAL = 30, FALL_HEIGHT = 1500, REST_HEIGHT = 50,
                            FALL_TIME = 2000, MARK_TIME = 1500, FADE_AT = 3500, FADE_TIME = 500;
    static constexpr int ATTACK_FRAMES = 3;
    FireBall(const FamilyContext& context, const std::string& type, const std::string& name, const FieldObjectConfig& config);

    void show(const FieldObjectConfig& config) override;
    void dispose() override;
    void remove() override;
    void pause() override;
    void resume() override;
    void setColorOverlay(double r, double g, double b, double a = 1) override;
    platform::Point throwPoint(Creature& target) override;

    std::shared_ptr<platform::Sprite> sprite;
    std::shared_ptr<platform::Image> shadow;
    int blasts = 0; // hit checks of this showing
    bool landed = false;
    nlohmann::json probeState() const override { return {{"landed", landed}, {"blasts", blasts}}; }

private:
    void land();
    void spriteEvent(const platform::SpriteEvent& e);
};

} // namespace Script::Game::FieldObjects
