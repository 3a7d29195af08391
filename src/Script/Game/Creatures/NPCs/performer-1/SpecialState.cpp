// The fire performer: his flame keeps step with him, frame for frame.
#include <memory>

#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/NPCs/SpecialStates.h"

namespace Script::Game::Creatures::NPCs::performer_1 {

namespace {
class SpecialState : public DefaultState {
public:
    void reset(NPC& npc) override {
        // A repeated reset keeps the flame already burning instead of adding a second one.
        if (fire) return;
        Component::EffectConfig c;
        c.x = 0;
        c.y = -33.5;
        fire = npc.displayEffect("circus-fire", c);
        // The flame must not run on its own time, because spriteEvent() sets its frame. Left
        // playing, it would drift between his events.
        if (fire && fire->sprite) fire->sprite->pause();
    }
    void spriteEvent(NPC& npc, const platform::SpriteEvent& event) override {
        (void)npc;
        if (fire && fire->sprite) fire->sprite->setFrame(event.frame);
    }
    void remove() override {
        // Disposed while the handle still points to it, as afterwards this state has no way to
        // reach the flame.
        if (fire) fire->dispose();
        fire.reset();
        DefaultState::remove();
    }

private:
    std::shared_ptr<Component::DisplayEffect> fire;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState() { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::NPCs::performer_1
