// Dunia, a caster: her spells hold their casting pose for a moment under an
// absorbing glow, and her standby pose sways a few more times.
#include "Script/Game/Creatures/Allies/SpecialStates.h"

#include "Script/Game/Creatures/Allies/SpriteHold.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"

namespace Script::Game::Creatures::Allies::dunia {

namespace {
constexpr const char* CAST_EFFECT = "absorb-cast";

// A casting state, the frame its sprite stops on and for how long: "magic-cast" stands on frame 13
// for 1.5 seconds.
struct Cast {
    const char* state;
    int holdFrame;
    double holdMs;
};
constexpr Cast CASTS[] = {{"magic-support", 7, 1000}, {"magic-cast", 13, 1500}, {"magic-attack", 11, 1000}};

class SpecialState : public DefaultState {
public:
    void initialize(Ally& ally) override {
        DefaultState::initialize(ally);
        owner = &ally;
    }

    void skill(Ally& ally, const std::string& name) override {
        // The wait for the next attack is started by the callback handed to play, not here.
        ally.play(name, "idle", [&ally] { ally.waitToAttack(); });
        showSkillOut(ally, 0.5);
    }

    void spriteEvent(Ally& ally, const platform::SpriteEvent& e) override {
        const int f = e.frame;
        const bool shown = e.phase != "ended"; // the first report of a frame
        // A blow that interrupts the cast takes the glow away at once, without its closing
        // sequence.
        if (ally.isState("hit") && castEffect) removeCastEffect();
        for (const auto& c : CASTS) {
            if (!ally.isState(c.state)) continue;
            // The last frame may come as the sequence's end only.
            if (f == lastFrame(ally)) displayCastEffect(ally, "end");
            if (!shown) continue;
            if (f == 1) displayCastEffect(ally, "start");
            if (f == c.holdFrame) holdTimer.start(ally.sprite, c.holdMs);
        }
        if (ally.isState("standby") && shown) {
            if (f == 1) loop = 3;
            // Frame 1 fills the counter and frame 10 jumps back to 7 while it lasts, so frames 7
            // to 10 run four times in all. The jump lands behind frame 1 and so does not refill
            // the counter.
            if (f == 10 && loop > 0 && ally.sprite) {
                --loop;
                ally.sprite->setFrame(7);
                ally.sprite->play();
            }
        }
        DefaultState::spriteEvent(ally, e);
    }

    // "start" shows a fresh glow that goes on repeating; "end" lets the shown one close.
    void displayCastEffect(Ally& ally, const std::string& stage) {
        // A parked effect belongs to its pool again, so the handle is dropped before anything is
        // asked of it.
        if (castEffect && castEffect->isParked()) castEffect.reset(); // already given back
        if (stage == "end") {
            if (castEffect && castEffect->sprite && castEffect->sprite->sequence() != "end") castEffect->setState("end");
            return;
        }
        // One glow at a time: a cast begun while the last glow still shows replaces it.
        if (castEffect) removeCastEffect();
        Component::EffectConfig c;
        c.y = ally.sprite ? ally.sprite->y : 0;
        c.sequence = "start";
        c.blendMode = platform::BlendMode::Screen;
        c.listener = [this](const platform::SpriteEvent& e) { castSpriteEvent(e); };
        castEffect = ally.displayEffect(CAST_EFFECT, c);
    }

    // Moves the glow through its sequences: "start" leads to "loop", which runs until
    // displayCastEffect asks for "end", and the end of that removes it.
    void castSpriteEvent(const platform::SpriteEvent& e) {
        if (e.phase != "ended" || !castEffect || castEffect->isParked()) return;
        if (e.sequence == "start") castEffect->setState("loop");
        else if (e.sequence == "end") removeCastEffect();
    }

    void pause() override {
        holdTimer.pause();
        DefaultState::pause();
    }
    void resume() override {
        holdTimer.resume();
        DefaultState::resume();
    }
    void remove() override {
        // Cancelled first, so that no late play reaches the sprite after the ally is gone.
        holdTimer.cancel();
        loop = 0;
        castEffect.reset();
        owner = nullptr;
        DefaultState::remove();
    }

    void probe(nlohmann::json& j) const override {
        const bool shown = castEffect && !castEffect->isParked() && castEffect->sprite;
        j["cast"] = shown ? nlohmann::json{{"sequence", castEffect->sprite->sequence()}} : nlohmann::json(nullptr);
        j["holding"] = holdTimer.isHolding();
        j["loop"] = loop;
    }

    SpriteHold holdTimer; // the pending play-on of a held sprite
    int loop = 0;
    std::shared_ptr<Component::DisplayEffect> castEffect;
    // Set by initialize and cleared by remove. The glow's listener gets no ally, so
    // removeCastEffect reaches her through this.
    Ally* owner = nullptr;

private:
    void removeCastEffect() {
        // The member is emptied before the effect is removed, so an event arriving during the
        // removal finds no glow to act on. The local handle keeps the effect alive until the call
        // is over.
        auto e = std::move(castEffect);
        castEffect.reset();
        if (e && !e->isParked() && owner) owner->removeEffect(*e);
    }
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState() { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::Allies::dunia
