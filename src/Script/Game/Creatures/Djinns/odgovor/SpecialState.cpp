// odgovor gives the hero the resolve to strike back at whoever hits him.
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Djinn.h"
#include "Script/Game/Creatures/Djinns/SpecialStates.h"

namespace Script::Game::Creatures::Djinns::odgovor {

namespace {
class SpecialState final : public DefaultState {
public:
    using DefaultState::DefaultState;

    // Taken before the summon's experience: a level it brings counts from the next summon.
    void reset() override { duration_ = skillNumber(2, 15000); }

    void spriteEvent(const platform::SpriteEvent& e) override {
        if (e.sequence == "attack" && e.phase == "began") djinn.group->relativeY = 0;
        if (e.sequence != "attack-hold") return;
        if (e.phase == "began") {
            if (Creature* hero = player()) hero->setStatus("assured", {{"duration", duration_}});
        } else if (e.phase == "ended") {
            djinn.setState("attack-loop");
            after(1000, [this] { end(); });
        }
    }

private:
    double duration_ = 15000;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(Djinn& djinn) { return std::make_unique<SpecialState>(djinn); }

} // namespace Script::Game::Creatures::Djinns::odgovor
