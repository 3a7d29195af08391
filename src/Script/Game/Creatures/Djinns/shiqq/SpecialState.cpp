// shiqq rises, falls back and turns every enemy around it into a toad that
// keeps the enemy's name and its share of HP until the hex ends.
#include <algorithm>

#include "Script/Game/Creatures/Component/HPBar.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Creatures/Component/StatusList/Hexed.h"
#include "Script/Game/Creatures/Enemy.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Djinn.h"
#include "Script/Game/Creatures/Djinns/SpecialStates.h"

namespace Script::Game::Creatures::Djinns::shiqq {

namespace {
// Lifts the sprite by 50 in 800 ms, then drops it back while hexEnemy() goes through the enemies
// in range. Those already hexed get their time renewed and the others are swapped for toads by
// toad(). The summon ends 2000 ms after the fall starts.
class SpecialState final : public DefaultState {
public:
    using DefaultState::DefaultState;

    void reset() override {
        started_ = false;
        hexed = 0;
    }

    void spriteEvent(const platform::SpriteEvent& e) override {
        // Frame 6 or a later one starts the rise, so a skipped frame does no harm. Without
        // started_, the events of the following frames would each start another rise and another
        // hex.
        if (e.sequence != "attack" || e.frame < 6 || started_ || !djinn.sprite) return;
        started_ = true;
        const double y = djinn.sprite->y;
        tween(djinn.sprite, to({{"y", y - 50}}, 800, 0, "outCubic", [this, y] {
                  tween(djinn.sprite, to({{"y", y}}, 1500, 0, "outElastic"));
                  hexEnemy();
                  after(2000, [this] {
                      end();
                      started_ = false;
                  });
              }));
    }

    nlohmann::json probe() const override {
        auto j = DefaultState::probe();
        j["hexed"] = hexed;
        return j;
    }

    // Goes up for a renewed hex as well as for a new toad.
    int hexed = 0;

private:
    void hexEnemy() {
        const int lower = static_cast<int>(skillNumber(1, 1));
        const double h = skillNumber(2, 11000);
        for (Creature* c : enemiesAround(djinn.getX(), djinn.getY(), djinn.stats->otherNumber("attackRadius", 500))) {
            auto* enemy = dynamic_cast<Enemy*>(c);
            if (!enemy || enemy->getType() != "enemy") continue;
            // Copied now because toad() may remove the enemy, and the smoke still needs its place
            // afterwards.
            const double x = enemy->getX(), y = enemy->getY();
            // A dungeon boss is held half as long: 11000 becomes 5500.
            const double duration = enemy->isDungeonBoss ? h * 0.5 : h;
            if (enemy->status && enemy->status->is("hexed")) {
                // A toad already: its hex starts again.
                if (auto* item = dynamic_cast<Component::StatusList::Hexed*>(enemy->status->item("hexed")))
                    item->hexAgain(duration);
            } else {
                // A toad's level never falls below 1: an enemy of level 2 lowered by 3 gives 1,
                // not -1.
                toad(*enemy, std::max(enemy->level - lower, 1), duration);
            }
            if (auto smoke = effectInField("shiqq-smoke", "shiqq-smoke", x, y - 13, "sorted", 1, 1))
                smoke->group->relativeY = 20;
            ++hexed;
        }
    }

    void toad(Enemy& enemy, int level, double duration) {
        const std::string name = enemy.getRealName(), shown = djinn.world.enemyNames(name).first;
        const double x = enemy.getX(), y = enemy.getY();
        // A full HP of 0 counts as a ratio of 1, which avoids the division by zero.
        const double full = enemy.stats->getFullHP(), ratio = full > 0 ? enemy.stats->getHP() / full : 1;
        const bool boss = enemy.isDungeonBoss;
        // The status carries the name, level and boss flag of the real enemy, since the enemy
        // itself leaves the battle below.
        const nlohmann::json real{{"enemyName", name}, {"enemyLv", enemy.level}, {"isDungeonBoss", boss}};
        // The toad comes first, so the section never looks empty in between;
        // an enemy no toad can stand in for stays as it is.
        auto* t = dynamic_cast<Enemy*>(djinn.world.battle().addEnemy("toad", x, y, level, boss));
        if (!t) {
            platform::log().warning("shiqq: no toad could be added for " + name + "; the enemy stays");
            return;
        }
        // Whatever is needed from the enemy has been copied by now; nothing below may read it.
        djinn.world.battle().removeEnemy(enemy);
        if (t->hpBar) t->hpBar->changeNameInfo(shown);
        // The share is applied to the toad's own full HP: an enemy at 30 of 120 has a ratio of
        // 0.25, so a toad with 40 starts at 10. The HUD is updated after this so that it can show
        // the new value.
        t->stats->variableStats["hp"] = t->stats->getFullHP() * ratio; // the real enemy's share of HP
        t->updateHUD();
        t->setStatus("hexed", {{"duration", duration}, {"realData", real}});
        t->immediateAppear();
    }

    bool started_ = false;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(Djinn& djinn) { return std::make_unique<SpecialState>(djinn); }

} // namespace Script::Game::Creatures::Djinns::shiqq
