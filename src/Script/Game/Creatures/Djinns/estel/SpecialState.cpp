// estel calls lightning on a third of the enemies at every pass of its loop,
// bolts across the view, and ends with a thunderclap on all of them.
#include <cmath>

#include "platform/Random.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Djinn.h"
#include "Script/Game/Creatures/Djinns/SpecialStates.h"
#include "Script/Game/Field.h"
#include "Script/Game/Fields/HitChecker.h"
#include "Script/Scene.h"

namespace Script::Game::Creatures::Djinns::estel {

namespace {
constexpr double CREST_X = 48, CREST_Y = -76, FIRST_PAN = 1000, THUNDER_WAIT = 3000;

// Lists the targets when the loop begins, then runs two things side by side: loop passes that
// strike a third of the list, and a timer chain that brings the thunder. summonEnd only switches
// to "attack-end"; the end of that sequence stops the timers, clears the shared state and ends the
// summon.
class SpecialState final : public DefaultState {
public:
    using DefaultState::DefaultState;

    void reset() override {
        count_ = 0;
        enemy_.clear();
        crest_.reset();
        strikes = thunderStrikes = 0;
    }

    void spriteEvent(const platform::SpriteEvent& e) override {
        if (e.sequence == "attack" && e.frame == 11 && e.phase == "next") {
            effectOn("estel-spell", "spell-cast", CREST_X, CREST_Y, 0.5);
        } else if (e.sequence == "attack-loop" && e.phase == "began") {
            enemy_.clear();
            // Ids are kept rather than pointers, because enemies may vanish during the six seconds
            // before the summon closes; byId then yields null and the strike is skipped. Enemies
            // that arrive later are not on the list.
            for (Creature* c : djinn.world.battle().enemies())
                if (c && c->group->isVisible && !c->isDead() && !cannotBeAttacked(*c)) enemy_.push_back(c->id);
            crest_ = effectOn("estel-spell", "spell-loop", CREST_X, CREST_Y, 0.5);
            // Counted from the start of the loop, the thunder strikes at 5500 ms (2000 + 3500) and
            // summonEnd comes at 6000 ms, after the last effects at 5800 ms.
            after(2000, [this] {
                after(4000, [this] { summonEnd(); });
                thunderAttack();
            });
            lightningAttack();
        } else if (e.sequence == "attack-loop" && e.phase == "loop") {
            // lightningAttack raises count_ between the two calls, so the two bolts fall in
            // different quarters of the view.
            boltRandomize();
            lightningAttack();
            boltRandomize();
        } else if (e.sequence == "attack-end" && e.phase == "ended") {
            djinn.world.battle().chasePlayer();
            cancelOwned();
            crest_.reset();
            count_ = 0;
            enemy_.clear();
            end();
        }
    }

    nlohmann::json probe() const override {
        auto j = DefaultState::probe();
        j["passes"] = count_;
        j["strikes"] = strikes;
        j["thunderStrikes"] = thunderStrikes;
        return j;
    }

    int strikes = 0, thunderStrikes = 0;

private:
    // Tested while the list is built and not again: an enemy that conceals itself later stays a
    // target. One without a status component can be attacked.
    static bool cannotBeAttacked(Creature& c) {
        return c.status && (c.status->is("concealed") || c.status->is("dashed") || c.status->is("invulnerabled"));
    }

    double damageBase() const { return heroAttackWith(1); }

    // Both bounds are cut to whole numbers, so 9.5 to 14.25 draws from 9 to 14. The max keeps the
    // range from being reversed.
    static double between(double lo, double hi) {
        return static_cast<double>(platform::rng().random(static_cast<long>(lo), static_cast<long>(std::max(lo, hi))));
    }

    void lightningAttack() {
        ++count_;
        const double d = damageBase();
        for (size_t i = 1; i <= enemy_.size(); ++i) {
            // Positions count from 1 and passes rotate through them: pass 1 strikes enemies 1, 4
            // and 7, pass 2 strikes 2, 5 and 8, pass 3 strikes 3, 6 and 9. With a single enemy,
            // passes 2 and 3 strike nobody.
            if (static_cast<int>(i % 3) != count_ % 3) continue;
            Creature* c = byId(enemy_[i - 1]);
            if (!c) continue;
            strike(*c, between(0.1 * d, 0.15 * d), nullptr);
            ++strikes;
            raise(effectInField("estel-thunder", "lightning", c->getX(), c->getY(), "sorted", 1, 1, 2.5), 2);
        }
    }

