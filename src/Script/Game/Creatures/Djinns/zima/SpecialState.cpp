// zima raises ten ice spikes in pairs ahead of it; every hit freezes.
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Djinn.h"
#include "Script/Game/Creatures/Djinns/SpecialStates.h"

namespace Script::Game::Creatures::Djinns::zima {

namespace {
// Offsets from the djinn, row n - 1 for spike n. Only x is multiplied by h(), so with h() at -1
// the first spike stands at x - 30 and still at y - 10.
constexpr double ICE_POSITION[10][2] = {{30, -10}, {30, -50},  {60, -10},  {80, -25},  {60, -35},
                                        {90, -60}, {110, -50}, {120, -20}, {160, -45}, {150, -10}};

class SpecialState final : public DefaultState {
public:
    using DefaultState::DefaultState;

    void reset() override {
        ownModifierFromSkill("zima-ice-power", 1);
        djinn.stats->setOther("possBuffs", {{"freezed", {100, {{"duration", skillNumber(2, 6000)}}}}});
        spikes_.clear();
    }

    void spriteEvent(const platform::SpriteEvent& e) override {
        if (e.sequence == "attack-loop" && e.phase == "began") showIce(1);
    }

    nlohmann::json probe() const override {
        auto j = DefaultState::probe();
        j["spikes"] = spikes_.size();
        return j;
    }

private:
    // Spikes rise in pairs: 1 and 2 at once, each next pair 200 ms later.
    void showIce(int count) {
        // Spike 1 and the even ones come at once, the odd ones from 3 on wait. So 3 and 4 rise at
        // 200 ms, 5 and 6 at 400, and 9 and 10 at 800.
        if (count == 1 || count % 2 == 0) place(count);
        else after(200, [this, count] { place(count); });
    }

    void place(int n) {
        const double x = djinn.getX() + h() * ICE_POSITION[n - 1][0], y = djinn.getY() + ICE_POSITION[n - 1][1];
        // Only spikes that were really created are kept for the final fade; the dust is not kept.
        if (auto s = effectInField("zima-ice", "small-ice", x, y, "sorted", h(), 1, 1.0)) spikes_.push_back(s);
        effectInField("zima-ice", "dust-ice", x, y, "sorted", h(), 1, 1.0);
        // place and showIce call each other until spike 10, which alone goes on to the closing
        // timer, about 1000 ms after the start.
        if (n < 10) return showIce(n + 1);
        after(200, [this] {
            if (djinn.sprite) djinn.sprite->pause();
            // The spikes fade over 300 ms while end() is called at once. The list stays filled
            // until reset, so the probe can still count them.
            for (auto& s : spikes_) tween(s->group, to({{"alpha", 0}}, 300));
            end();
        });
    }

    std::vector<std::shared_ptr<Component::DisplayEffect>> spikes_;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(Djinn& djinn) { return std::make_unique<SpecialState>(djinn); }

} // namespace Script::Game::Creatures::Djinns::zima
