// usta pulls the enemies found when it appears towards itself, then explodes.
#include <cmath>

#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Djinn.h"
#include "Script/Game/Creatures/Djinns/SpecialStates.h"

namespace Script::Game::Creatures::Djinns::usta {

namespace {
// Picks its targets when "attack" begins, pulls them from frame 16 on and all through "suck", then
// goes by way of "hold" to "boom". It turns invisible and ends when "boom" does.
class SpecialState final : public DefaultState {
public:
    using DefaultState::DefaultState;

    void reset() override {
        targets_.clear();
        djinn.group->alpha = 1; // it ends each summon invisible
        ownModifierFromSkill("usta-explosion-power", 1);
        pulls = 0;
    }

    void spriteEvent(const platform::SpriteEvent& e) override {
        if (e.sequence == "attack") {
            // Chosen once, so an enemy that comes near later is not pulled.
            if (e.phase == "began") targets_ = idsOf(enemiesAround(djinn.getX(), djinn.getY(), skillNumber(2, 180)));
            // The pull is tied to sprite events, not to time: each event past frame 15 gives one
            // more impulse.
            if (e.frame > 15) suckTargets();
        } else if (e.sequence == "suck") {
            if (e.phase == "ended") djinn.setState("hold");
            else suckTargets();
        } else if (e.sequence == "hold" && e.phase == "ended") {
            djinn.setState("boom");
        } else if (e.sequence == "boom" && e.phase == "ended") {
            djinn.group->alpha = 0;
            end();
        }
    }

    nlohmann::json probe() const override {
        auto j = DefaultState::probe();
        j["targets"] = targets_.size();
        j["pulls"] = pulls;
        return j;
    }

    int pulls = 0;

private:
    void suckTargets() {
        const double force = djinn.stats->otherNumber("suckForce", 20) * 6;
        for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
            Creature* t = byId(*it);
            if (!t || !t->group->isVisible) continue;
            const double dx = djinn.getX() - t->getX(), dy = djinn.getY() - t->getY(), d = std::hypot(dx, dy);
            // A target exactly on the djinn has no direction, and dividing by d would give no
            // usable number.
            if (d <= 0) continue;
            // The force does not depend on the distance. With suckForce 20 it is 120, so a target
            // 30 and 40 away (d is 50) gets 72 and 96.
            t->applyImpulse(dx / d * force, dy / d * force, 50, "ustaSuck");
        }
        // Counts rounds of pulling, not enemies pulled; a round without targets counts too.
        ++pulls;
    }

    std::vector<int> targets_;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(Djinn& djinn) { return std::make_unique<SpecialState>(djinn); }

} // namespace Script::Game::Creatures::Djinns::usta