    void boltRandomize() {
        const auto c = djinn.world.battle().cameraCentre();
        double x0 = c.x - 284, x1 = c.x, y0 = c.y - 180, y1 = c.y;
        // Picks a quarter of the view around the camera centre: 1 is upper left, 2 lower right, 3
        // upper right and 0 lower left. With count_ at 1 the value is 2, so the bolt falls lower
        // right.
        switch ((count_ + 1) % 4) {
        case 1: break;
        case 2: x0 = c.x, x1 = c.x + 284, y0 = c.y, y1 = c.y + 180; break;
        case 3: x0 = c.x, x1 = c.x + 284; break;
        default: y0 = c.y, y1 = c.y + 180; break;
        }
        effectInField("estel-thunder", "bolt", between(x0, x1), between(y0, y1), "sorted", 1, 1, 1.0);
    }

    void thunderAttack() {
        // The centre is taken once and captured by value, so the crest, the thunder and the spark
        // line up even if the camera moves in the meantime.
        const auto c = djinn.world.battle().cameraCentre();
        const double px = c.x, py = c.y - 160;
        after(FIRST_PAN, [this, px, py] { effectInField("estel-thunder", "crest-start", px, py, "top"); });
        after(FIRST_PAN + 250, [this, px, py] { effectInField("estel-thunder", "crest-loop", px, py, "top"); });
        after(THUNDER_WAIT, [this] { djinn.world.battle().flash("white", 200); });
        after(THUNDER_WAIT + 200, [this] { djinn.world.battle().flash("white", 300); });
        after(THUNDER_WAIT + 500, [this, c] {
            auto thunder = raise(effectInField("estel-thunder", "thunder", c.x + 30, c.y + 30, "upper"), 0.5);
            // The gust hangs 30 below the thunder's position after its lift, or 30 below the
            // unlifted point if there is no thunder effect.
            effectInField("estel-thunder", "gust", c.x + 30, (thunder ? thunder->group->y : c.y + 30) + 30, "top");
            effectInField("estel-thunder", "shockwave", c.x + 30, c.y - 20, "center");
            const double d = damageBase();
            HitConfig critical;
            critical.isCritical = true;
            // Even enemies the lightning brought to 0 HP: they die when the summon ends.
            for (int id : enemy_)
                if (Creature* e = byId(id)) {
                    strike(*e, between(d, 1.2 * d), &critical);
                    ++thunderStrikes;
                }
            djinn.world.battle().shake(500);
        });
        after(THUNDER_WAIT + 800, [this, px, py, c] {
            effectInField("estel-thunder", "crest-end", px, py, "top");
            effectInField("estel-thunder", "spark", px, c.y - 50, "sorted", 1, 1, 1.0);
        });
    }

    // A plain hit, then the hit checker's after-hit, so a kill counts for the hero.
    void strike(Creature& enemy, double damage, const HitConfig* config) {
        const bool died = enemy.getHit(damage, nullptr, config);
        // The hit itself does not depend on this: without a hero, field or hit checker the damage
        // still lands and just the follow-up is left out.
        if (Creature* hero = player(); hero && scene.Field && scene.Field->HitChecker)
            scene.Field->HitChecker->afterHit(*hero, enemy, died);
    }

    // An effect lifted by a share of its own height.
    static std::shared_ptr<Component::DisplayEffect> raise(std::shared_ptr<Component::DisplayEffect> e, double share) {
        // A height of 100 at scale 1.5 and a share of 0.5 lift the effect by 75. The absolute
        // value keeps an effect flipped upside down moving upwards too. Null passes through, so
        // callers can hand over an effect unchecked.
        if (e && e->sprite) e->group->y -= share * e->sprite->height() * std::abs(e->group->yScale);
        return e;
    }

    void summonEnd() {
        if (crest_) tween(crest_->group, to({{"alpha", 0}}, 300));
        djinn.setState("attack-end");
    }

    std::shared_ptr<Component::DisplayEffect> crest_;
    std::vector<int> enemy_;
    int count_ = 0;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(Djinn& djinn) { return std::make_unique<SpecialState>(djinn); }

} // namespace Script::Game::Creatures::Djinns::estel
