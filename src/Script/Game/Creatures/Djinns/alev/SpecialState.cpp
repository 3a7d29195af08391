// alev makes every enemy near the hero bleed and hangs a crest of blood
// over each until the crests fade.
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Djinn.h"
#include "Script/Game/Creatures/Djinns/SpecialStates.h"

namespace Script::Game::Creatures::Djinns::alev {

namespace {
using Component::DisplayEffect;

// Runs the summon from sprite events: the attack sequence triggers bleedEnemy once, and the start
// of the attack loop schedules hideCrest a second later. hideCrest fades what bleedEnemy put in
// crest_, and the last fade to finish calls summonEnd, which releases the crests and clears
// started_.
class SpecialState final : public DefaultState {
public:
    using DefaultState::DefaultState;

    void spriteEvent(const platform::SpriteEvent& e) override {
        // Frame 9 or later, so a skipped frame 9 still triggers it; started_ keeps frames 10, 11
        // and so on from bleeding the enemies again.
        if (e.sequence == "attack" && e.frame >= 9 && !started_) {
            started_ = true;
            bleedEnemy();
        } else if (e.sequence == "attack-loop" && e.phase == "began") {
            after(1000, [this] { hideCrest(); });
        }
    }

    nlohmann::json probe() const override {
        auto j = DefaultState::probe();
        j["crests"] = crest_.size();
        j["bled"] = bled_;
        return j;
    }

private:
    void bleedEnemy() {
        Creature* hero = player();
        if (!hero) return;
        const double incrementLevel = skillNumber(1, 5), duration = 2 * skillNumber(3, 5500);
        for (Creature* target : enemiesAround(hero->getX(), hero->getY(), djinn.stats->otherNumber("attackRadius", 400))) {
            effectOn("alev-blood", "buff-blood", 0, -35, 1, nullptr, target);
            // A crest that could not be made is left out of crest_, since hideCrest and summonEnd
            // dereference its entries.
            if (auto c = effectInField("alev-blood", "buff-crest", target->getX(), target->getY(), "center"))
                crest_.push_back(c);
            // No hit: evasion does not apply; the status decides resistance.
            target->setStatus("bleeded", {{"duration", duration}, {"incrementLevel", incrementLevel}});
            ++bled_;
        }
    }

    void hideCrest() {
        if (crest_.empty()) return summonEnd();
        // The fade callbacks run after this method has returned, so they share one counter on the
        // heap. With three crests it goes 3, 2, 1, 0 and the third callback ends the summon.
        auto left = std::make_shared<size_t>(crest_.size());
        for (auto& c : crest_)
            tween(c->group, to({{"alpha", 0}}, 300, 0, "linear", [this, left] {
                      if (--*left == 0) summonEnd();
                  }));
    }

    void summonEnd() {
        end();
        auto held = std::move(crest_);
        crest_.clear();
        for (auto& c : held) djinn.removeEffect(*c);
        started_ = false;
    }

    std::vector<std::shared_ptr<DisplayEffect>> crest_;
    bool started_ = false;
    int bled_ = 0;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(Djinn& djinn) { return std::make_unique<SpecialState>(djinn); }

} // namespace Script::Game::Creatures::Djinns::alev
