// Jameel, the hero's companion: a fist fighter with a charged punch, a burst,
// a barrage of repeated blows, an uppercut, a buff that pumps up the party,
// and three moves in which his djinn shows beside him; while the djinn shows
// he takes hits without staggering.
#include "Script/Game/Creatures/Allies/SpecialStates.h"

#include "platform/Transitions.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Fields/World.h"

namespace Script::Game::Creatures::Allies::jameel {

namespace {
constexpr double BUMPBACK = 10;

class SpecialState : public DefaultState {
public:
    void skill(Ally& ally, const std::string& name) override {
        object = &ally;
        if (name == "punch" || name == "brust") {
            ally.setState("charge");
            ally.setStateAfterFinish("charge", name);
            showSkillOut(ally, 0.25);
        } else if (name == "barrage") {
            loop = 3;
            ally.setState("barrage");
            showSkillOut(ally, 0.25);
        } else if (ends(name)) {
            // These end through their own sprite events.
            ally.setState(name);
            showSkillOut(ally, 0.5);
        } else {
            DefaultState::skill(ally, name);
        }
    }

    void spriteEvent(Ally& ally, const platform::SpriteEvent& e) override {
        const bool began = e.phase == "began", ended = e.phase == "ended";
        const int f = e.frame;
        auto finish = [&] {
            ally.waitToAttack();
            ally.setState("idle");
        };
        if (ally.isState("djinn-buff") || ally.isState("djinn-punch") || ally.isState("djinn-area")) {
            // The djinn shows from the move's first frame: no staggering until it goes.
            if (began) ally.stats->unaffected = true;
            if (ended) {
                const bool buff = ally.isState("djinn-buff");
                ally.stats->unaffected = false;
                finish();
                if (buff) ally.setStatus("buffed");
            }
        } else if (ally.isState("attack-4")) {
            if (f == 3) speed(ally, 3);
            if (f == 13) {
                speed(ally, 1);
                recoil(ally);
            }
        } else if (ally.isState("charge")) {
            if (began) loop = 3;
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
                    ally.setState("barrage");
                } else {
                    ally.setState("barrageend");
                }
            }
        } else if (ally.isState("barrageend")) {
            if (f == 22) recoil(ally);
            if (ended) finish();
        } else if (ally.isState("buff")) {
            if (f == 12 && !ended) pump(ally);
            if (ended) finish();
        } else if ((ally.isState("brust") || ally.isState("uppercut")) && ended) {
            finish();
        }
        DefaultState::spriteEvent(ally, e);
    }

    void slashEffect(Ally& ally, const std::string& sequence, int frame, const SlashRecord& r) override {
        Component::EffectConfig c;
        c.x = r.x.value_or(0);
        c.y = r.y.value_or(0);
        c.sequence = sequence;
        c.frame = frame;
        ally.displayEffect("slash/jameel/punch", c);
    }

    void pause() override {
        for (auto* t : {&bump, &back})
            if (*t) platform::transitions().pause(*t);
    }
    void resume() override {
        for (auto* t : {&bump, &back})
            if (*t) platform::transitions().resume(*t);
    }
    void remove() override {
        for (auto* t : {&bump, &back}) {
            if (*t) platform::transitions().cancel(*t);
            t->reset();
        }
        loop = 0;
        object = nullptr;
        DefaultState::remove();
    }

private:
    static bool ends(const std::string& name) {
        return name == "buff" || name == "uppercut" || name == "djinn-punch" || name == "djinn-area" || name == "djinn-buff";
    }
    static void speed(Ally& ally, double scale) {
        if (!ally.sprite) return;
        ally.sprite->pause();
        ally.sprite->timeScale = scale;
        ally.sprite->play();
    }
    // A jolt back and half way forward again: 5 units back from where he stood.
    void recoil(Ally& ally) {
        const double d = ally.isHeadingLeft ? BUMPBACK : -BUMPBACK, x = ally.group->x;
        platform::TransitionParams first;
        first.to = {{"x", x - d}};
        first.time = 25;
        bump = platform::transitions().to(ally.group, first);
        platform::TransitionParams second;
        second.to = {{"x", x - d / 2}};
        second.time = 25;
        second.delay = 25;
        second.onComplete = [this](platform::DisplayObject*) {
            bump.reset();
            back.reset();
        };
        back = platform::transitions().to(ally.group, second);
    }
    // The hero, when alive, and every living ally but the mirage copies.
    static void pump(Ally& ally) {
        if (auto* p = ally.world.player(); p && !p->isDead()) p->setStatus("pumped");
        for (auto* a : ally.world.battle().allies())
            if (a && !a->isDead() && a->name != "mirage") a->setStatus("pumped");
    }
    int loop = 0;
    Ally* object = nullptr;
    platform::TransitionHandle bump, back;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState() { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::Allies::jameel
