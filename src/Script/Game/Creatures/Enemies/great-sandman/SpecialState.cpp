// The great sandman: struck, it may sink into the ground, call a ring of
// sandmen, travel hidden under the sand to its target and surface under it as
// a quicksand pit with sand spikes around, then rise again. Its lower body is
// a second sprite that follows the main one frame by frame.
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "platform/DataModules.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Component/Stats.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Script/Game/Creatures/Enemies/KindTools.h"
#include "Script/Game/Creatures/Enemies/PlacedSheet.h"
#include "Script/Game/Creatures/Enemies/SpecialStates.h"
#include "Script/Game/Creatures/Enemies/StatNumber.h"
#include "Script/Game/Field.h"
#include "Script/Game/Fields/World.h"
#include "Script/Scene.h"

namespace Script::Game::Creatures::Enemies::great_sandman {

namespace {
using Component::StatId;

// Added to the enemy's y when trap places the pit: a boss at y 300 gets its quicksand at y 280.
constexpr double QUICKSAND_OFFSET = -20;
const char* const BOTTOM_SOURCE = "Image.Enemy.great-sandman.bottom";
const char* const BOTTOM_SPRITE = "Image/Enemy/great-sandman/bottom.png";
const char* const EFFECT = "greatSandman-effect";
const char* const SANDMAN = "sandman";
// HIDE_WAIT is in milliseconds. RING_RADIUS is the distance from the boss at which spawn places
// the sandmen. EFFECT_SCALE goes to the effects made by effect(), not to the pit or the spikes,
// which set their own scale.
constexpr double HIDE_WAIT = 3000, RING_RADIUS = 80, EFFECT_SCALE = 2;

// The cycle lives in the enemy's state name: pre-hide, hide, hide-chase, trap, pre-show, show,
// idle. Sprite events and timers move it forward, while chase, patrol and attack only act in the
// gaps that isWaiting leaves open. No setState call in this class asks for "pre-hide", so the
// cycle starts when that sequence begins to play. What sink changes on the enemy stays changed
// until surfaced puts it back.
class SpecialState final : public DefaultState {
public:
    ~SpecialState() override {
        // The lower body is a display object of its own, so it is taken off the display here and
        // not merely released.
        if (bottom_) bottom_->removeSelf();
    }

    void reset(Enemy& enemy) override {
        DefaultState::reset(enemy);
        // bottomTried_ stays set after a failed load, so a boss without the sheet does not try
        // again on later resets. It then plays on with bottom_ empty, which the other methods
        // check for.
        if (!bottomSheet_ && !bottomTried_) {
            bottomTried_ = true;
            bottomSheet_ = PlacedSheet::load(BOTTOM_SOURCE, enemy.name, "without its lower body");
        }
        // The sprite is made once and put back into the animated group on later resets.
        if (bottomSheet_ && !bottom_) bottom_ = ownSprite(*bottomSheet_->descriptor, BOTTOM_SPRITE);
        if (bottom_ && enemy.animated) {
            enemy.animated->insert(bottom_);
            bottom_->xScale = bottom_->yScale = 1;
            // Sent to the back so that the lower body is drawn behind the rest of the group. It is
            // paused because followBottom picks its frames by hand; playing on its own it would
            // drift from the main sprite.
            bottom_->toBack();
            bottom_->pause();
        }
        // Asks for the effect once in this object's life, with alpha 0 and a hidden group, so that
        // nothing shows on screen.
        if (!warmedUp_) {
            warmedUp_ = true;
            Component::EffectConfig c;
            c.sequence = "spike";
            c.alpha = 0;
            if (auto fx = enemy.displayEffect(EFFECT, c)) fx->group->isVisible = false;
        }
        // These are the values that chase and surfaced write back. They have to be read before
        // sink overwrites them with 9999 and false.
        initialEvasion_ = enemy.stats->getExtended(StatId::Eva);
        initialRetaliate_ = enemy.canRetaliate;
    }

