// Jameel, the hero's companion: a fist fighter with a charged punch, a burst,
// a barrage of repeated blows, an uppercut, a buff that pumps up the party,
// and three moves in which his djinn shows beside him; while the djinn shows
// he takes hits without staggering.
#include "Script/Game/Creatures/Allies/SpecialStates.h"

#include "platform/OwnedClock.h"
#include "Script/Game/Creatures/Allies/jameel/DjinnCompanion.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Fields/World.h"

namespace Script::Game::Creatures::Allies::jameel {

namespace {
constexpr double BUMPBACK = 10;
constexpr const char* PUNCH_EFFECT = "slash/jameel/punch";

// A skill sets a first state, and spriteEvent carries the move on from there, frame by frame,
// until it hands him back to "idle". The djinn moves also run on the companion's own sequence,
// whose end and not jameel's lifts the protection from staggering.
class SpecialState : public DefaultState {
public:
    void initialize(Ally& ally) override {
        DefaultState::initialize(ally);
        // One punch effect parked in its pool before the first blow needs it.
        Component::DisplayEffect::get(PUNCH_EFFECT)->dispose();
        loop = 0;
        companion = std::make_unique<DjinnCompanion>(ally.world);
        // The callback holds this object, which owns the companion and so outlives it. It does
        // nothing once remove has cleared the ally.
        companion->onDjinnEnd = [this] {
            if (object) object->stats->unaffected = false;
        };
    }

    void skill(Ally& ally, const std::string& name) override {
        object = &ally;
        // Done at each skill, which also brings the djinn back above whatever was added to the
        // animated group since.
        if (companion && ally.animated) companion->attachTo(*ally.animated);
        if (name == "punch" || name == "brust") {
            ally.setState("charge");
            ally.setStateAfterFinish("charge", name);
            showSkillOut(ally, 0.25);
        } else if (name == "barrage") {
            // Filled here and not on the sequence's "began", where each replay would fill it again
            // and the barrage would not end. Three replays after the first run make four.
            loop = 3;
            ally.setState("barrage");
            showSkillOut(ally, 0.25);
        } else if (endsOnItsOwn(name)) {
            ally.setState(name);
            showSkillOut(ally, 0.5);
        } else {
            DefaultState::skill(ally, name);
        }
    }

    void spriteEvent(Ally& ally, const platform::SpriteEvent& e) override {
        // The tutorial rooms teach the plain punch: no djinn, no barrage there.
        if ((e.sequence.find("djinn") != std::string::npos || e.sequence.find("barrage") != std::string::npos) &&
            ally.world.battle().isTutorialSection()) {
            // The event is dropped here, before the default handling sees it.
            ally.setState("punch"); // its own "began" runs the rest of the handling
            return;
        }
        const bool began = e.phase == "began", ended = e.phase == "ended";
        const int f = e.frame;
        // The common end of his moves: the wait for the next attack starts and he stands idle.
        auto finish = [&] {
            ally.waitToAttack();
            ally.setState("idle");
        };
        if (const char* pose = djinnPose(ally)) {
            if (began) showDjinn(ally, pose);
            if (ended) {
                // Read before finish, which moves him to "idle" and would make the test fail.
                const bool buff = ally.isState("djinn-buff");
                finish();
                if (buff) ally.setStatus("buffed");
            }
        } else if (ally.isState("attack-4")) {
            // The blow runs at triple speed from frame 3 to 13. The scale stays on the sprite, so
            // frame 13 has to set it back to 1. The end of this attack is left to the default
            // handling.
            if (f == 3) speed(ally, 3);
            if (f == 13) {
                speed(ally, 1);
                recoil(ally);
            }
        } else if (ally.isState("charge")) {
            if (began) loop = 3;
            // The wind-up repeats frames 3 to 5: three jumps back, so four passes, before the
            // charge gives way to the move queued after it.
            if (f == 5 && loop > 0 && ally.sprite) {
                --loop;
                ally.sprite->setFrame(3);
                ally.sprite->play();
            }
        } else if (ally.isState("punch")) {
            if (f == 2) speed(ally, 3);
            if (f == 12) {
                speed(ally, 1);
                recoil(ally);
            }
            if (ended) finish();
        } else if (ally.isState("barrage")) {
            if (ended) {
                if (loop > 0) {
                    --loop;
                    replay(ally, "barrage");
                } else {
                    // The closing blow is a state of its own, and the wait for the next attack
                    // starts only when that one ends.
                    ally.setState("barrageend");
                }
            }
        } else if (ally.isState("barrageend")) {
            if (f == 22) recoil(ally);
            if (ended) finish();
        } else if (ally.isState("buff")) {
            // An "ended" report that carries frame 12 does not pump the party a second time.
            if (f == 12 && !ended) pump(ally);
            if (ended) finish();
        } else if ((ally.isState("brust") || ally.isState("uppercut")) && ended) {
            finish();
        }
        // Reached after every branch above, even when one has just set a new state.
        DefaultState::spriteEvent(ally, e);
    }

