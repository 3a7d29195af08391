// The snake shamans fight from afar: a voodoo doll conjured above them, swung
// and thrown at the target, or a snake called out of the sand in front of them.
// The plain shaman leaves an old snake where it dies.
#include "platform/DataModules.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Component/Projectile.h"
#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Script/Game/Creatures/Enemies/KindTools.h"
#include "Script/Game/Creatures/Enemies/SpecialStates.h"
#include "Script/Game/Fields/World.h"

namespace Script::Game::Creatures::Enemies::shaman {

namespace {
// Chooses in attack() between conjuring a doll and calling a snake, then lets sprite events carry
// the choice out frame by frame. The doll is held in projectile from its conjuring until it is
// thrown, and an event from another sequence in between discards it. A call runs through
// spawn-snake, spawn-effect and rev-spawn-snake back to idle. Swings and the delayed old snake run
// on the state's own clock, so they are paused, resumed and cancelled with it. The factory picks
// the values for each kind and needs numeric stats to build the state.
constexpr int SUMMON_CAP = 10;

struct Family {
    std::string summoned;
    // Both are frames of the "voodoo" sequence; the doll is conjured at frame 5, so they have to
    // come later.
    int swingFrame, throwFrame;
    platform::Point throwPoint;
    bool leavesOldSnake;
};

class SpecialState final : public DefaultState {
public:
    SpecialState(Family family, double spawnRatio, double rangeX, double rangeY)
        : family_(std::move(family)), spawnRatio_(spawnRatio), rangeX_(rangeX), rangeY_(rangeY) {}

    // Set only while a conjured doll waits to be thrown; empty at other times, which is what the
    // swing and throw steps test.
    std::shared_ptr<Component::Projectile> projectile;
    OwnClock clock;
    platform::TimerHandle oldSnakeTimer;
    platform::TransitionHandle swingX, swingY;

