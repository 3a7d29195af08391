// vazdiin huffs, puffs and sends four cyclones fanning out ahead of it; each
// strikes an enemy it meets and pushes it the way the hero faces.
#include <cmath>
#include <set>

#include "Script/Game/Creatures/SpriteDescriptor.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Djinn.h"
#include "Script/Game/Creatures/Djinns/SpecialStates.h"

namespace Script::Game::Creatures::Djinns::vazdiin {

namespace {
// One row per cyclone: x offset and y offset from the djinn, then the angle of flight in degrees,
// positive for upwards.
constexpr double CYCLONE_POSITION[4][3] = {{95, -120, 20}, {110, -90, 5}, {105, -80, -15}, {95, -75, -30}};
constexpr double PI = 3.14159265358979323846;

// reset() prepares four hidden cyclones, and the frames of "attack" trigger the huff, the puff and
// the launch. While they fly, enterFrame() looks for enemies coming into their boxes and
// hitListener() strikes them. When the flight time is over they play "cyclone-end", and the last
// one to finish ends the summon.
class SpecialState final : public DefaultState {
public:
    using DefaultState::DefaultState;
    // The sprites' callbacks hold a pointer to this object, so they must be cut off before it
    // goes.
    ~SpecialState() override { removeCyclones(); }

    void reset() override {
        // Must come before addCyclone(): with more than four entries, showCyclone() would read
        // past the end of CYCLONE_POSITION.
        removeCyclones();
        addCyclone();
        attack1_ = attack2_ = attack3_ = false;
        hits = ended_ = 0;
    }

    void spriteEvent(const platform::SpriteEvent& e) override {
        if (e.sequence != "attack") return;
        // Comparing with >= lets a step catch up after skipped frames. One event runs at most one
        // step, so a jump from frame 5 to 30 gives the huff, the puff and the cyclones on three
        // successive events.
        if (e.frame >= 6 && !attack1_) {
            attack1_ = true;
            effectOn("vazdiin-wind", "huff", 15, -120, 0.67);
        } else if (e.frame >= 23 && !attack2_) {
            attack2_ = true;
            effectOn("vazdiin-wind", "puff", 90, -80, 0.67);
        } else if (e.frame >= 28 && !attack3_) {
            attack3_ = true;
            showCyclone();
        }
    }

    // Each cyclone's sensor is a w x h box with its top-left corner at (x - w, y)
    // of its group; it strikes what newly comes into it (a contact's beginning).
    void enterFrame(double) override {
        for (auto& c : cyclone_) {
            if (!c.flying) continue;
            std::set<int> now;
            for (Creature* e : djinn.world.battle().enemies()) {
                if (!e || !e->group->isVisible || e->getType() != "enemy") continue;
                const double x = e->getX(), y = e->getY();
                // With the group at (300, 100) and a 60 x 80 box, this covers x 240 to 300 and y
                // 100 to 180, edges included.
                if (x >= c.group->x - c.w && x <= c.group->x && y >= c.group->y && y <= c.group->y + c.h)
                    now.insert(e->id);
            }
            // Hits are dealt after the walk through the enemies, so nothing a hit does to that
            // list can disturb the loop. The id is looked up again in case an earlier hit removed
            // the enemy.
            for (int id : now)
                if (!c.touching.count(id))
                    if (Creature* e = byId(id)) hitListener(*e);
            // An enemy that left the box is forgotten and is struck again if it returns. Each
            // cyclone has its own set, so one enemy can be struck by several.
            c.touching = std::move(now);
        }
    }

    void pause(bool isDisposed) override {
        DefaultState::pause(isDisposed);
        for (auto& c : cyclone_)
            if (c.sprite->isPlaying()) {
                c.sprite->pause();
                // Marks the sprites stopped here, so that resume() does not start one that was not
                // playing.
                c.held = true;
            }
    }

    void resume() override {
        DefaultState::resume();
        for (auto& c : cyclone_)
            if (c.held) {
                c.held = false;
                c.sprite->play();
            }
    }

    nlohmann::json probe() const override {
        auto j = DefaultState::probe();
        j["hits"] = hits;
        j["cyclonesEnded"] = ended_;
        return j;
    }

