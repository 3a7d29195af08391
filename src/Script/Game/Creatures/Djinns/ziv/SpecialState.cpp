// ziv raises a globe of souls that rains shots, three at a time, on the
// enemies around it, and scatters soul orbs that cannot be collected.
#include <algorithm>
#include <cmath>

#include "platform/JsonReader.h"
#include "platform/Random.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Component/Projectile.h"
#include "Script/Game/Creatures/Djinn.h"
#include "Script/Game/Creatures/Djinns/SpecialStates.h"
#include "Script/Scene.h"

namespace Script::Game::Creatures::Djinns::ziv {

namespace {
using Component::DisplayEffect;
using Component::EffectConfig;

constexpr double RASENGAN_BLOW_TIME = 200, FADE_TIME = 100, RIPPLE_TIME = 200;
constexpr long RADIUS_SOUL_DISPATCH = 200;
constexpr int MAX_SOUL_DISPATCH = 10;
constexpr const char* EFFECT = "ziv-rasengan";

// The attack shows a "start" effect, whose frames bring up the globe. The globe then steps through
// its own sequences: rasengan-start, a loop that fires the volleys, and rasengan-end, which leads
// to blow. Only when the burst has finished shrinking does end() close the special state.
class SpecialState final : public DefaultState {
public:
    using DefaultState::DefaultState;

    void reset() override {
        ownModifierFromSkill("ziv-soul-power", 1);
        started_ = acted_ = aiming_ = false;
        globe_.reset();
        targets_.clear();
        volleys = shots = 0;
    }

    void spriteEvent(const platform::SpriteEvent& e) override {
        if (e.sequence != "attack" || e.phase != "began") return;
        show("start", 13, -124);
        djinn.world.playSound("ziv-globe");
        // Half of skill number 2, rounded down and capped at ten: 18 gives 9 orbs, 25 gives 12 and
        // so 10.
        const int orbs = std::min(static_cast<int>(std::floor(skillNumber(2, 18) * 0.5)), MAX_SOUL_DISPATCH);
        // x and y are drawn separately, so the orbs fall in a square around the djinn and one in a
        // corner lies farther away than 200.
        for (int i = 0; i < orbs; ++i)
            scene.dispatchEvent(
                "addOrb", {{"config",
                            {{"summonZiv", true},
                             {"x", djinn.getX() + platform::rng().random(-RADIUS_SOUL_DISPATCH, RADIUS_SOUL_DISPATCH)},
                             {"y", djinn.getY() + platform::rng().random(-RADIUS_SOUL_DISPATCH, RADIUS_SOUL_DISPATCH)}}}});
        orbsScattered = orbs;
    }

    nlohmann::json probe() const override {
        auto j = DefaultState::probe();
        j["volleys"] = volleys;
        j["shots"] = shots;
        j["orbs"] = orbsScattered;
        j["targets"] = targets_.size();
        return j;
    }

    int volleys = 0, shots = 0, orbsScattered = 0;

private:
    std::shared_ptr<DisplayEffect> show(const std::string& sequence, double x, double y, double rotation = 0) {
        EffectConfig c;
        c.x = x;
        c.y = y;
        c.xScale = c.yScale = 0.5;
        c.rotation = rotation;
        c.sequence = sequence;
        // The start effect and the globe share this listener; globeEvent tells them apart by
        // sequence name alone.
        c.listener = [this](const platform::SpriteEvent& ev) { globeEvent(ev); };
        return djinn.displayEffect(EFFECT, c);
    }

    void globeEvent(const platform::SpriteEvent& e) {
        if (e.sequence == "start") {
            // The start effect keeps sending frames after the fifth, so started_ holds it to one
            // globe. blow clears the flag when the globe is gone.
            if (e.frame >= 5 && !started_) {
                started_ = true;
                globe_ = show("rasengan-start", 6, -140);
            }
        } else if (e.sequence == "rasengan-start") {
            if (e.phase == "ended" && globe_) globe_->setState("rasengan-loop");
        } else if (e.sequence == "rasengan-loop") {
            loopEvent(e);
        } else if (e.sequence == "rasengan-end" && e.phase == "ended") {
            blow();
        }
    }

    // Fires one volley per pass of the loop. The "began" event only aims; the next event fires and
    // sets acted_, which mutes the rest of the pass. The "loop" event clears acted_ and returns,
    // so the event after it fires again.
    void loopEvent(const platform::SpriteEvent& e) {
        if (e.phase == "began" && !aiming_) {
            targets_ = enemiesAround(djinn.getX(), djinn.getY(), djinn.stats->otherNumber("attackRadius", 500));
            soulDispatched_ = static_cast<int>(skillNumber(2, 18));
            // Must follow the two lines above, since a lesson replaces both the targets and the
            // shot count they set.
            lessonTargets();
            lastTargeted_ = 0;
            acted_ = false;
            aiming_ = true;
            return;
        }
        if (e.phase == "loop" && acted_) {
            acted_ = false;
            return;
        }
        if (!aiming_ || acted_) return;
        // The count is tested between volleys, not between shots, so it is used up in threes: 18
        // gives 6 volleys, while 20 gives 7 and ends at -1. With no target around, the globe goes
        // straight to its end.
        if (soulDispatched_ > 0 && !targets_.empty()) {
            for (int i = 0; i < 3; ++i) {
                --soulDispatched_;
                shootAt(targets_[lastTargeted_]);
                // Shots go round the list and carry on across volleys: with two targets the first
                // volley strikes 0, 1, 0 and the second 1, 0, 1.
                lastTargeted_ = (lastTargeted_ + 1) % targets_.size();
            }
            ++volleys;
            djinn.world.playSound("ziv-meteor");
        } else {
            // With aiming_ off, further events of the loop do nothing unless a new "began" aims
            // again.
            aiming_ = false;
            targets_.clear();
            soulDispatched_ = 0;
            if (globe_) {
                globe_->group->x += 4.5;
                globe_->group->y -= 0.5;
                globe_->setState("rasengan-end");
            }
        }
        acted_ = true;
    }

