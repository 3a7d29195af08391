// The pikeman idles drunk now and then: a bubble above him while he stands.
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Script/Game/Creatures/Enemies/KindTools.h"
#include "Script/Game/Creatures/Enemies/SpecialStates.h"

namespace Script::Game::Creatures::Enemies::pikeman {

namespace {
class SpecialState final : public DefaultState {
public:
    std::weak_ptr<Component::DisplayEffect> effect;
    void reset(Enemy& enemy) override {
        DefaultState::reset(enemy);
        effect.reset();
    }
    void spriteEvent(Enemy& enemy, const platform::SpriteEvent& event) override {
        if (event.frame == 1 && event.sequence == "idle") {
            if (roll(1, 100) <= 25) {
                Component::EffectConfig config;
                config.x = 20;
                config.y = -40;
                effect = enemy.displayEffect("drunken-pikeman", config);
            }
        } else if (event.sequence != "idle") {
            // One that hid itself after its delay is already back in its pool.
            if (auto e = effect.lock(); e && enemy.effects.count(e->group.get())) enemy.removeEffect(*e);
            effect.reset();
        }
    }
    void remove() override {
        effect.reset();
        DefaultState::remove();
    }
    nlohmann::json probe(const Enemy& enemy) const override {
        auto e = effect.lock();
        return {{"bubble", e && enemy.effects.count(e->group.get()) > 0}};
    }
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(const std::string&) { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::Enemies::pikeman