    // "trap" is left out: by then the boss has stopped travelling. "pre-hide" is also in
    // isWaiting, and callers test that first, so past that test only "hide" and "hide-chase" are
    // left.
    bool isHiding(const Enemy& enemy) const {
        const std::string s = enemy.getState();
        return s == "hide" || s == "hide-chase" || s == "pre-hide";
    }
    // True while the boss must not start anything new. timer_ covers two spells: the pause right
    // after sinking and the life of the quicksand. Plain "hide" is not in the list, so once timer_
    // is empty the boss can move or attack under the sand.
    bool isWaiting(const Enemy& enemy) const {
        const std::string s = enemy.getState();
        return static_cast<bool>(timer_) || s == "pre-hide" || s == "trap" || s == "pre-show" || s == "show";
    }

    bool notarget(Enemy& enemy) override {
        // While the hero is out of reach it keeps to what it was doing.
        if (Creature* p = enemy.world.player(); p && p->status && p->status->cantBeAttacked()) return false;
        return DefaultState::notarget(enemy);
    }

    // Above ground this is the default chase. Under the sand the boss is moved directly, with
    // "hide-chase" as its state.
    void chase(Enemy& enemy) override {
        if (isWaiting(enemy)) return;
        const bool summoning = enemy.world.battle().isOnSummon();
        if (!isHiding(enemy)) {
            // Written again on each chase above ground, so evasion and retaliation return to
            // normal even if something else has changed them. Retaliation stays off while the
            // battle is summoning.
            enemy.stats->extendedStats[StatId::Eva] = initialEvasion_;
            enemy.canRetaliate = summoning ? false : initialRetaliate_;
            DefaultState::chase(enemy);
            return;
        }
        if (!enemy.readyMove || summoning) return;
        setChaseTarget(enemy);
        // Under the sand it advances only on the frames its sheet marks as move frames; on the
        // others it is stopped and no force is added.
        if (enemy.getState() == "hide-chase" && enemy.sprite && !enemy.sheet->isMoveFrame(enemy.sprite->frameIndex())) {
            enemy.stopMove(true);
            return;
        }
        // Only steps that addMovementForce accepts are counted.
        if (enemy.addMovementForce(enemy.moveToTarget(), "hide-chase")) ++underSand_;
    }

    void patrol(Enemy& enemy) override {
        if (isWaiting(enemy)) return;
        if (!isHiding(enemy)) {
            DefaultState::patrol(enemy);
            return;
        }
        // Lost its target under the sand: it lies still and, unless one shows, rises where it is.
        enemy.stopMove();
        // The state falls back to "hide" first, so that the next test, which reads the state
        // afresh, can start the wait in the same call.
        if (enemy.getState() == "hide-chase") enemy.setState("hide");
        // The wait starts only if none is running. Repeated patrol calls would otherwise keep
        // pushing the moment of rising three seconds ahead.
        if (enemy.getState() == "hide" && !hideTimer_) waitUnderSand(enemy);
    }

    // One order has two meanings: above ground it swings, under the sand it springs the trap.
    // readyAttack is not cleared here; for the swing, spriteEvent calls waitToAttack when the
    // sequence ends.
    void attack(Enemy& enemy) override {
        if (isWaiting(enemy) || !enemy.readyAttack) return;
        faceTarget(enemy);
        if (!isHiding(enemy)) {
            // It stays ready until the swing ends: setting "attack" again does not restart it.
            if (enemy.getState() != "attack") ++moves_["attack"];
            enemy.setState("attack");
            return;
        }
        trap(enemy);
    }

