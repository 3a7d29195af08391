// The lizard that scurries off: it runs from the hero, stops now and then,
// and once it has stopped at least once and the hero is far behind it is gone.
#include <cmath>

#include "platform/Random.h"
#include "Script/Game/Creatures/NPCs/DefaultState.h"
#include "Script/Game/Creatures/NPCs/SpecialStates.h"
#include "Script/Scene.h"

namespace Script::Game::Creatures::NPCs::lizard {

namespace {
constexpr double GONE_DISTANCE = 568;
constexpr int MOST_STOPS = 5;

class SpecialState : public DefaultState {
public:
    void reset(NPC& npc) override {
        counter = 0;
        lastStop = npc.getX();
    }
    void spriteEvent(NPC& npc, const platform::SpriteEvent& event) override {
        Creature* player = npc.world.player();
        if (!player) return;
        if (npc.isState("run")) {
            if (event.phase == "began") {
                if (npc.getX() < player->getX()) npc.headingRight();
                else npc.headingLeft();
            } else {
                const double threshold = static_cast<double>(platform::rng().random(150, 300));
                if (std::abs(npc.getX() - lastStop) > threshold && counter < MOST_STOPS) {
                    npc.setState("idle");
                    lastStop = npc.getX();
                    counter += static_cast<int>(platform::rng().random(1, 5));
                }
            }
        }
        if (counter > 0 && std::abs(npc.getX() - player->getX()) > GONE_DISTANCE && !npc.willRemoved()) {
            npc.willRemoved(true);
            scene.dispatchEvent("somethingRemoved");
        }
    }
    int counter = 0;
    double lastStop = 0;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState() { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::NPCs::lizard
