// The hero's mirage copies: no leash to the hero, any target near them, and
// when none is near they walk from one free place around the hero to the
// next; their blows show the hero's dagger slashes.
#include "Script/Game/Creatures/Allies/SpecialStates.h"

#include "Script/Game/Creatures/Component/DisplayEffect.h"

namespace Script::Game::Creatures::Allies::mirage {

namespace {
class SpecialState : public DefaultState {
public:
    std::vector<Machine::Event> setEvents() override {
        return {{"startfight", {"drawing"}, "idle"},       {"targetseen", {"idle"}, "chase"},
                {"targetseen", {"follow"}, "chase"},       {"losetarget", {"idle"}, "follow"},
                {"losetarget", {"attack"}, "idle"},        {"losetarget", {"chase"}, "idle"},
                {"neartarget", {"chase"}, "attack"},       {"awaytarget", {"attack"}, "idle"},
                {"nearplayer", {"follow"}, "idle"},        {"recover", {"paralyzed"}, "idle"}};
    }
    void skill(Ally& ally, const std::string& name) override {
        object = &ally;
        DefaultState::skill(ally, name);
    }
    void spriteEvent(Ally& ally, const platform::SpriteEvent& e) override {
        if (ally.isState("idle") && e.frame == 4) ally.waitToAttack();
        if (ally.isState("standby") && e.phase == "ended") {
            ally.waitToAttack();
            ally.setState("idle");
        }
        DefaultState::spriteEvent(ally, e);
    }
    void slashEffect(Ally& ally, const std::string& sequence, int, const SlashRecord& r) override {
        Component::EffectConfig c;
        c.x = r.x.value_or(ally.sprite ? ally.sprite->x : 0);
        c.y = r.y.value_or(ally.sprite ? ally.sprite->y : 0);
        c.sequence = sequence;
        c.blendMode = platform::BlendMode::Add;
        ally.displayEffect("slash/player/dagger", c);
    }
    void remove() override {
        object = nullptr;
        DefaultState::remove();
    }
    Ally* object = nullptr;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState() { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::Allies::mirage