    // Drives the cycle from the sprite's own events: each sequence's end sets the next state, so a
    // step lasts as long as its animation.
    void spriteEvent(Enemy& enemy, const platform::SpriteEvent& ev) override {
        const std::string& seq = ev.sequence;
        // An "ended" event may carry a frame number too; entered keeps it from setting off a
        // frame's effect a second time.
        const bool began = ev.phase == "began", ended = ev.phase == "ended", entered = !ended;
        // An event of another sequence means the boss no longer lies still. Cancelling here keeps
        // the three second wait from raising it in the middle of a chase or a trap.
        if (seq != "hide" && hideTimer_) OwnClock::cancel(hideTimer_);
        if (seq == "attack" || seq == "attack-event") {
            if (ev.frame == 4 && entered) effect(enemy, "attack-swing", -40, -40);
            if (ev.frame == 5 && entered) effect(enemy, "attack-splash", 80, -70);
            // "attack-event" shows the same effects but has no follow-up: only a real "attack"
            // starts the cooldown and returns to idle.
            if (seq == "attack" && ended) {
                enemy.waitToAttack();
                enemy.setState("idle");
            }
        } else if (seq == "pre-hide") {
            if (began) sink(enemy);
            if (ended) sunk(enemy);
        } else if (seq == "pre-show") {
            if (began) effect(enemy, "show3", -10, -50);
            if (ended) {
                // The pit goes before the boss comes out. If the delayed call set in trap has
                // already removed it, this does nothing.
                removePit();
                enemy.setState("show");
                enemy.waitToAttack();
            }
        } else if (seq == "show" || seq == "show-event") {
            if (began) {
                // Only the real "show" makes the boss unaffected, because only its end reaches
                // surfaced, which lifts that again. "show-event" just plays the effects.
                if (seq == "show") enemy.stats->unaffected = true;
                effect(enemy, "show1", -10, -50);
                effect(enemy, "show2", -10, -20);
            }
            if (seq == "show" && ended) surfaced(enemy);
        } else if (seq == "trap") {
            if (began) effect(enemy, "hide1", 0, -20);
            // Spikes come on whichever trap event arrives while spikeTimer_ is empty, so the timer
            // sets the shortest gap and the sprite's events set the actual moments.
            if (!spikeTimer_) spikes(enemy);
        }
        // Runs after the branches, so the lower body follows the sequence the sprite has once they
        // have changed the state.
        followBottom(enemy);
    }

    // Colours the lower body only; nothing here touches the main sprite.
    void setColorOverlay(Enemy&, double r, double g, double b, double a) override {
        if (bottom_) bottom_->fill = {r, g, b, a};
    }
    void pause(const std::string&) override {
        for (auto* t : {&timer_, &spikeTimer_, &hideTimer_}) OwnClock::pause(*t);
    }
    void resume() override {
        for (auto* t : {&timer_, &spikeTimer_, &hideTimer_}) OwnClock::resume(*t);
    }
    void ondie(Enemy&) override {
        // Whatever part of the cycle was under way ends with the boss: no trap, no rising.
        for (auto* t : {&timer_, &spikeTimer_, &hideTimer_}) OwnClock::cancel(*t);
        removePit();
    }
    // Own timers and the pit go before the base class cleans up. The timer callbacks hold raw
    // pointers to this object and the enemy, so they must not fire later.
    void remove() override {
        for (auto* t : {&timer_, &spikeTimer_, &hideTimer_}) OwnClock::cancel(*t);
        removePit();
        DefaultState::remove();
    }

