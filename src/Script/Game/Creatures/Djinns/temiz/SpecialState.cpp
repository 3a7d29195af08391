// temiz marks the hero and the allies with a crest and makes them immune to
// ailments for a while.
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Djinn.h"
#include "Script/Game/Creatures/Djinns/SpecialStates.h"

namespace Script::Game::Creatures::Djinns::temiz {

namespace {
// EFFECT_DELAY is used twice, before the immunity and before the fade. Counted from the crests'
// appearance, they are fully visible at 250 ms, the immunity comes at 1000, the fade starts at
// 2000 and the summon ends at about 2250.
constexpr double ARISE_TIME = 350, FADE_TIME = 250, EFFECT_DELAY = 1000;

// Raises the sprite during "attack", then puts crests on the hero and the allies at the first
// repeat of "attack-loop". Timers lead from there to immunize(), to the fading of the crests and
// to end(). crests_ ties these steps together.
class SpecialState final : public DefaultState {
public:
    using DefaultState::DefaultState;

    void reset() override {
        dispatchFlag_ = false;
        crests_.clear();
        immunized = 0;
    }

    void spriteEvent(const platform::SpriteEvent& e) override {
        if (e.sequence == "attack" && e.phase == "began" && djinn.sprite) {
            arise_ = tween(djinn.sprite, to({{"y", djinn.sheet->offsetY("attack-loop")}}, ARISE_TIME));
        } else if (e.sequence == "attack-loop" && e.phase == "began") {
            // A rise still under way would go on moving the sprite during the loop.
            cancel(arise_);
            dispatchFlag_ = true;
        } else if (e.sequence == "attack-loop" && e.phase == "loop" && dispatchFlag_) {
            // Armed when the loop begins and spent at its first repeat, so later repeats add no
            // second set of crests.
            dispatchFlag_ = false;
            std::vector<Creature*> wearers;
            if (Creature* hero = player()) wearers.push_back(hero);
            for (Creature* a : djinn.world.battle().allies()) wearers.push_back(a);
            for (Creature* c : wearers)
                if (auto crest = effectOn("temiz-crest", "temiz-crest", 0, -20, 0.67, nullptr, c)) {
                    crest->group->alpha = 0;
                    tween(crest->group, to({{"alpha", 1}}, FADE_TIME));
                    // The id is kept instead of the pointer, because the wearer may be gone when
                    // the timers fire. A creature whose crest could not be made is not listed and
                    // so gets no immunity.
                    crests_.push_back({c->id, crest});
                }
            after(EFFECT_DELAY, [this] { immunize(); });
        }
    }

    void clearAdditionalMemory() override {
        cancelOwned();
        crests_.clear();
        dispatchFlag_ = false;
    }

    nlohmann::json probe() const override {
        auto j = DefaultState::probe();
        j["immunized"] = immunized;
        return j;
    }

    int immunized = 0;

private:
    void immunize() {
        const double duration = skillNumber(1, 11000);
        for (auto& [id, crest] : crests_)
            if (Creature* c = byId(id); c && !c->isDead()) {
                c->setStatus("immunized", {{"duration", duration}});
                ++immunized;
            }
        after(EFFECT_DELAY, [this] {
            // The fade callbacks share this counter. With three crests it goes 3, 2, 1, 0, and the
            // callback that reaches 0 removes the crests and ends the summon.
            auto left = std::make_shared<size_t>(crests_.size());
            // Without crests no fade callback would ever run, so the summon has to end here.
            if (crests_.empty()) return end();
            for (auto& [id, crest] : crests_)
                tween(crest->group, to({{"alpha", 0}}, FADE_TIME, 0, "linear", [this, left] {
                          if (--*left) return;
                          for (auto& [id, e] : crests_)
                              if (Creature* holder = byId(id)) holder->removeEffect(*e);
                          crests_.clear();
                          end();
                      }));
        });
    }

    platform::TransitionHandle arise_;
    std::vector<std::pair<int, std::shared_ptr<Component::DisplayEffect>>> crests_;
    bool dispatchFlag_ = false;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(Djinn& djinn) { return std::make_unique<SpecialState>(djinn); }

} // namespace Script::Game::Creatures::Djinns::temiz
