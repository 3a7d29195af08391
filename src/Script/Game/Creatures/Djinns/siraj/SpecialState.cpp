// siraj spins a ring of fire twice around itself; each of its two hits may burn.
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Djinn.h"
#include "Script/Game/Creatures/Djinns/SpecialStates.h"

namespace Script::Game::Creatures::Djinns::siraj {

namespace {
// Drops the sprite into place during "attack", fires a burst at the beginning and at every repeat
// of "attack-loop", then passes through "after-attack" to end().
class SpecialState final : public DefaultState {
public:
    using DefaultState::DefaultState;

    void reset() override {
        ownModifierFromSkill("siraj-burn-power", 1);
        // Read from the skill whenever reset() runs, so the burn follows the skill's present
        // numbers.
        djinn.stats->setOther("possBuffs", {{"burned", {skillNumber(2, 60), {{"decreasePercentage", 0.061}}}}});
    }

    void spriteEvent(const platform::SpriteEvent& e) override {
        if (e.sequence == "attack" && e.frame == 2 && e.phase == "next" && djinn.sprite) {
            const double place = djinn.sheet->offsetY("attack");
            // The sprite jumps to 40 above its place and sinks back in 600 ms: with an offset of
            // -30 it goes from -70 to -30.
            djinn.sprite->y = place - 40;
            tween(djinn.sprite, to({{"y", place}}, 600));
        } else if (e.sequence == "attack-loop" && (e.phase == "began" || e.phase == "loop")) {
            effectOn("siraj-fire", "fire-spin", 0, -60);
            effectInField("siraj-fire", "ring-of-fire", djinn.getX() + 10, djinn.getY() - 11, "sorted", 0.67, 0.563);
            // A loop played twice gives one "began" and one "loop" event, hence two bursts.
            // reset() leaves the counter alone, so it is a running total.
            ++bursts;
        } else if (e.sequence == "attack-loop" && e.phase == "ended") {
            djinn.setState("after-attack");
        } else if (e.sequence == "after-attack" && e.phase == "ended") {
            end();
        }
    }

    nlohmann::json probe() const override {
        auto j = DefaultState::probe();
        j["bursts"] = bursts;
        return j;
    }

    int bursts = 0;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(Djinn& djinn) { return std::make_unique<SpecialState>(djinn); }

} // namespace Script::Game::Creatures::Djinns::siraj