    // Reads state and changes nothing. An enemy without a hit body is reported as having active
    // bodies, and a hidden lower body as an empty sequence name.
    nlohmann::json probe(const Enemy& enemy) const override {
        return {{"hiding", isHiding(enemy)},
                {"waiting", isWaiting(enemy)},
                {"timer", static_cast<bool>(timer_)},
                {"hideTimer", static_cast<bool>(hideTimer_)},
                {"spikeTimer", static_cast<bool>(spikeTimer_)},
                {"quicksand", static_cast<bool>(quicksand_)},
                {"moves", moves_},
                {"spawned", spawned_},
                {"spikes", spikes_},
                {"underSand", underSand_},
                {"eva", enemy.stats->getExtended(StatId::Eva)},
                {"unaffected", enemy.stats->unaffected},
                {"canRetaliate", enemy.canRetaliate},
                {"maxSpeed", enemy.maxSpeed},
                {"bodiesActive", enemy.hitBody ? enemy.hitBody->isActive() : true},
                {"bottom", bottom_ && bottom_->isVisible ? bottom_->sequence() : ""}};
    }

private:
    void effect(Enemy& enemy, const std::string& sequence, double x, double y,
                std::function<void(const platform::SpriteEvent&)> listener = nullptr) {
        Component::EffectConfig c;
        c.sequence = sequence;
        c.x = x;
        c.y = y;
        c.xScale = c.yScale = EFFECT_SCALE;
        c.listener = std::move(listener);
        if (auto fx = enemy.displayEffect(EFFECT, c)) {
            // The effect takes the enemy's tint, so that it matches a recoloured boss.
            const auto tint = enemyTint();
            fx->setColorOverlay(tint.r, tint.g, tint.b);
        }
    }
    // A range {min, max} of the stats as a whole roll; `def` when the stats have none.
    static long rangeOf(const Enemy& enemy, const std::string& key, double lo, double hi) {
        const auto& v = enemy.stats->other(key);
        const long a = static_cast<long>(statNumber(v, "min", lo)), b = static_cast<long>(statNumber(v, "max", hi));
        // The two ends are sorted first, so a pair given as min 5, max 2 still rolls from 2 to 5.
        // The casts above drop a fraction: 2.9 counts as 2.
        return roll(std::min(a, b), std::max(a, b));
    }
    double attackValue(Enemy& enemy, const std::string& sequence) {
        return enemy.stats->damageTo({sequence, &enemy, nullptr}).atk;
    }

    // ---- sinking -------------------------------------------------------------------------------
    void sink(Enemy& enemy) {
        // Makes the boss untouchable as the dive begins: unaffected, evasion 9999, no retaliation,
        // statuses cleared. The speed changes to hideSpeed, or 200 without that stat. surfaced is
        // the counterpart, so whatever is added here needs its undoing there.
        ++moves_["pre-hide"];
        enemy.persistHeading = false;
        enemy.stats->unaffected = true;
        enemy.stats->extendedStats[StatId::Eva] = 9999;
        enemy.canRetaliate = false;
        enemy.maxSpeed = ownStat(enemy, "hideSpeed", 200);
        enemy.status->reset();
        // The two "hide" effects are chained to the end of "show2". The listener hears other
        // phases as well, so it checks both phase and sequence and acts once.
        effect(enemy, "show2", -10, -10, [this, e = &enemy](const platform::SpriteEvent& ev) {
            if (ev.phase != "ended" || ev.sequence != "show2") return;
            effect(*e, "hide2", -4, -20);
            effect(*e, "hide1", -10, -10);
        });
    }
    // Two clocks start together. With the default chaseSpeed, used here as milliseconds, timer_
    // holds the boss still for 1000 ms while the give-up wait runs for 3000. That leaves it 2000
    // ms to set off, and the first "hide-chase" event then cancels the wait.
    void sunk(Enemy& enemy) {
        enemy.setState("hide");
        waitUnderSand(enemy);
        enemy.waitToAttack();
        enemy.stats->unaffected = true;
        enemy.status->reset();
        OwnClock::cancel(timer_);
        timer_ = clock_.after(static_cast<double>(rangeOf(enemy, "chaseSpeed", 1000, 1000)), [this] { timer_.reset(); });
        spawn(enemy);
    }
    // Still under the sand for three seconds, it gives up and rises where it is.
    void waitUnderSand(Enemy& enemy) {
        OwnClock::cancel(hideTimer_);
        hideTimer_ = clock_.after(HIDE_WAIT, [this, e = &enemy] {
            // The handle is emptied first, so that patrol sees no running wait the next time the
            // boss sinks.
            hideTimer_.reset();
            ++moves_["gave-up"];
            e->setState("pre-show");
            e->fsm->changeAtNextFrame("idle");
        });
    }
    void spawn(Enemy& enemy) {
        long n = rangeOf(enemy, "spawnCount", 1, 1);
        const long most = static_cast<long>(ownStat(enemy, "maxSandman", 3));
        // The sandmen already in the battle count against the limit. With a limit of 3, two
        // present and a roll of 3, n drops to 1; with three present it drops to 0 and none is
        // called.
        const long there = enemy.world.battle().countEnemies({{"name", SANDMAN}});
        while (n > 0 && there + n > most) --n;
        if (n <= 0) return;
        // Spreads them evenly around a ring turned by a random multiple of ten degrees. For n = 3
        // the gap is 120, so a roll of 2 places them at 20, 140 and 260 degrees.
        const double gap = 360.0 / static_cast<double>(n);
        double a = 10.0 * static_cast<double>(roll(0, static_cast<long>(gap / 10)));
        // The sandman is placed in field coordinates with ox as it is. Its effect is placed
        // relative to the boss, so there the x offset changes sign with the heading.
        const double s = enemy.isHeadingLeft ? 1 : -1;
        for (long i = 0; i < n; ++i, a += gap) {
            const double ox = RING_RADIUS * std::cos(a * std::numbers::pi / 180), oy = RING_RADIUS * std::sin(a * std::numbers::pi / 180);
            Creature* c = callEnemy(enemy, SANDMAN, enemy.getX() + ox, enemy.getY() + oy, enemy.level, enemy.level, false);
            if (!c) continue;
            ++spawned_;
            // Hidden until the "spawn" effect ends, so that the sandman seems to come out of the
            // sand.
            c->group->isVisible = false;
            const int id = c->id;
            effect(enemy, "spawn", s * ox, oy - 12, [id](const platform::SpriteEvent& ev) {
                if (ev.phase != "ended" || ev.sequence != "spawn") return;
                // By id: a sandman felled meanwhile is never touched.
                if (Creature* sandman = Creature::byId(id); sandman && sandman->group) sandman->group->isVisible = true;
            });
        }
    }

