// Raees: the flash of a blow he takes, and the glow of his summoning, which
// fades out as the summon goes on.
#include <map>
#include <memory>
#include <optional>

#include "platform/OwnedClock.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/NPCs/SpecialStates.h"

namespace Script::Game::Creatures::NPCs::raees {

namespace {
using Component::DisplayEffect;

// One effect serves both the blow and the summoning; the sequence name given in show() tells the
// pictures apart.
constexpr const char* EFFECT = "raees-effect";

class SpecialState : public DefaultState {
public:
    void spriteEvent(NPC& npc, const platform::SpriteEvent& event) override {
        // A "loop" or "ended" event can carry a frame number used below, and would run that step a
        // second time.
        if (event.phase != "next" && event.phase != "began") return;
        if (npc.isState("hitted")) {
            if (event.frame == 4) show(npc, "raees-hitted", 0, -2.5, 0.85);
            else if (event.frame == 6) setAlpha("raees-hitted", 0.5);
            else if (event.frame == 9) effects.erase("raees-hitted"); // it goes by its own delay
        } else if (npc.isState("summon")) {
            if (event.frame == 1) {
                show(npc, "raees-summon-bottom1", -3, 10, 1);
                show(npc, "raees-summon-bottom2", -3, 10, 0.5);
                show(npc, "raees-summon-top", 0, -40, 1);
            } else if (event.frame == 5) {
                // An empty second argument fades the effect where it stands. The top glow also
                // moves, from the y of -40 it was shown at to -45.
                fadeOut("raees-summon-bottom1", {});
                fadeOut("raees-summon-bottom2", {});
                fadeOut("raees-summon-top", -45);
            }
        }
    }
    void pause() override { clock.pause(); }
    void resume() override { clock.resume(); }
    void remove() override {
        // The fades' end callback uses this state, so the tweens stop before the maps are emptied.
        clock.cancelAll();
        fades.clear();
        effects.clear();
        DefaultState::remove();
    }

private:
    void show(NPC& npc, const std::string& sequence, double x, double y, double alpha) {
        Component::EffectConfig c;
        c.x = x;
        c.y = y;
        c.alpha = alpha;
        c.sequence = sequence;
        // Kept under the sequence name, so showing the same sequence again replaces the earlier
        // entry. Nothing is stored when no effect was made.
        if (auto e = npc.displayEffect(EFFECT, c)) effects[sequence] = e;
    }
    void setAlpha(const std::string& sequence, double alpha) {
        auto it = effects.find(sequence);
        if (it != effects.end() && it->second->group) it->second->group->alpha = alpha;
    }
    void fadeOut(const std::string& sequence, std::optional<double> y) {
        auto it = effects.find(sequence);
        // Frame 5 can come without a shown effect to match, and then there is nothing to fade.
        if (it == effects.end() || !it->second->group) return;
        platform::PropertyTargets to{{"alpha", 0}};
        if (y) to.set("y", *y);
        const bool top = sequence == "raees-summon-top";
        fades[sequence] = clock.tween(it->second->group, to, 300, 0, "linear", [this, top](platform::DisplayObject*) {
            // The three fades start in the same event and last 300 ms each, so the end of the top
            // one can drop the handles of all.
            if (top) fades.clear(); // the three end together
        });
    }
    platform::OwnedClock clock;
    // Keyed by sequence name, as is the map of fades below, so the two entries of one effect can
    // be matched.
    std::map<std::string, std::shared_ptr<DisplayEffect>> effects;
    std::map<std::string, platform::TransitionHandle> fades;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState() { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::NPCs::raees