    int hits = 0;

private:
    struct Cyclone {
        std::shared_ptr<platform::Group> group;
        std::shared_ptr<platform::Sprite> sprite;
        // Size of the box if the sheet has no frames; otherwise addCyclone() replaces it.
        double w = 60, h = 80;
        bool flying = false, held = false;
        std::set<int> touching;
    };

    void addCyclone() {
        auto sheet = SpriteDescriptor::load("Image.Projectile.cyclone.sprite");
        for (int i = 0; i < 4; ++i) {
            Cyclone c;
            c.group = platform::newGroup();
            c.group->name = "cyclone" + std::to_string(i + 1);
            c.group->xScale = -1;
            c.sprite = std::make_shared<platform::Sprite>();
            c.sprite->path = "Image/Projectile/cyclone/sprite.png";
            c.sprite->standInKind = "projectile";
            c.sprite->setSheet(sheet->platformSheet(90, 120));
            c.sprite->xScale = c.sprite->yScale = 0.67;
            c.group->insert(c.sprite);
            if (!c.sprite->sheetFrames().empty()) {
                // The sprite is drawn at 0.67, so the box shrinks with it: a 90 x 120 frame gives
                // 60.3 x 80.4.
                c.w = c.sprite->sheetFrames().front().width * 0.67;
                c.h = c.sprite->sheetFrames().front().height * 0.67;
            }
            // Captures this and not c, since c is moved into the vector at the end of the pass.
            c.sprite->onSprite = [this](const platform::SpriteEvent& e) {
                if (e.sequence == "cyclone-end" && e.phase == "ended") cycloneEnded();
            };
            djinn.world.somethingAdded("upper", c.group);
            c.group->isVisible = false;
            cyclone_.push_back(std::move(c));
        }
    }

    void showCyclone() {
        const double range = djinn.stats->otherNumber("projectileRange", 250);
        // At least 1, so the division below cannot be by zero.
        const double speed = std::max(1.0, djinn.stats->otherNumber("projectileSpeed", 10));
        // Flight time in milliseconds: a range of 250 at speed 10 gives 25 * 45 = 1125.
        const double t = range / speed * 45;
        for (size_t i = 0; i < cyclone_.size(); ++i) {
            auto& c = cyclone_[i];
            const double a = CYCLONE_POSITION[i][2] * PI / 180;
            const double sx = djinn.getX() + h() * CYCLONE_POSITION[i][0], sy = djinn.getY() + CYCLONE_POSITION[i][1];
            c.group->x = sx;
            c.group->y = sy;
            c.group->isVisible = true;
            c.flying = true;
            c.sprite->setSequence("cyclone");
            c.sprite->play();
            // Y grows downwards, hence the minus. Over a range of 250, the first cyclone at 20
            // degrees covers about 235 in x and rises 86; the last at -30 covers about 217 and
            // sinks 125.
            tween(c.group, to({{"x", sx + h() * std::cos(a) * range}, {"y", sy - std::sin(a) * range}}, t));
        }
        // The same t as the tweens, so the cyclones stop striking as their flight ends.
        after(t, [this] {
            for (auto& c : cyclone_) {
                c.flying = false;
                c.sprite->setSequence("cyclone-end");
                c.sprite->play();
            }
        });
    }

    void cycloneEnded() {
        // The four end together; the end effect starts once.
        if (++ended_ < static_cast<int>(cyclone_.size())) return;
        for (auto& c : cyclone_) c.group->isVisible = false;
        end();
    }

    // Exactly D, without the after-hit: a cyclone kill gives no experience.
    void hitListener(Creature& enemy) {
        // Another cyclone may have killed this enemy in the same frame.
        if (enemy.isDead()) return;
        Creature* hero = player();
        enemy.getHit(heroAttackWith(1));
        const double f = hero && hero->isHeadingLeft ? 1 : -1;
        enemy.applyImpulse(250 * f, 0, 200, "vazdiin");
        ++hits;
    }

    void removeCyclones() {
        for (auto& c : cyclone_) {
            // Cleared before the group is removed, so no late sprite event can reach
            // cycloneEnded().
            c.sprite->onSprite = nullptr;
            c.group->removeSelf();
        }
        cyclone_.clear();
    }

    std::vector<Cyclone> cyclone_;
    bool attack1_ = false, attack2_ = false, attack3_ = false;
    int ended_ = 0;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(Djinn& djinn) { return std::make_unique<SpecialState>(djinn); }

} // namespace Script::Game::Creatures::Djinns::vazdiin
