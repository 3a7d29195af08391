// zelen grows a tree of life that restores the hero's HP.
#include <cmath>

#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Djinn.h"
#include "Script/Game/Creatures/Djinns/SpecialStates.h"

namespace Script::Game::Creatures::Djinns::zelen {

namespace {
// The three flags chain the stages of the tree: each stage needs the flag of the one before, and
// all drop together when the loop's timer runs, so the next attack starts again from the vine.
class SpecialState final : public DefaultState {
public:
    using DefaultState::DefaultState;

    void reset() override {
        vined_ = bged_ = leafed_ = false;
        bg_.reset();
    }

    void spriteEvent(const platform::SpriteEvent& e) override {
        const double x = djinn.getX(), y = djinn.getY();
        if (e.sequence == "attack") {
            // One cue per event, in this order.
            if (e.frame >= 13 && !vined_) {
                // Frames are compared with >=, so a skipped frame delays a cue but does not lose
                // it: if the first event seen is frame 18, it starts the vine, and the next two
                // start bg and leaf.
                vined_ = true;
                effectInField("zelen-tree", "vine", x, y - 60, "sorted", h() * 0.67, 0.67, 3.0);
            } else if (e.frame >= 14 && vined_ && !bged_) {
                bged_ = true;
                // Kept, unlike the vine and the leaf, because the loop's timer has to fade it.
                bg_ = effectInField("zelen-tree", "bg", x, y - 80, "sorted", h() * 0.67, 0.67);
            } else if (e.frame >= 18 && bged_ && !leafed_) {
                leafed_ = true;
                effectInField("zelen-tree", "leaf", x, y - 60, "sorted", h() * 0.67, 0.67, 3.0);
            }
        } else if (e.sequence == "attack-loop" && e.phase == "began") {
            heal();
            after(1000, [this] {
                // The fade takes 500 ms, but end() does not wait for it.
                if (bg_) tween(bg_->group, to({{"alpha", 0}}, 500));
                end();
                vined_ = bged_ = leafed_ = false;
            });
        }
    }

private:
    void heal() {
        Creature* hero = player();
        if (!hero) return;
        // Half the drawn height, so the effect sits that far above the hero's y. The scale may be
        // negative, hence abs: height 200 at -0.5 gives 50.
        const double half = hero->sprite ? hero->sprite->height() * std::abs(hero->sprite->yScale) / 2 : 0;
        effectInField("heal-hp", "heal-hp-zelen", hero->getX(), hero->getY() - half, "sorted", 1, 1, 1.0);
        refillHero("hp", 1);
    }

    std::shared_ptr<Component::DisplayEffect> bg_;
    bool vined_ = false, bged_ = false, leafed_ = false;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(Djinn& djinn) { return std::make_unique<SpecialState>(djinn); }

} // namespace Script::Game::Creatures::Djinns::zelen
