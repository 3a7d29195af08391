// ayn looses a first arrow, then opens a beam of light at the edge of the
// view behind it and fires one spirit arrow from it every pass of its loop.
#include <cmath>

#include "platform/Random.h"
#include "Script/Game/Creatures/AynGate.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Djinn.h"
#include "Script/Game/Creatures/Djinns/SpecialStates.h"
#include "platform/Renderer.h"

namespace Script::Game::Creatures::Djinns::ayn {

namespace {
constexpr double FADE = 250;

// Drives the archer from two sequences. During "attack" it shows the cast effect and looses the
// first arrow; the start of "attack-loop" opens the gate and loads arrowsLeft_, and later passes
// spend that count until the gate closes and its last fade ends the summon.
class SpecialState final : public DefaultState {
public:
    using DefaultState::DefaultState;

    void reset() override {
        cancelOwned();
        gate_.make();
        gate_.hide();
        arrowsLeft_.reset();
        arrows = 0;
        djinn.stats->addModifier("ayn-arrow-power", Component::StatsModifier::fromJson(
                                                         {{"add", {{"atk", 40}}}, {"mul", {{"atk", 0.5}}}}));
    }

    void spriteEvent(const platform::SpriteEvent& e) override {
        const double range = djinn.stats->otherNumber("projectileRange", 600);
        if (e.sequence == "attack") {
            // The phase test keeps an "ended" event that reports the same frame from repeating the
            // cast, and likewise the arrow below.
            if (e.frame == 5 && e.phase != "ended") effectOn("ayn-cast", "ayn-cast-special", 44, -98);
            if (e.frame == 10 && e.phase != "ended")
                shootArrow({9.5, -101}, {djinn.getX() + h() * range, djinn.getY() - 101}, "ayn-arrow-idle");
            return;
        }
        if (e.sequence != "attack-loop") return;
        if (e.phase == "began") {
            displayLightEffect();
            djinn.world.playSound("ayn-gate");
            arrowsLeft_ = static_cast<int>(skillNumber(2, 10));
            return;
        }
        // An empty arrowsLeft_ means that no gate is open or that it is already closing, which
        // differs from 0: with 0 the next pass closes the gate. Loaded with 10, ten passes shoot
        // and the eleventh closes.
        if (e.frame != 2 || !arrowsLeft_) return;
        if (*arrowsLeft_ > 0) {
            // The arrow starts at a random height around the mark, within a quarter of LIGHT_H
            // times the current scale: a product of 200 gives -50 to 50. The scale is read at each
            // shot, so the spread follows the beam as it opens.
            const long r = static_cast<long>(AynGate::LIGHT_H * gate_.light->yScale * 0.25);
            const double offset = static_cast<double>(platform::rng().random(-r, r)) + gate_.mark->y;
            // The same offset sets the start and the aim, which keeps the flight level.
            shootArrow({gate_.mark->x, offset}, {djinn.getX() + h() * range, djinn.getY() + offset}, "ayn-arrow-spirit");
            --*arrowsLeft_;
            djinn.world.playSound("ayn-arrow");
        } else {
            arrowsLeft_.reset();
            hideLightEffect();
            djinn.world.playSound("ayn-summon");
        }
    }

    void clearAdditionalMemory() override {
        // Stops the owned timers and transitions before the gate they animate is removed.
        cancelOwned();
        gate_.remove();
        arrowsLeft_.reset();
    }

    nlohmann::json probe() const override {
        auto j = DefaultState::probe();
        j["arrows"] = arrows;
        j["arrowsLeft"] = arrowsLeft_ ? nlohmann::json(*arrowsLeft_) : nlohmann::json();
        return j;
    }

    int arrows = 0;

private:
    void shootArrow(platform::Point from, platform::Point aim, const char* sequence) {
        nlohmann::json c{{"mode", "laser"},
                         {"target", {{"x", aim.x}, {"y", aim.y}}},
                         {"sequence", sequence},
                         {"isNotFlipped", true}};
        // Counts the arrows that were really made, as shoot may return nothing.
        if (djinn.shoot("ayn-arrow", from, c, false)) ++arrows;
    }

    void displayLightEffect() {
        const double w = skillNumber(1, 1);
        // Distance from the djinn to the middle of the view, with its sign turned when the djinn
        // does not head left: a centre at 500 and a djinn at 300 give 200 heading left and -200
        // otherwise.
        double offset = djinn.world.battle().cameraCentre().x - djinn.getX();
        if (!djinn.isHeadingLeft) offset = -offset;
        gate_.open(*djinn.animated, offset, djinn.sprite ? djinn.sprite->y : 0, 0.4);
        auto& light = gate_.light;
        auto& mark = gate_.mark;
        tween(light, to({{"alpha", 0.3}}, FADE));
        tween(mark, to({{"alpha", 0.8}}, FADE));
        // Starts after a delay of FADE, so the beam first appears thin and then widens, reaching
        // its full height after 500 ms.
        tween(light, to({{"yScale", w}}, FADE, FADE));
    }

    void hideLightEffect() {
        auto& light = gate_.light;
        auto& mark = gate_.mark;
        tween(light, to({{"yScale", 0.01}}, FADE));
        tween(mark, to({{"alpha", 0}}, FADE, FADE));
        // Closing mirrors the opening: the beam narrows for 250 ms, then light and mark fade
        // together. The summon ends with this last transition, not when the closing starts.
        tween(light, to({{"alpha", 0}}, FADE, FADE, "linear", [this] { end(); }));
    }

    AynGate gate_;
    std::optional<int> arrowsLeft_;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(Djinn& djinn) { return std::make_unique<SpecialState>(djinn); }

} // namespace Script::Game::Creatures::Djinns::ayn
