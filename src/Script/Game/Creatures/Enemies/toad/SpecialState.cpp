// The toad croaks now and then as it idles (a puff drawn over it while its
// body waits), puffs when it dies, reels in one of two ways when hit, and as
// the boss of its own dungeon calls more toads with its croak.
#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Script/Game/Creatures/Enemies/KindTools.h"
#include "Script/Game/Creatures/Enemies/PlacedSheet.h"
#include "Script/Game/Creatures/Enemies/SpecialStates.h"
#include "Script/Game/Fields/World.h"

namespace Script::Game::Creatures::Enemies::toad {

namespace {
// A croak calls toads only while the battle counts fewer than this.
constexpr int MAX_TOAD = 7;
constexpr const char* EFFECT_IMAGE = "Image/Enemy/toad/effect.png";

class SpecialState final : public DefaultState {
public:
    explicit SpecialState(std::shared_ptr<const PlacedSheet> sheet) : effectSheet_(std::move(sheet)) {}
    std::shared_ptr<platform::Sprite> effect;
    // Raised by callToad when a toad really came; reset leaves it alone, so it runs on across
    // showings.
    int summoned = 0;

    // Runs at every showing. The effect sprite is made once and kept, while its scale and
    // visibility are put back each time, because a pooled toad may have been put away in
    // mid-croak.
    void reset(Enemy& enemy) override {
        DefaultState::reset(enemy);
        if (!effect) {
            effect = ownSprite(*effectSheet_->descriptor, EFFECT_IMAGE);
            effect->name = "toad-effect";
            Enemy* e = &enemy;
            platform::Sprite* s = effect.get();
            effect->onSprite = [e, s](const platform::SpriteEvent& ev) {
                if (ev.phase != "ended") return;
                // Restarts the body that spriteEvent paused for the croak. A paused enemy stays
                // still, and the puff of a death restarts nothing.
                if (ev.sequence == "idle" && !e->isPause && e->sprite) e->sprite->play();
                s->isVisible = false;
            };
            if (enemy.animated) enemy.animated->insert(effect);
        }
        effect->xScale = effect->yScale = 0.5;
        effect->isVisible = false;
    }
    std::string getHitState(Enemy&) override { return roll(1, 2) == 1 ? "hit1" : "hit2"; }
    void setColorOverlay(Enemy&, double r, double g, double b, double a) override {
        if (effect) effect->fill = {r, g, b, a};
    }
    void spriteEvent(Enemy& enemy, const platform::SpriteEvent& event) override {
        if (event.sequence == "idle" && event.frame == 1) {
            // Half of the idle loops pass without a croak, and this return skips the call for more
            // toads too.
            if (roll(1, 100) > 50) return;
            show("idle");
            if (!enemy.isOnEvent && enemy.sprite) enemy.sprite->pause();
            // One roll decides both calls: 15 brings two toads, 45 brings one, and 60 or more
            // brings none.
            const long r = roll(1, 100);
            if (enemy.isDungeonBoss && r < 60 && enemy.world.battle().countEnemies({{"name", "toad"}}) < MAX_TOAD &&
                enemy.world.stage().currentMap() == "DungeonToad" && enemy.world.battle().section() == "4") {
                callToad(enemy);
                if (r < 20) callToad(enemy);
            }
        } else if (event.sequence == "die" && event.frame == 4) {
            show("die");
        }
    }
    void remove() override {
        if (effect) {
            // The handler points at both the enemy and the sprite, so it goes first.
            effect->onSprite = nullptr;
            effect->removeSelf();
        }
        effect.reset();
        effectSheet_.reset();
        DefaultState::remove();
    }
    nlohmann::json probe(const Enemy&) const override {
        nlohmann::json e;
        if (effect) e = {{"visible", effect->isVisible}, {"sequence", effect->sequence()}};
        return {{"croak", e}, {"summoned", summoned}};
    }

private:
    void show(const std::string& sequence) {
        if (!effect) return;
        // Stopping and going back to frame 1 lets the same sequence play again from its start.
        effect->pause();
        const auto tint = enemyTint();
        effect->fill = tint;
        effect->setSequence(sequence);
        effect->setFrame(1);
        effect->play();
        // A sequence without a position on the sheet leaves the puff where it last was.
        if (auto p = effectSheet_->getPosition(sequence)) {
            effect->x = p->x;
            effect->y = p->y;
        }
        effect->isVisible = true;
    }
    void callToad(Enemy& enemy) {
        // Called toads are one level below the caller, but at least 1: a boss of level 10 calls
        // 9s, a boss of level 1 calls 1s. Their y falls between 515 and 555.
        const int level = std::max(1, enemy.level - 1);
        Creature* t = callEnemy(enemy, "toad", 3195, 535 + static_cast<double>(roll(-20, 20)), level, level, false);
        if (!t) return;
        t->headingRight();
        ++summoned;
    }
    std::shared_ptr<const PlacedSheet> effectSheet_;
};
} // namespace

// Gives null when no effect sheet loads, because the class reads the sheet without testing it.
std::unique_ptr<DefaultState> makeSpecialState(const std::string& kind) {
    auto sheet = PlacedSheet::load("Image.Enemy.toad.effect", kind);
    if (!sheet) return nullptr;
    return std::make_unique<SpecialState>(std::move(sheet));
}

} // namespace Script::Game::Creatures::Enemies::toad