    void slashEffect(Ally& ally, const std::string& sequence, int frame, const SlashRecord& r) override {
        Component::EffectConfig c;
        // A record without a place puts the effect at 0, 0.
        c.x = r.x.value_or(0);
        c.y = r.y.value_or(0);
        c.sequence = sequence;
        c.frame = frame;
        ally.displayEffect(PUNCH_EFFECT, c);
    }

    void pause() override {
        clock.pause();
        if (companion) companion->pause();
        DefaultState::pause();
    }
    void resume() override {
        clock.resume();
        if (companion) companion->resume();
        DefaultState::resume();
    }
    void remove() override {
        // Comes before the companion is let go, because it also cancels the companion's fade and
        // sound.
        cancelTransition();
        loop = 0;
        // With the companion gone its end callback cannot come any more, so a djinn move cut short
        // has to be undone here.
        if (object) object->stats->unaffected = false;
        object = nullptr;
        companion.reset();
        DefaultState::remove();
    }

    void probe(nlohmann::json& j) const override {
        if (!companion) return;
        nlohmann::json buffs = nlohmann::json::array();
        for (auto& b : companion->buffs)
            buffs.push_back({{"visible", b->isVisible}, {"sequence", b->sequence()}, {"x", b->x}, {"y", b->y}});
        const auto& c = *companion;
        j["djinn"] = {{"showing", c.isShowing},
                      {"visible", c.group->isVisible && c.group->parent() != nullptr},
                      {"alpha", c.group->alpha},
                      {"pose", c.pose},
                      {"x", c.group->x},
                      {"y", c.group->y},
                      {"scale", c.djinn->xScale},
                      {"sequence", c.djinn->sequence()},
                      {"playing", c.djinn->isPlaying()},
                      {"fx", {{"visible", c.fx->isVisible}, {"sequence", c.fx->sequence()}, {"x", c.fx->x}, {"y", c.fx->y}}},
                      {"buffs", buffs}};
    }

    // Two clocks are involved: this one moves the recoil, the companion's runs its fade and the
    // delayed blessing sound.
    void cancelTransition() {
        clock.cancelAll();
        if (companion) companion->cancelTransition();
    }

    // Replays left for the charge or the barrage, whichever is running.
    int loop = 0;
    // The ally of the last skill or djinn move, kept for the callback and for remove, neither of
    // which is given one. Null before the first skill and after remove.
    Ally* object = nullptr;
    std::unique_ptr<DjinnCompanion> companion;
    platform::OwnedClock clock; // the recoil's "bump" and "back"

private:
    // Moves set directly as one state, without a charge or a counter; spriteEvent finishes them
    // when their sequence ends.
    static bool endsOnItsOwn(const std::string& name) {
        return name == "buff" || name == "uppercut" || name == "djinn-punch" || name == "djinn-area" || name == "djinn-buff";
    }
    static const char* djinnPose(Ally& ally) {
        if (ally.isState("djinn-punch")) return "atk1";
        if (ally.isState("djinn-area")) return "atk2";
        if (ally.isState("djinn-buff")) return "buff";
        return nullptr;
    }
    // The djinn shows from the move's first frame: no staggering until its own sequence ends.
    void showDjinn(Ally& ally, const char* pose) {
        object = &ally;
        if (!companion) return;
        // For a djinn state entered without a call of skill, which otherwise does the attaching.
        if (ally.animated && !companion->group->parent()) companion->attachTo(*ally.animated);
        ally.stats->unaffected = true;
        companion->show(pose);
    }
    // A scale of 3 plays the frames three times as fast and 1 is the normal pace.
    static void speed(Ally& ally, double scale) {
        if (!ally.sprite) return;
        ally.sprite->pause();
        ally.sprite->timeScale = scale;
        ally.sprite->play();
    }
    // A jolt back and half way forward again: 5 units back from where he stood.
    void recoil(Ally& ally) {
        // The place is read once, before either tween moves him, so both targets are measured from
        // the same spot: 10 units off it, then 5.
        const double d = ally.isHeadingLeft ? BUMPBACK : -BUMPBACK, x = ally.group->x;
        bump = clock.tween(ally.group, {{"x", x - d}}, 25);
        // Starts after a delay of 25 ms, just as long as the first tween lasts, so the two follow
        // each other.
        back = clock.tween(ally.group, {{"x", x - d / 2}}, 25, 25, "linear", [this](platform::DisplayObject*) {
            clock.cancel(bump);
            back.reset();
        });
    }
    // The hero, when alive, and every living ally but the mirage copies.
    static void pump(Ally& ally) {
        if (auto* p = ally.world.player(); p && !p->isDead()) p->setStatus("pumped");
        for (auto* a : ally.world.battle().allies())
            if (a && !a->isDead() && a->name != "mirage") a->setStatus("pumped");
    }
    platform::TransitionHandle bump, back;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState() { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::Allies::jameel
