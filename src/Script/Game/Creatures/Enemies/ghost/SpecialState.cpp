// The ghost's soul rises out of it when its death ends.
#include "platform/Log.h"
#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Script/Game/Creatures/Enemies/KindTools.h"
#include "Script/Game/Creatures/Enemies/SpecialStates.h"

namespace Script::Game::Creatures::Enemies::ghost {

namespace {
// The soul is an extra image, made at the end of the first death and kept for later lives. reset()
// only hides it again, while remove() takes it off the display and lets it go. Between those,
// rise() moves it through a chain of transitions that share one handle.
class SpecialState final : public DefaultState {
public:
    std::shared_ptr<platform::Image> soul;
    platform::TransitionHandle transition;
    OwnClock clock;

    void reset(Enemy& enemy) override {
        DefaultState::reset(enemy);
        // The rise is stopped before the soul is settled; otherwise it would go on moving and
        // fading the image just put back.
        OwnClock::cancel(transition);
        if (soul) settle();
    }
    void spriteEvent(Enemy& enemy, const platform::SpriteEvent& event) override {
        if (event.sequence != "die" || event.phase != "ended") return;
        if (!soul) make(enemy);
        soul->isVisible = true;
        rise(0);
    }
    void setColorOverlay(Enemy&, double r, double g, double b, double a) override {
        // Before the first death there is no soul to colour. The fill is separate from the image's
        // own alpha, which rise() changes.
        if (soul) soul->fill = {r, g, b, a};
    }
    void pause(const std::string& caller) override {
        DefaultState::pause(caller);
        OwnClock::pause(transition);
    }
    void resume() override {
        DefaultState::resume();
        OwnClock::resume(transition);
    }
    void remove() override {
        if (soul) soul->removeSelf();
        soul.reset();
        OwnClock::cancel(transition);
        DefaultState::remove();
    }
    nlohmann::json probe(const Enemy&) const override {
        if (!soul) return {{"soul", nullptr}};
        return {{"soul", {{"visible", soul->isVisible}, {"y", soul->y}, {"alpha", soul->alpha}}}};
    }

private:
    // The resting state: hidden, transparent and back at height 0, from which the next rise
    // starts. Callers make sure that the soul exists.
    void settle() {
        soul->isVisible = false;
        soul->alpha = 0;
        soul->y = 0;
    }
    void make(Enemy& enemy) {
        soul = std::make_shared<platform::Image>();
        soul->name = "ghost-soul";
        soul->path = "Image/Enemy/ghost/sprite.png";
        soul->label = "ghost-soul";
        soul->standInKind = "enemy";
        // Frame numbers start at 1, so the fallback 9 reads frames[8]. A number outside the sheet
        // leaves the image without a frame instead of reading past the list.
        const auto index = enemy.sheet->getFrameIndex("ghost-soul").value_or(9);
        const auto& frames = enemy.sheet->getSheet().frames;
        if (index >= 1 && static_cast<size_t>(index) <= frames.size()) {
            soul->hasFrame = true;
            soul->frame = frames[static_cast<size_t>(index - 1)];
        }
        const double scale = enemy.sprite ? enemy.sprite->xScale : 1;
        soul->xScale = soul->yScale = scale;
        soul->fill = enemyTint();
        // Inside the enemy's animated group, so the heights used by rise() are relative to the
        // ghost.
        if (enemy.animated) enemy.animated->insert(soul);
        settle();
    }
    // Up to full sight, a pause a little higher, then away and gone.
    void rise(int step) {
        static constexpr struct {
            double time, alpha, y;
        } steps[] = {{800, 1, -40}, {400, -1, -60}, {800, 0, -100}};
        if (step >= 3) {
            transition.reset();
            settle();
            return;
        }
        platform::TransitionParams p;
        p.time = steps[step].time;
        p.to = {{"y", steps[step].y}, {"x", 0}};
        // The -1 of the middle step means that alpha is left alone, so the soul stays fully
        // visible there.
        if (steps[step].alpha >= 0) p.to.set("alpha", steps[step].alpha);
        p.onComplete = [this, step](platform::DisplayObject*) { rise(step + 1); };
        transition = clock.to(soul, p);
    }
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(const std::string&) { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::Enemies::ghost
