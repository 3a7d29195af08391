// Swarm and legion strike with a cloud of small insects: a second sprite of
// their own sheet shoots out of the body, darts forward and back and is gone.
#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Script/Game/Creatures/Enemies/KindTools.h"
#include "Script/Game/Creatures/Enemies/SpecialStates.h"

namespace Script::Game::Creatures::Enemies::swarm {

namespace {
// Pixels added to x as a frame arrives; frames without a case hold still. One full run goes 16 +
// 22 + 22 = 60 out and 8 + 42 = 50 back, so it ends 10 past its start.
double stepOf(int frame) {
    switch (frame) {
    case 3: return 16;
    case 4:
    case 5: return 22;
    case 9: return -8;
    case 10: return -42;
    default: return 0;
    }
}

class SpecialState final : public DefaultState {
public:
    explicit SpecialState(bool legion) : legion_(legion) {}
    std::shared_ptr<platform::Sprite> attackSwarm;

    // The sprite is built on the first attack and reused afterwards. A swarm copies the body's
    // scale again on each attack, since the body may be resized between showings; a legion keeps
    // the scale set in build.
    void onattack(Enemy& enemy) override {
        if (!attackSwarm) build(enemy);
        if (!legion_ && enemy.sprite) attackSwarm->xScale = attackSwarm->yScale = enemy.sprite->xScale;
        DefaultState::onattack(enemy);
    }
    void attack(Enemy& enemy) override {
        if (enemy.readyAttack && attackSwarm) {
            const double rx = enemy.sheet->offsetX("attack") - 10, ry = enemy.sheet->offsetY("attack") - 10;
            // With an offset of 50, rx is 40: a legion starts at 40, a swarm drawn at scale 0.8 at
            // 40 * 1.2 = 48. Setting x afresh here also keeps the steps of earlier runs from
            // adding up.
            const double k = legion_ ? 1 : attackSwarm->xScale * 1.5;
            attackSwarm->setSequence("swarm");
            attackSwarm->setFrame(1);
            attackSwarm->x = rx * k;
            attackSwarm->y = ry * k;
            attackSwarm->isVisible = true;
            attackSwarm->play();
        }
        DefaultState::attack(enemy);
    }
    void spriteEvent(Enemy& enemy, const platform::SpriteEvent& event) override {
        (void)enemy;
        // Events of idle and walk hide it as well, not just those of a hit.
        if (attackSwarm && event.sequence != "attack") attackSwarm->isVisible = false; // a hit or death cuts it short
    }
    void setColorOverlay(Enemy&, double r, double g, double b, double a) override {
        if (attackSwarm) attackSwarm->fill = {r, g, b, a};
    }
    void remove() override {
        if (attackSwarm) {
            // The handler holds a raw pointer to the sprite, so it is cleared before the sprite is
            // let go.
            attackSwarm->onSprite = nullptr;
            attackSwarm->removeSelf();
        }
        attackSwarm.reset();
        DefaultState::remove();
    }
    nlohmann::json probe(const Enemy&) const override {
        if (!attackSwarm) return {{"swarm", nullptr}};
        return {{"swarm", {{"visible", attackSwarm->isVisible}, {"x", attackSwarm->x}, {"frame", attackSwarm->frameIndex()}}}};
    }

private:
    void build(Enemy& enemy) {
        attackSwarm = ownSprite(*enemy.sheet, enemy.spritePath);
        attackSwarm->name = "attack-swarm";
        attackSwarm->isVisible = false;
        // A shared pointer captured in the sprite's own handler would keep the sprite alive for
        // good.
        platform::Sprite* s = attackSwarm.get();
        attackSwarm->onSprite = [s](const platform::SpriteEvent& ev) {
            s->x += stepOf(ev.frame);
            if (ev.phase == "ended") s->isVisible = false;
        };
        attackSwarm->fill = enemyTint();
        if (enemy.animated) enemy.animated->insert(attackSwarm);
        if (legion_) attackSwarm->xScale = attackSwarm->yScale = 0.67;
    }
    bool legion_;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(const std::string& kind) {
    return std::make_unique<SpecialState>(kind == "legion");
}

} // namespace Script::Game::Creatures::Enemies::swarm