    // ---- the trap ------------------------------------------------------------------------------
    void trap(Enemy& enemy) {
        // Called by attack under the sand. The bodies go inactive and stay so until surfaced. The
        // pit's damage is a share of the trap attack: an attack value of 100 gives 12 to 24.
        ++moves_["trap"];
        enemy.setState("trap");
        setBodiesActive(enemy, false);
        const double d = attackValue(enemy, "trap");
        FieldObjectConfig config = {{"xScale", 1.5},
                                    {"yScale", 1.5},
                                    {"order", "sorted"},
                                    {"x", enemy.getX()},
                                    {"y", enemy.getY() + QUICKSAND_OFFSET},
                                    {"damage", {0.12 * d, 0.24 * d}},
                                    {"damageRadius", 40},
                                    {"damageDelay", 200},
                                    {"relativeY", -10}};
        if (auto o = addObstacle("quicksand", config)) quicksand_ = o;
        OwnClock::cancel(timer_);
        // Keeps isWaiting true for as long as the quicksand lasts, 3000 ms by default. When it
        // ends the boss begins to rise with its attack not ready.
        timer_ = clock_.after(static_cast<double>(rangeOf(enemy, "quicksandDuration", 3000, 3000)), [this, e = &enemy] {
            timer_.reset();
            e->setState("pre-show");
            e->readyAttack = false;
            // Not tracked: the pit goes half a second after the boss starts to rise, if it is still there.
            clock_.after(500, [this] { removePit(); });
        });
    }
    void spikes(Enemy& enemy) {
        const double d = attackValue(enemy, "spike");
        // Two spikes a call, scattered in steps of 20: x from 110 left to 110 right of the boss, y
        // from 130 above to 10 below. Their scale runs from 0.75 to 1.05, and an attack value of
        // 100 gives damage of 80 to 120.
        for (int i = 0; i < 2; ++i) {
            const double k = 0.75 + 0.05 * static_cast<double>(roll(0, 6));
            const double x = enemy.getX() - 110 + 20 * static_cast<double>(roll(0, 11));
            const double y = enemy.getY() - 130 + 20 * static_cast<double>(roll(0, 7));
            FieldObjectConfig config = {{"order", "upper"}, {"x", x}, {"y", y}, {"damage", {0.8 * d, 1.2 * d}},
                                        {"xScale", k},      {"yScale", k}};
            if (addObstacle("sandspike", config)) ++spikes_;
        }
        // A roll of 5 gives 250 ms and a roll of 7 gives 350 ms before the next pair may come.
        spikeTimer_ = clock_.after(50 * static_cast<double>(roll(5, 7)), [this] { spikeTimer_.reset(); });
    }
    // Returns the object's display group, which removePit later uses to name the object to the
    // manager. Null means there is no field or manager, or that the object was not made.
    static platform::DisplayPtr addObstacle(const std::string& name, const FieldObjectConfig& config) {
        if (!scene.Field || !scene.Field->FieldObjectManager) return nullptr;
        auto o = scene.Field->FieldObjectManager->addFieldObject("obstacle", name, config);
        return o ? o->group : nullptr;
    }
    void removePit() {
        // May be called repeatedly: the pre-show end, the delayed call, ondie and remove can all
        // arrive here, and only the first finds a pit. The handle is dropped even when the field
        // is already gone.
        if (!quicksand_) return;
        if (scene.Field && scene.Field->FieldObjectManager) scene.Field->FieldObjectManager->removeFieldObject(quicksand_.get());
        quicksand_.reset();
    }

