// hashiba raises a sandstorm that goes on after it has gone: once a second
// it blows sand, pushes, blinds and wears down the enemies, under a pulsing
// screen filter. The storm counts only time outside summon mode.
#include <cmath>

#include "platform/Random.h"
#include "platform/Renderer.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Scene.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Djinn.h"
#include "Script/Game/Creatures/Djinns/SpecialStates.h"
#include "Script/Game/Creatures/SandstormFilter.h"

namespace Script::Game::Creatures::Djinns::hashiba {

namespace {
long r(long a, long b) { return platform::rng().random(a, b); }

class SpecialState final : public DefaultState {
public:
    explicit SpecialState(Djinn& d) : DefaultState(d), filter_(makeSandstormFilter()) {}
    ~SpecialState() override {
        if (filter_) filter_->removeSelf();
    }

    void reset() override { isOnSandstorm_ = false; }
    bool hasContinuousEnterFrame() const override { return true; }
    bool hasForceStop() const override { return true; }
    void forceStop() override { stopStorm(); }

    void spriteEvent(const platform::SpriteEvent& e) override {
        if (e.sequence == "attack-loop" && !isOnSandstorm_) {
            showSandstorm();
            end();
        }
    }

    void continuousEnterFrame(double) override {
        if (!isOnSandstorm_ || !filterTrans_) return;
        Creature* hero = player();
        if (hero && hero->getState() == "die") {
            if (filter_->isVisible) {
                filter_->isVisible = false;
                DefaultState::pause(false);
            }
        } else if (!filter_->isVisible) {
            // The hero was revived: the storm blows on with the time it had left.
            filter_->isVisible = true;
            DefaultState::resume();
        }
    }

    // The end of the summon leaves the storm blowing.
    void pause(bool isDisposed) override {
        if (isDisposed) return;
        filter_->isVisible = false;
        DefaultState::pause(false);
    }

    void resume() override {
        if (djinn.world.sceneKind() != Fields::SceneKind::Battle) {
            // The hero left the battlefield: the storm is over.
            cancelOwned();
            isOnSandstorm_ = false;
            filter_->isVisible = false;
            filterTrans_.reset();
            return;
        }
        if (isOnSandstorm_ && filterTrans_) filter_->isVisible = true;
        DefaultState::resume();
    }

    nlohmann::json probe() const override {
        auto j = DefaultState::probe();
        j["isOnSandstorm"] = isOnSandstorm_;
        j["ticks"] = ticks;
        return j;
    }

    int ticks = 0;

private:
    void showSandstorm() {
        const double s = skillNumber(1, 15000);
        // A storm still blowing starts again.
        cancelOwned();
        stopEnemies();
        isOnSandstorm_ = true;
        duration_ = s;
        Creature* hero = player();
        direction_ = hero && hero->isHeadingLeft ? "right" : "left";
        // Over the whole screen, under the HUD only: it belongs to no field layer.
        placeSandstormFilter(*filter_, djinn.world.hud().behindHUD());
        show();
        stopTimer_ = after(s, [this] { stopStorm(); });
        after(1000, [this] { applyEverySecond(); }, 0);
    }

    // The filter pulses between two bands at 50 ms per hundredth of alpha.
    void show() {
        filter_->isVisible = true;
        const double t = static_cast<double>(r(60, 70));
        filterTrans_ = tween(filter_, to({{"alpha", t / 100}}, std::max(0.0, (t - 100 * filter_->alpha) * 50), 0,
                                         "linear", [this] { hide(); }));
    }
    void hide() {
        const double t = static_cast<double>(r(25, 35));
        filterTrans_ = tween(filter_, to({{"alpha", t / 100}}, std::max(0.0, (100 * filter_->alpha - t) * 50), 0,
                                         "linear", [this] { show(); }));
    }

    void applyEverySecond() {
        ++ticks;
        sand();
        if (djinn.world.hud().isSummoning()) {
            // Summon mode does not count against the storm.
            if (stopTimer_) platform::timers().pause(stopTimer_);
            return;
        }
        if (stopTimer_) platform::timers().resume(stopTimer_);
        const double base = skillNumber(2, 80);
        for (Creature* e : djinn.world.battle().enemies()) {
            if (!e || !e->group->isVisible) continue;
            double vx = e->velocity.x, vy = 0.3 * e->velocity.y;
            if (direction_ == "left") vx = vx > 0 ? 0.1 * vx : vx == 0 ? -20 : vx;
            else vx = vx < 0 ? 0.1 * vx : vx == 0 ? 20 : vx;
            e->applyImpulse(vx, vy, 1000, "hashiba-sandstorm");
            if (e->isDead()) continue;
            if (!(e->status && e->status->is("blinded")))
                e->setStatus("blinded", {{"accDecrement", 0.5}, {"criDecrement", 1}, {"duration", 1.5 * duration_},
                                         {"silence", true}});
            // Without the hit checker's after-hit: a storm kill gives no experience.
            e->getHit(base * 1000 / duration_ + static_cast<double>(r(0, static_cast<long>(std::floor(base / 25)))));
        }
    }

    void sand() {
        Creature* hero = player();
        const long n = r(1, 3);
        for (long i = 0; i < n; ++i)
            scene.dispatchEvent("addFieldObject",
                                {{"type", "obstacle"},
                                 {"object", "sandstorm"},
                                 {"config",
                                  {{"order", "top"},
                                   {"direction", direction_},
                                   {"sandX", r(0, 300)},
                                   {"sandY", (hero ? hero->getY() : 0) + static_cast<double>(r(0, 400) - 100)}}}});
    }

    void stopEnemies() {
        for (Creature* e : djinn.world.battle().enemies())
            if (e && e->group->isVisible) e->stopMove();
    }

    void stopStorm() {
        cancelOwned();
        filterTrans_.reset();
        // The filter fades out at the same pace as it pulses.
        filterTrans_ = tween(filter_, to({{"alpha", 0}}, 100 * filter_->alpha * 50, 0, "linear", [this] {
                                 filter_->alpha = 0;
                                 filterTrans_.reset();
                             }));
        stopEnemies();
        isOnSandstorm_ = false;
        stopTimer_.reset();
    }

    std::shared_ptr<platform::Image> filter_;
    platform::TransitionHandle filterTrans_;
    platform::TimerHandle stopTimer_;
    std::string direction_ = "left";
    double duration_ = 15000;
    bool isOnSandstorm_ = false;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(Djinn& djinn) { return std::make_unique<SpecialState>(djinn); }

} // namespace Script::Game::Creatures::Djinns::hashiba
