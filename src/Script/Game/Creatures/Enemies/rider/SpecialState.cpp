// The rider on foot: sand at its heels while it walks, overlays on its attacks
// and its death, and a second blow or a recovery after the first.
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Script/Game/Creatures/Enemies/KindTools.h"
#include "Script/Game/Creatures/Enemies/SpecialStates.h"

namespace Script::Game::Creatures::Enemies::rider {

namespace {
struct Overlay {
    const char* sequence;
    int frame; // 0: at its start
    const char* effect;
    double x, y;
};
constexpr Overlay overlays[] = {
    {"attack", 6, "attack1", 0, -43},     {"attack", 6, "attack1A", 4, -2},   {"after-atk1", 2, "attack1B", -8, -37},
    {"attack-2", 0, "attack2", 12, -68},  {"attack-2", 0, "attack2A", 12, -10}, {"attack-2", 0, "attack2B", 60, -20},
    {"die", 0, "die", 22, -20},           {"die", 0, "dieC", 5, -50},         {"die", 4, "dieA", -20, 3},
    {"die", 4, "dieD", 20, 0},            {"die", 8, "dieB", -80, -5},
};

class SpecialState final : public DefaultState {
public:
    std::map<std::string, std::weak_ptr<Component::DisplayEffect>> effect;

    void spriteEvent(Enemy& enemy, const platform::SpriteEvent& event) override {
        const bool began = event.phase == "began";
        auto sand = heldSand(enemy);
        if (event.sequence == "walk" && began) {
            show(enemy, "pre-walk", -40, -43);
            if (!sand) effect["walk-sand"] = show(enemy, "walk-sand", -52, -8);
        } else if (sand && event.sequence != "walk") {
            enemy.removeEffect(*sand);
            effect.erase("walk-sand");
        }
        // A sequence's last frame comes as its end: the first blow's frame 6 wins over the follow-up.
        if (event.phase == "ended" && event.sequence == "attack" && event.frame != 6) {
            enemy.setState(roll(1, 3) == 1 ? "attack-2" : "after-atk1");
            return;
        }
        if (event.phase == "ended" && event.sequence == "attack-2") {
            enemy.setState("after-atk2");
            return;
        }
        for (const auto& o : overlays)
            if (event.sequence == o.sequence && (o.frame == 0 ? began : o.frame == event.frame && !began))
                show(enemy, o.effect, o.x, o.y);
    }
    nlohmann::json probe(const Enemy& enemy) const override {
        auto it = effect.find("walk-sand");
        auto e = it == effect.end() ? nullptr : it->second.lock();
        return {{"walkSand", e && enemy.effects.count(e->group.get()) > 0}};
    }

private:
    // A sand that left with the rider's other effects (back to its pool) is held no more.
    std::shared_ptr<Component::DisplayEffect> heldSand(Enemy& enemy) {
        auto it = effect.find("walk-sand");
        if (it == effect.end()) return nullptr;
        auto e = it->second.lock();
        if (!e || !enemy.effects.count(e->group.get())) {
            effect.erase(it);
            return nullptr;
        }
        return e;
    }
    std::shared_ptr<Component::DisplayEffect> show(Enemy& enemy, const char* sequence, double x, double y) {
        Component::EffectConfig config;
        config.sequence = sequence;
        config.x = x;
        config.y = y;
        config.xScale = config.yScale = 0.5;
        return enemy.displayEffect("rider", config);
    }
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(const std::string&) { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::Enemies::rider
