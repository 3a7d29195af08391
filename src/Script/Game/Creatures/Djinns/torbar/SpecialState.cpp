// torbar vanishes, pops up behind the enemies in turn to rob them, comes
// back beside the hero and drops the loot there.
#include <cmath>

#include "platform/Random.h"
#include "Script/Game/Creatures/Enemy.h"
#include "Script/Scene.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Djinn.h"
#include "Script/Game/Creatures/Djinns/SpecialStates.h"

namespace Script::Game::Creatures::Djinns::torbar {

namespace {
constexpr double SMOKE_X = 0, SMOKE_Y = -74;
long r(long a, long b) { return platform::rng().random(a, b); }

// Visits its targets in a cycle: hide() makes it vanish and waits, teleport() brings it to the
// next target and plays a "steal" sequence, and the end of that sequence calls hide() again. Once
// the targets are used up, teleportBack() starts "attack-end", whose end collects the loot for the
// whole round in countItem().
class SpecialState final : public DefaultState {
public:
    using DefaultState::DefaultState;

    void reset() override {
        count_ = 0;
        targets_.clear();
        // Visits can leave the scale negative; each summon starts from the positive one.
        djinn.group->xScale = std::abs(djinn.group->xScale);
        robbed = 0;
    }

    void spriteEvent(const platform::SpriteEvent& e) override {
        if (e.phase != "ended") return;
        if (e.sequence == "attack") {
            findTargets();
            hide(1);
        } else if (e.sequence.find("steal") != std::string::npos) {
            hide(count_);
        } else if (e.sequence == "attack-end") {
            countItem();
            end();
        }
    }

    nlohmann::json probe() const override {
        auto j = DefaultState::probe();
        j["targets"] = targets_.size();
        j["robbed"] = robbed;
        return j;
    }

    int robbed = 0;

private:
    void findTargets() {
        targets_.clear();
        Creature* hero = player();
        if (!hero) return;
        // The search is centred on the hero, not on the djinn.
        auto around = enemiesAround(hero->getX(), hero->getY(), djinn.stats->otherNumber("attackRadius", 400));
        // A negative number is raised to 0 before the cast, as it would have no valid value as a
        // size_t.
        const size_t n = static_cast<size_t>(std::max(0.0, skillNumber(1, 2)));
        // Up to n drawn at random, each at most once, in the order drawn.
        while (!around.empty() && targets_.size() < n) {
            // The draw counts from 1 and the index from 0: with three enemies left, 1 to 3 becomes
            // 0 to 2. Erasing the one drawn keeps it from being drawn again.
            const size_t i = static_cast<size_t>(r(1, static_cast<long>(around.size())) - 1);
            targets_.push_back(around[i]->id);
            around.erase(around.begin() + static_cast<long>(i));
        }
    }

    void smoke() { effectOn("torbar-smoke", "torbar-smoke", SMOKE_X, SMOKE_Y); }

    double heroSide() const {
        Creature* hero = player();
        return hero && hero->isHeadingLeft ? 1 : -1;
    }

    // k is the number of the target to visit, counted from 1. With two targets, hide(1) and
    // hide(2) lead to them and hide(3) leads back to the hero.
    void hide(int k) {
        djinn.world.playSound("torbar-steal-effect");
        smoke();
        if (djinn.sprite) djinn.sprite->isVisible = false;
        count_ = k + 1;
        after(600, [this, k] {
            // The sign is set afresh before every move, because teleport() and teleportBack()
            // multiply the scale by q and would otherwise build on the sign of the last visit.
            djinn.group->xScale = std::abs(djinn.group->xScale) * heroSide();
            // This test must come before targets_ is indexed. With no targets, hide(1) already
            // returns to the hero.
            if (k > static_cast<int>(targets_.size())) return teleportBack();
            // A target gone meanwhile is passed over.
            Creature* t = byId(targets_[static_cast<size_t>(k - 1)]);
            // The next hide() waits another 600 ms, so a missing target lengthens the absence.
            if (!t) return hide(k + 1);
            teleport(t->getX(), t->getY(), t->isHeadingLeft ? -1 : 1);
        });
    }

    void teleport(double x, double y, double q) {
        const long s = r(1, 3);
        // Taken before q may change sign, so "steal-1" turns the djinn round without moving its
        // place. A target at x 200 heading left gives q -1 and x 170 for any of the three
        // sequences.
        const double offset = 30 * q;
        if (s == 1) q = -q;
        djinn.world.playSound("torbar-steal-effect");
        djinn.group->xScale *= q;
        djinn.setPosition(x + offset, y + 50);
        smoke();
        if (djinn.sprite) djinn.sprite->isVisible = true;
        after(600, [this, s] {
            djinn.world.playSound("torbar-sound-" + std::to_string(r(1, 5)));
            djinn.setState("steal-" + std::to_string(s));
        });
    }

    void teleportBack() {
        Creature* hero = player();
        const double q = hero && hero->isHeadingLeft ? -1 : 1;
        djinn.group->xScale *= q;
        // With the hero at x 300, the djinn lands at 350 if he is heading left and at 250 if not.
        if (hero) djinn.setPosition(hero->getX() - 50 * q, hero->getY() + 9);
        smoke();
        if (djinn.sprite) djinn.sprite->isVisible = true;
        djinn.setState("attack-end");
        djinn.world.playSound("torbar-sound-" + std::to_string(r(1, 5)));
        djinn.world.playSound("torbar-steal-effect");
    }

    void countItem() {
        const double chance = skillNumber(2, 1);
        for (int id : targets_) {
            auto* enemy = dynamic_cast<Enemy*>(byId(id));
            // A target gone by now yields nothing, even if it was visited.
            if (!enemy) continue;
            // The djinn already stands beside the hero, so its position is where the loot is to
            // fall.
            nlohmann::json req{{"object", enemy->getRealName()}, {"x", djinn.getX()},   {"y", djinn.getY()},
                               {"level", enemy->level},          {"victim", enemy->id}, {"isSteal", true},
                               {"stolenItems", enemy->stolenItems}, {"chanceMultiplier", chance}};
            // The answer is read back from req itself; without a "result" object nothing is added
            // to stolenItems.
            scene.dispatchEvent("requestItem", req);
            // What the theft took is never stolen from this enemy again.
            if (req.contains("result") && req["result"].is_object())
                for (auto& item : req["result"].value("drop", nlohmann::json::array()))
                    if (item.is_string()) enemy->stolenItems.push_back(item.get<std::string>());
            ++robbed;
        }
    }

    // Ids, because an enemy can disappear during the visits; byId() is asked again at each use.
    std::vector<int> targets_;
    int count_ = 0;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(Djinn& djinn) { return std::make_unique<SpecialState>(djinn); }

} // namespace Script::Game::Creatures::Djinns::torbar