    void reset(Enemy& enemy) override {
        projectile.reset();
        DefaultState::reset(enemy);
    }
    void attack(Enemy& enemy) override {
        if (!enemy.readyAttack) return;
        faceTarget(enemy);
        const int count = enemy.world.battle().countEnemies({{"name", family_.summoned}});
        // With a ratio of 30, rolls 1 to 29 summon. The count covers the whole battle, not this
        // shaman's own snakes, and at ten the doll is used instead.
        if (static_cast<double>(roll(1, 100)) < spawnRatio_ && count < SUMMON_CAP) enemy.setState("spawn-snake");
        else enemy.attack("voodoo");
        enemy.waitToAttack();
    }
    void spriteEvent(Enemy& enemy, const platform::SpriteEvent& event) override {
        if (projectile && event.sequence != "voodoo") {
            // The conjuring was broken off: nothing is thrown.
            OwnClock::cancel(swingX);
            OwnClock::cancel(swingY);
            enemy.removeProjectile(*projectile);
            projectile.reset();
        }
        if (event.phase == "ended") {
            // The snake appears only once this sequence has finished, so an interrupted call
            // brings none.
            if (event.sequence == "spawn-snake") summon(enemy);
            else if (event.sequence == "rev-spawn-snake") enemy.setState("idle");
            // The last frame of "die" or "voodoo" also comes as its end.
            if (event.sequence != "die" && event.sequence != "voodoo") return;
        }
        if (event.sequence == "die" && event.frame == 11 && family_.leavesOldSnake && event.phase != "ended") {
            enemy.removeBody();
            // The callback holds a reference to the enemy, so the timer has to be cancelled when
            // the enemy is disposed of or the state removed.
            if (!enemy.dontRespawnOther) oldSnakeTimer = clock.after(10, [this, &enemy] { leaveOldSnake(enemy); });
        } else if (event.sequence == "voodoo") {
            voodoo(enemy, event.frame);
        }
    }
    void pause(const std::string& caller) override {
        if (caller == "dispose") {
            // Back to its pool: no doll is swung and no old snake left from this life.
            for (auto* t : {&swingX, &swingY}) OwnClock::cancel(*t);
            OwnClock::cancel(oldSnakeTimer);
            return;
        }
        for (auto* t : {&swingX, &swingY}) OwnClock::pause(*t);
        OwnClock::pause(oldSnakeTimer);
    }
    void resume() override {
        for (auto* t : {&swingX, &swingY}) OwnClock::resume(*t);
        OwnClock::resume(oldSnakeTimer);
    }
    void remove() override {
        for (auto* t : {&swingX, &swingY}) OwnClock::cancel(*t);
        OwnClock::cancel(oldSnakeTimer);
        projectile.reset();
        DefaultState::remove();
    }
    nlohmann::json probe(const Enemy&) const override {
        nlohmann::json p;
        if (projectile) p = {{"sequence", projectile->sprite->sequence()}, {"x", projectile->getX()}, {"y", projectile->getY()}};
        return {{"conjured", p}};
    }

private:
    void voodoo(Enemy& enemy, int frame) {
        if (frame == 5) {
            projectile = enemy.shoot("voodoo", std::nullopt, nlohmann::json::object(), false);
            // Without a doll the later frames find projectile empty and the sequence plays out
            // with no throw.
            if (!projectile) return;
            projectile->sprite->setSequence("spawn");
            projectile->sprite->play();
            // The doll starts 10 behind the shaman and 80 above, and is placed before it is made
            // visible.
            projectile->group->x = enemy.getX() + forwardX(enemy, -10);
            projectile->group->y = enemy.getY() - 80;
            projectile->group->isVisible = true;
        } else if (frame == family_.swingFrame && projectile) {
            platform::TransitionParams x;
            x.time = 200;
            x.to = {{"x", enemy.getX() + forwardX(enemy, 60)}};
            swingX = clock.to(projectile->group, x);
            platform::TransitionParams y;
            y.time = 200;
            // The axes need separate transitions because only y is eased; the doll swings down
            // from 80 to 30 above while moving to 60 in front.
            y.easing = "inQuad";
            y.to = {{"y", enemy.getY() - 30}};
            swingY = clock.to(projectile->group, y);
        } else if (frame == family_.throwFrame && projectile) {
            // A swing still running would go on moving the doll after it is thrown.
            OwnClock::cancel(swingX);
            OwnClock::cancel(swingY);
            Component::ProjectileConfig config;
            config.throwPoint = family_.throwPoint;
            config.sequence = "voodoo";
            // Moving the pointer out empties projectile, so the next event of another sequence
            // does not take the flying doll for a broken-off one and remove it.
            auto thrown = std::move(projectile);
            thrown->show(enemy, config);
        }
    }
    void summon(Enemy& enemy) {
        // The state is changed first and its follow-up named second; the end of rev-spawn-snake
        // then returns the shaman to idle.
        enemy.setState("spawn-effect");
        enemy.setStateAfterFinish("spawn-effect", "rev-spawn-snake");
        // A rangeX_ of 100 gives 50 to 100 in front. The max keeps the upper bound from falling
        // below 50, so a range of 30 gives exactly 50.
        const double dx = forwardX(enemy, static_cast<double>(roll(50, std::max(50L, static_cast<long>(rangeX_)))));
        const double dy = static_cast<double>(roll(-static_cast<long>(rangeY_), static_cast<long>(rangeY_)));
        double x = enemy.getX() + dx, y = enemy.getY() + dy;
        // Never called out behind a wall: the wall's face stops the point.
        for (auto& hit : platform::physics().rayCast(enemy.getX(), enemy.getY(), x, y))
            if (hit.body && hit.body->kind() == platform::BodyKind::Static) {
                // The first static body in the list of hits decides, and both the snake and its
                // effect use the moved point.
                x = hit.position.x;
                y = hit.position.y;
                break;
            }
        callEnemy(enemy, family_.summoned, x, y + 25, enemy.level - 2, enemy.level, false);
        Component::EffectConfig config;
        // Inside the mirrored group the offset lands on the point.
        config.x = forwardX(enemy, x - enemy.getX());
        // Effect offsets count from the shaman, unlike the field position given to callEnemy(), so
        // his own position is subtracted.
        config.y = y - enemy.getY();
        config.xScale = config.yScale = 0.5;
        enemy.displayEffect("spawn-snake", config);
    }
    void leaveOldSnake(Enemy& enemy) {
        // The timer has fired, so its handle is dropped before pause() or remove() can act on it
        // again.
        oldSnakeTimer.reset();
        callEnemy(enemy, "old-snake", enemy.getX() + forwardX(enemy, 15), enemy.getY() - 1, enemy.level - 2, enemy.level,
                  enemy.isDungeonBoss);
    }

    Family family_;
    double spawnRatio_, rangeX_, rangeY_;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(const std::string& kind) {
    const bool evil = kind == "evil-shaman";
    Family family = evil ? Family{"old-snake", 7, 9, {43.33, -21.67}, false} : Family{"snake", 9, 11, {40, -20}, true};
    const std::string module = "Image.Enemy." + kind + ".stats";
    auto stats = platform::data().get(module);
    // Stands in when the module is not found, so the number checks below fail and lead to the
    // warning.
    const nlohmann::ordered_json none;
    const auto other = platform::JsonReader(stats ? *stats : none, module)["otherStats"];
    if (!other["spawnRatio"].isNumber() || !other["dispatchRange"]["x"].isNumber() || !other["dispatchRange"]["y"].isNumber()) {
        platform::log().once(platform::LogLevel::Warning, "shaman-stats:" + kind,
                             "Enemy kind \"" + kind +
                                 "\": its stats lack spawnRatio or dispatchRange {x, y}; it fights with the default behaviour");
        // No state is built from incomplete stats, so the caller has to accept a null result.
        return nullptr;
    }
    return std::make_unique<SpecialState>(std::move(family), other["spawnRatio"].number(0, 0, 100),
                                          other["dispatchRange"]["x"].number(100, 0, 10000),
                                          other["dispatchRange"]["y"].number(50, 0, 10000));
}

} // namespace Script::Game::Creatures::Enemies::shaman