    // ---- rising --------------------------------------------------------------------------------
    void surfaced(Enemy& enemy) {
        // Undoes sink and trap together. It also follows the give-up path, where no trap was set;
        // activating the bodies then changes nothing that trap did. Without a movementSpeed stat
        // the current maxSpeed is kept.
        enemy.stats->unaffected = false;
        setBodiesActive(enemy, true);
        enemy.stats->extendedStats[StatId::Eva] = initialEvasion_;
        enemy.canRetaliate = initialRetaliate_;
        enemy.maxSpeed = enemy.stats->movementSpeed.value_or(enemy.maxSpeed);
        enemy.setState("idle");
        enemy.waitToAttack();
    }

    // The lower body shows the main sprite's frame of the same sequence, where its sheet puts it.
    void followBottom(Enemy& enemy) {
        if (!bottom_ || !enemy.sprite) return;
        // Hidden first, so that the early return for a sequence the lower sheet lacks leaves
        // nothing showing from the last one.
        bottom_->isVisible = false;
        const std::string seq = enemy.sprite->sequence();
        if (!bottomSheet_->descriptor->hasSequence(seq)) return;
        if (bottom_->sequence() != seq) bottom_->setSequence(seq);
        bottom_->pause();
        const auto* cur = bottom_->current();
        // Frames count from 1. If the lower body has fewer frames than the main sprite, its last
        // one is held: main frame 9 with six lower frames shows frame 6.
        const int frame = std::clamp(enemy.sprite->frameIndex(), 1, cur ? static_cast<int>(cur->frames.size()) : 1);
        bottom_->setFrame(frame);
        // A frame without a placement falls back to a default Placement.
        const auto at = bottomSheet_->getPosition(seq, frame).value_or(Placement{});
        bottom_->x = at.x;
        bottom_->y = at.y;
        bottom_->rotation = at.rotation;
        bottom_->isVisible = true;
    }

    std::shared_ptr<const PlacedSheet> bottomSheet_;
    std::shared_ptr<platform::Sprite> bottom_;
    // The display group of the current pit, empty when there is none.
    platform::DisplayPtr quicksand_;
    platform::TimerHandle timer_, hideTimer_, spikeTimer_;
    // moves_ and the three counters below are only reported by probe; no decision depends on them.
    std::map<std::string, int> moves_;
    int spawned_ = 0, spikes_ = 0, underSand_ = 0;
    double initialEvasion_ = 1;
    bool initialRetaliate_ = true, bottomTried_ = false, warmedUp_ = false;
    // Declared last, so it is destroyed first, before the handles and fields that its callbacks
    // use.
    OwnClock clock_;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(const std::string&) { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::Enemies::great_sandman
