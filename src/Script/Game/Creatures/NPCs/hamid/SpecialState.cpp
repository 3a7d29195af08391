// Hamid's temper: an angry emoji that pops and throbs while he argues or
// rages, and the rock he kicks, which lands three times with a puff of dust.
#include <memory>

#include "platform/OwnedClock.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/NPCs/DefaultState.h"
#include "Script/Game/Creatures/NPCs/SpecialStates.h"

namespace Script::Game::Creatures::NPCs::hamid {

namespace {
using Component::DisplayEffect;
using Component::EffectConfig;

// Where the rock comes down along x: 60, then 80, then 100, where the rolling stops.
constexpr double FIRST_LANDING = 60, LAST_LANDING = 100, STEP = 20;
// A roll lasts as long as the two halves of a hop, 95 + 95 = 190, so the rock touches the ground
// as it reaches its next landing. Change one and the other must follow.
constexpr double ROLL_TIME = 190, HOP_TIME = 95, REST_TIME = 200;
constexpr double GROUND = -3;

class SpecialState : public HamidState {
public:
    void spriteEvent(NPC& npc, const platform::SpriteEvent& event) override {
        // Kept for bounce and the rest timer, which run later from the clock and are handed no
        // NPC.
        npc_ = &npc;
        const std::string seq = npc.getState();
        const bool began = event.phase == "began";
        if (seq == "pre-rebut2") {
            if (event.frame == 1 && !effect) showEmoji(npc, 1, -53, 1.8);
        } else if (seq == "rebuttal") {
            if (effect) pulse(event.frame);
        } else if (seq == "kick") {
            // The emoji pointer marks whether the temper is already showing; emoji and rock are
            // made together only when it is not.
            if (began && !effect) {
                showEmoji(npc, 14, -52, 1);
                makeRock(npc);
            } else if (effect) {
                pulse(event.frame);
            }
            if (event.frame == 5 && event.phase == "next") {
                dust(npc, 10, GROUND, 1, 1);
                // A kick begun with the emoji already up made no rock: it makes its own.
                if (!rock) makeRock(npc);
                kick();
            }
        } else if (seq == "angry") {
            if (began && !effect) showEmoji(npc, 6, -65, 1.8);
            else if (effect) pulse(event.frame);
        } else if ((seq == "idle" || seq == "pre-angry" || seq == "walk") && effect) {
            // The pointer is emptied before the effect is removed, so an event raised by the
            // removal would not remove it again.
            auto e = std::move(effect);
            effect.reset();
            npc.removeEffect(*e);
        }
        // Both flags are brought in line after each event, whichever branch ran.
        hasEmoji = static_cast<bool>(effect);
        hasRock = static_cast<bool>(rock);
    }
    // The rock's flight runs to its end through a pause; it ends with Hamid.
    void remove() override {
        // The clock is stopped first, so that no tween or timer comes back to a rock or an NPC
        // already let go.
        clock.cancelAll();
        rock.reset();
        effect.reset();
        npc_ = nullptr;
        DefaultState::remove();
    }

private:
    void showEmoji(NPC& npc, double x, double y, double scale) {
        EffectConfig c;
        c.x = x;
        c.y = y;
        c.sequence = "angry";
        effect = npc.displayEffect("emoji", c);
        if (effect && effect->group) effect->group->xScale = effect->group->yScale = scale;
    }
    void pulse(int frame) {
        // Even frames swell to 1.2 and odd ones go back to 1, which also replaces the larger 1.8
        // the emoji may have popped up with.
        if (effect && effect->group) effect->group->xScale = effect->group->yScale = frame % 2 == 0 ? 1.2 : 1;
    }
    void makeRock(NPC& npc) {
        EffectConfig c;
        c.x = 10;
        c.y = GROUND;
        c.sequence = "rock";
        rock = npc.displayEffect("rock", c);
    }
    void dust(NPC& npc, double x, double y, double scale, double alpha) {
        EffectConfig c;
        c.x = x;
        c.y = y;
        c.xScale = c.yScale = scale;
        c.alpha = alpha;
        npc.displayEffect("kicked-effect", c);
        ++dusts;
    }
    // Turns and lifts the rock to top in the first half, then brings it back to the ground in the
    // second. The caller must have checked the rock and its group; the second half checks again,
    // as it starts later.
    void hop(double top) {
        auto g = rock->group;
        clock.tween(g, {{"y", top}, {"rotation", -45}}, HOP_TIME, 0, "outInCubic", [this](platform::DisplayObject*) {
            if (rock && rock->group) clock.tween(rock->group, {{"y", GROUND}, {"rotation", 45}}, HOP_TIME, 0, "outCubic");
        });
    }
    void kick() {
        if (!rock || !rock->group) return;
        // Two tweens share the rock: this one carries it along x, while hop works on y and
        // rotation.
        clock.tween(rock->group, {{"x", FIRST_LANDING}}, ROLL_TIME, 0, "linear", [this](platform::DisplayObject*) { bounce(); });
        hop(-13);
    }
    // Runs at each landing and starts the next roll until x reaches 100: from 60 it goes to 80,
    // from 80 to 100, and there it rests.
    void bounce() {
        if (!rock || !rock->group || !npc_) return;
        auto g = rock->group;
        landings.push_back(g->x);
        dust(*npc_, g->x - g->width() / 2, GROUND, 0.5, 0.8);
        if (g->x < LAST_LANDING) {
            clock.tween(g, {{"x", g->x + STEP}}, ROLL_TIME, 0, "linear", [this](platform::DisplayObject*) { bounce(); });
            // Hops get flatter with distance: about -8.3 from 60 and -6.25 from 80, after the
            // first one's -13.
            hop(-500 / g->x);
        } else {
            g->rotation = 0;
            clock.after(REST_TIME, [this](const platform::TimerEvent&) {
                if (!rock || !npc_) return;
                auto r = std::move(rock);
                rock.reset();
                // Cleared here as well, since this runs from a timer and the next sprite event may
                // be some way off.
                hasRock = false;
                npc_->removeEffect(*r);
            });
        }
    }
    platform::OwnedClock clock;
    std::shared_ptr<DisplayEffect> effect, rock;
    // Not owned: the NPC of the latest sprite event, null before the first one and after remove.
    NPC* npc_ = nullptr;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState() { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::NPCs::hamid
