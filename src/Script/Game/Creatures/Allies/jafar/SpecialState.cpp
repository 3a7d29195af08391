// Jafar, an archer: his bow skills draw the bow first and put it away after,
// his shower looses six volleys, and his idle pose pauses a moment at its end.
#include "Script/Game/Creatures/Allies/SpecialStates.h"

#include "Script/Game/Creatures/Allies/SpriteHold.h"
#include "platform/Random.h"

namespace Script::Game::Creatures::Allies::jafar {

namespace {
bool isBowSkill(const std::string& name) {
    return name == "headshot" || name == "piercing" || name == "spread" || name == "shower";
}

class SpecialState : public DefaultState {
public:
    // A bow skill runs as a chain of states: "bow", the skill itself, then "bow-end" and "idle".
    // Only the first link is set here; spriteEvent carries the chain on from the skill's end.
    void skill(Ally& ally, const std::string& name) override {
        if (!isBowSkill(name)) {
            DefaultState::skill(ally, name);
            return;
        }
        ally.setState("bow");
        ally.setStateAfterFinish("bow", name);
        showSkillOut(ally, 0.5);
    }

    void spriteEvent(Ally& ally, const platform::SpriteEvent& e) override {
        const int f = e.frame;
        const bool ended = e.phase == "ended";
        if (ally.isState("idle") && !ended && f == lastFrame(ally)) {
            // A new wait is drawn each time the last idle frame shows, between 100 and 500 ms, so
            // the pose does not repeat in a fixed rhythm.
            const double ms = static_cast<double>(platform::rng().random(100, 500));
            idleHold.start(ally.sprite, ms);
        } else if (ally.isState("slide")) {
            if (e.phase == "began") loop = 5;
            // With 5 in the counter, frame 6 goes back to 4 five times, so frames 4 to 6 run six
            // times.
            if (f == 6 && !ended && loop > 0 && ally.sprite) {
                ally.sprite->setFrame(4);
                ally.sprite->play();
                --loop;
            }
        } else if (ended && (ally.isState("headshot") || ally.isState("piercing") || ally.isState("spread"))) {
            // The branches are one else-if chain, so the event that sets "bow-end" cannot also
            // count as the end of "bow-end".
            ally.setState("bow-end");
        } else if (ended && ally.isState("shower")) {
            // Five replays follow the first volley, which makes six.
            loop = 5;
            ally.setState("shower-arrow");
        } else if (ended && ally.isState("shower-arrow")) {
            if (loop > 0) {
                --loop;
                replay(ally, "shower-arrow");
            } else {
                ally.setState("shower-end");
                ally.setStateAfterFinish("shower-end", "bow-end");
            }
        } else if (ended && ally.isState("bow-end")) {
            // All four bow skills come through here, so the wait for the next attack starts once
            // the bow is away.
            ally.waitToAttack();
            ally.setState("idle");
        }
        // Runs last, when a branch above may already have changed the ally's state; the event
        // still tells of the old sequence.
        DefaultState::spriteEvent(ally, e);
    }

    void pause() override {
        idleHold.pause();
        DefaultState::pause();
    }
    void resume() override {
        idleHold.resume();
        DefaultState::resume();
    }
    void remove() override {
        idleHold.cancel();
        loop = 0;
        DefaultState::remove();
    }

    void probe(nlohmann::json& j) const override {
        j["loop"] = loop;
        j["holding"] = idleHold.isHolding();
    }

    // Shared by the slide and the shower; each fills it anew before counting down.
    int loop = 0;
    SpriteHold idleHold; // "idle-hold"
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState() { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::Allies::jafar