    // The summon lesson names the creatures to strike, in turn, and the shot count.
    void lessonTargets() {
        // Without a record, or when none of its ids is the number of a known creature, the normal
        // aim stands and the record's soulAttack is not read either.
        auto record = djinn.world.hud().tutorialValue("ontutorial-summon-target");
        if (!record || !record->is_object()) return;
        platform::JsonReader in(*record, "summon lesson targets");
        std::vector<Creature*> listed;
        if (record->contains("targets") && (*record)["targets"].is_array())
            for (const auto& id : (*record)["targets"])
                if (id.is_number_integer())
                    if (Creature* c = Creature::byId(id.get<int>())) listed.push_back(c);
        if (listed.empty()) return;
        targets_ = std::move(listed);
        soulDispatched_ = in["soulAttack"].integer(soulDispatched_, 0, 1000);
    }

    void shootAt(Creature* target) {
        // A target that died meanwhile is not shot at; the shot still counts.
        if (!target || target->isDead()) return;
        djinn.selectedTarget = target;
        // The height varies from shot to shot, 361 to 460 above the origin. The ripple below uses
        // the same point, so it opens where its shot starts.
        const platform::Point from{0, -360.0 - static_cast<double>(platform::rng().random(1L, 100L))};
        if (auto p = djinn.shoot("soul-attack", std::nullopt, nlohmann::json::object(), false)) {
            Component::ProjectileConfig c;
            c.throwPoint = from;
            c.mode = "pinpoint";
            c.pinpointTarget = target;
            c.isNotFlipped = true;
            p->show(djinn, c);
            // Counts projectiles really thrown, so it can stay below three per volley: a dead
            // target or a failed shoot adds nothing, though loopEvent has already spent the shot.
            ++shots;
        }
        EffectConfig r;
        r.x = from.x;
        r.y = from.y;
        r.xScale = r.yScale = 0.005;
        r.sequence = "ripple";
        if (auto ripple = djinn.displayEffect(EFFECT, r)) {
            // Held weakly so that the callback does not keep the ripple alive; if it is gone
            // before the 200 ms are over, there is nothing to remove.
            std::weak_ptr<DisplayEffect> weak = ripple;
            platform::TransitionParams grow;
            grow.to = {{"xScale", 0.5}, {"yScale", 0.5}};
            grow.time = RIPPLE_TIME;
            grow.onComplete = [this, weak](platform::DisplayObject*) {
                if (auto e = weak.lock()) djinn.removeEffect(*e);
            };
            tween(ripple->group, grow);
        }
    }

    void blow() {
        if (!globe_) return;
        platform::TransitionParams shrink;
        shrink.to = {{"xScale", 0.01}, {"yScale", 0.01}};
        shrink.time = RASENGAN_BLOW_TIME;
        shrink.easing = "inBack";
        // The globe is removed and started_ cleared before end(), so the state is ready for
        // another globe by the time the special state closes.
        shrink.onComplete = [this](platform::DisplayObject*) {
            if (globe_) djinn.removeEffect(*globe_);
            globe_.reset();
            started_ = false;
            end();
        };
        tween(globe_->group, shrink);
        platform::TransitionParams fade;
        fade.to = {{"alpha", 0}};
        // Starts at 100 ms and lasts 100, so the fade finishes together with the 200 ms shrink.
        fade.delay = RASENGAN_BLOW_TIME - FADE_TIME;
        fade.time = FADE_TIME;
        tween(globe_->group, fade);
        // Six tails whip out as the globe bursts.
        struct Tail {
            const char* sequence;
            double x, y, rotation;
        };
        static constexpr Tail tails[] = {{"tail-straight", -55.5, -166, -150.5}, {"tail-straight", -35.5, -91.5, 128},
                                         {"tail-straight", 39.5, -92.5, 51},     {"tail-curve", 83, -138, 0},
                                         {"tail-curve", 36, -196.5, -68.5},      {"tail-curve", -53.5, -100, 141}};
        // The tails are not made through show and have no listener, so their events do not reach
        // globeEvent.
        for (auto& t : tails) {
            EffectConfig c;
            c.x = t.x;
            c.y = t.y;
            c.xScale = c.yScale = 0.5;
            c.rotation = t.rotation;
            c.sequence = t.sequence;
            djinn.displayEffect(EFFECT, c);
        }
    }

    std::shared_ptr<DisplayEffect> globe_;
    std::vector<Creature*> targets_;
    // Index of the target for the next shot, not of the last one struck. It is kept below
    // targets_.size() by the modulo.
    size_t lastTargeted_ = 0;
    int soulDispatched_ = 0;
    // acted_ means the current pass of the loop has had its volley; aiming_ lasts from the loop's
    // "began" until the shots are spent.
    bool started_ = false, acted_ = false, aiming_ = false;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(Djinn& djinn) { return std::make_unique<SpecialState>(djinn); }

} // namespace Script::Game::Creatures::Djinns::ziv
