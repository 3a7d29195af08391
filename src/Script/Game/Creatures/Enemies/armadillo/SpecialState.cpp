// The armadillo: claws up close, and from afar rolls across the screen along
// the hero's line, leaps off the screen to land on its target, or roars for
// its young; near the map's edge it only slashes.
#include <cmath>
#include <map>

#include "platform/Physics.h"
#include "platform/Renderer.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Script/Game/Creatures/Enemies/KindTools.h"
#include "Script/Game/Creatures/Enemies/SpecialStates.h"
#include "Script/Game/Creatures/Enemies/baby-dillo/Dispatch.h"
#include "Script/Game/Fields/World.h"
#include "Script/Scene.h"

namespace Script::Game::Creatures::Enemies::armadillo {

namespace {
using Component::StatId;

// Adds two states, spinattack and roarorjump, to the default enemy machine; idle and chase enter
// them by chance, depending on whether the player stands on the boss's line, and both end in
// chase. The entry callbacks pick a move and start its sequence; spriteEvent() then passes it from
// phase to phase, with named transitions and two timers filling the gaps. Roll and leap share the
// afterjump sequence, so the machine's current state decides which one goes on. The moves change
// evasion, maxSpeed, the unaffected flag, body activity and group alpha on the enemy, and later
// steps set them back.
constexpr double DELTA_X_THRESHOLD = 3;
// Offsets from the boss's own level: a boss of level 10 asks for young between 7 and 10.
constexpr int SUMMON_LEVEL_LOW = -3, SUMMON_LEVEL_HIGH = 0;
// Evasion for the leap, from the start of attack-jump until land() writes evade_ back.
constexpr double JUMP_EVADE = 1000;
constexpr double FALL_DURATION_FACTOR = 2.5;
constexpr double SHADOW_X_SCALE = 2, SHADOW_Y_SCALE = 1.5;
constexpr const char* YOUNG = "baby-dillo";

class SpecialState final : public DefaultState {
public:
    // Builds on the default table, so the base handling stays except where an entry below uses the
    // same key. Each new event shares its name with the condition that decides it.
    Machine::Options options() override {
        auto o = DefaultState::options();
        for (const char* from : {"idle", "chase"}) o.events.push_back({"anylinecorner", {from}, "spinattack"});
        for (const char* from : {"idle", "chase"}) o.events.push_back({"anycorner", {from}, "roarorjump"});
        for (const char* from : {"spinattack", "roarorjump"}) o.events.push_back({"outsidestage", {from}, "chase"});
        // Turns a member function into a transition callback; a transition without a creature
        // passes with nothing done. The frame and condition wrappers below reach the state object
        // through the enemy instead, and take a null enemy as a no.
        auto cb = [this](void (SpecialState::*fn)(Enemy&)) {
            return [this, fn](const Machine::Transition& t) {
                if (t.creature) (this->*fn)(*t.creature);
                return true;
            };
        };
        o.callbacks["onspinattack"] = cb(&SpecialState::onspinattack);
        o.callbacks["onroarorjump"] = cb(&SpecialState::onroarorjump);
        o.callbacks["onleavespinattack"] = cb(&SpecialState::onleavespinattack);
        // Scheduled work is dropped before the slide is ended, so no late completion moves an
        // enemy that is already chasing.
        o.callbacks["onleaveroarorjump"] = [this](const Machine::Transition& t) {
            cancelTransition();
            if (t.creature) endSlide(*t.creature);
            return true;
        };
        o.frames["spinattack"] = [](Enemy* e, const platform::FrameEvent&) {
            if (e) of<SpecialState>(*e).spinattack(*e);
        };
        // No work per frame: sprite events, transitions and timers drive this state.
        o.frames["roarorjump"] = [](Enemy*, const platform::FrameEvent&) {};
        auto cond = [](bool (SpecialState::*fn)(Enemy&)) {
            return [fn](Enemy* e) { return e && (of<SpecialState>(*e).*fn)(*e); };
        };
        o.conditions["anylinecorner"] = cond(&SpecialState::anylinecorner);
        o.conditions["anycorner"] = cond(&SpecialState::anycorner);
        o.conditions["outsidestage"] = cond(&SpecialState::outsidestage);
        // The default chase and close combat test the reach through this object: the override counts there too.
        o.conditions["neartarget"] = cond(&SpecialState::neartarget);
        return o;
    }

    // The evasion read here, after the base reset, is what attack(), the walk and land() write
    // back later. The four flags gate the moves by the sequences they need: a phase is left on the
    // ended event of its sequence, so a roll or leap lacking one would stop halfway.
    void reset(Enemy& enemy) override {
        DefaultState::reset(enemy);
        shadowScaled_ = sliding_ = rollingOff_ = false;
        evade_ = enemy.stats->getExtended(StatId::Eva);
        cancelTransition();
        deltaX_ = lastX_ = 0;
        canRoll_ = hasMove(enemy, {"jump", "afterjump", "rolling", "rolling-hold", "rolling-release"}, "roll");
        canLeap_ = hasMove(enemy, {"attack-jump", "afterjump", "attack-rolling"}, "leap");
        canRoar_ = hasMove(enemy, {"roar"}, "roar");
        canSlash_ = hasMove(enemy, {"attack-2"}, "slash");
    }
    // Does its work once per reset; while the enemy has no shadow it tries again on the next
    // frame.
    void enterFrame(Enemy& enemy, const platform::FrameEvent&) override {
        // The show sizes the shadow after the reset; its own scale follows at the first frame.
        if (shadowScaled_ || !enemy.shadow) return;
        shadowScaled_ = true;
        enemy.shadow->xScale = SHADOW_X_SCALE;
        enemy.shadow->yScale = SHADOW_Y_SCALE;
    }

    bool neartarget(Enemy& enemy) override { return DefaultState::neartarget(enemy) && !onBorder(enemy); }

    // Evasion is restored ahead of the ready test, so even a call that starts no attack ends a
    // value left raised by a leap. The roar needs room for more young, a roll of 1 and a place off
    // the border; in other cases it claws.
    void attack(Enemy& enemy) override {
        enemy.stats->extendedStats[StatId::Eva] = evade_;
        if (!enemy.readyAttack) return;
        faceTarget(enemy);
        const bool roar = canRoar_ && youngCount(enemy) < maxDispatch(enemy) && roll(1, 4) == 1 && !onBorder(enemy);
        begin(enemy, roar ? "roar" : "attack-1");
        enemy.readyAttack = false;
    }

    // Moves each attack on to its next phase: jump, afterjump and squash() for the roll;
    // attack-jump, afterjump and crouch() for the leap. The ended phase is kept apart from the
    // frame tests, so a sequence whose last frame matches a number doesn't run that step again at
    // its end.
    void spriteEvent(Enemy& enemy, const platform::SpriteEvent& ev) override {
        const std::string& seq = ev.sequence;
        const bool began = ev.phase == "began", ended = ev.phase == "ended";
        // A leap cut short before land() leaves evasion at 1000; the next walk event puts it back.
        if (seq == "walk" && enemy.stats->getExtended(StatId::Eva) != evade_)
            enemy.stats->extendedStats[StatId::Eva] = evade_;
        if (seq == "jump") {
            if (ev.frame == 3 && !ended) rise(enemy);
            if (ended) enemy.setState("afterjump");
        } else if (seq == "afterjump" && ended) {
            // Roll and leap start the wait for the next attack here, with phases still to run;
            // claw, slash and roar start theirs when their own sequence ends.
            enemy.waitToAttack();
            enemy.stats->unaffected = true;
            if (enemy.fsm->current() == "roarorjump") crouch(enemy);
            else squash(enemy);
        } else if (seq == "attack-jump") {
            if (began) {
                enemy.canRetaliate = false;
                enemy.stats->extendedStats[StatId::Eva] = JUMP_EVADE;
                enemy.stats->unaffected = true;
            }
            // A hop during the sequence: a distance of 80 in 400 ms makes a speed of 200.
            if (ev.frame == 3 && !ended) slide(enemy, forwardX(enemy, 80), 400);
            if (ended) {
                enemy.setState("afterjump");
                enemy.stats->unaffected = true;
                enemy.canRetaliate = false;
            }
        } else if (seq == "attack-2") {
            if (began) enemy.canRetaliate = false;
            if (ev.frame == 4 && !ended) fieldEffect(enemy, "armadillo-slash", "slash-effect", 139, -60);
            if (ended) endSlash(enemy);
        } else if (seq == "roar") {
            if (ev.frame == 2 && !ended && !began) callYoung(enemy);
            if (ended) enemy.stats->unaffected = false;
        }
        if (ended && (seq == "attack-1" || seq == "attack-2" || seq == "roar")) enemy.waitToAttack();
    }

    // Death can come in mid-leap, with the bodies off and the group at alpha 0, or in a squash
    // that has changed the sprite's size. The transitions go first, because a running one would
    // write over the values put back after it.
    void ondie(Enemy& enemy) override {
        // Whatever move was under way ends with the boss: no release, no landing, no slide.
        cancelTransition();
        endSlide(enemy);
        setBodiesActive(enemy, true);
        if (enemy.group) enemy.group->alpha = 1;
        restoreShape(enemy);
    }
    // Transitions and both timers are held together so their relative timing survives: the fall,
    // the landing and the roll off are delays counted from one moment.
    void pause(const std::string&) override {
        for (auto& [n, t] : transitions_) OwnClock::pause(t);
        OwnClock::pause(timer_);
        OwnClock::pause(slideTimer_);
    }
    void resume() override {
        for (auto& [n, t] : transitions_) OwnClock::resume(t);
        OwnClock::resume(timer_);
        OwnClock::resume(slideTimer_);
    }
    // Pending callbacks hold a raw pointer to the enemy, so they are cancelled before the base
    // removal.
    void remove() override {
        cancelTransition();
        DefaultState::remove();
    }

    nlohmann::json probe(const Enemy& enemy) const override {
        nlohmann::json running = nlohmann::json::array();
        for (auto& [n, t] : transitions_)
            if (t) running.push_back(n);
        // A missing shadow body is reported as active, and below a missing group as alpha 0.
        const bool bodies = enemy.shadowBody ? enemy.shadowBody->isActive() : true;
        return {{"moves", moves_},     {"transitions", running}, {"timer", static_cast<bool>(timer_)},
                {"deltaX", deltaX_},   {"evade", evade_},       {"eva", enemy.stats->getExtended(StatId::Eva)},
                {"bodiesActive", bodies}, {"unaffected", enemy.stats->unaffected},
                {"canRetaliate", enemy.canRetaliate}, {"alpha", enemy.group ? enemy.group->alpha : 0.0}};
    }

private:
    // ---- readings ------------------------------------------------------------------------------
    static bool onBorder(Enemy& enemy) {
        // Without a group there is no position to test, and the boss counts as off the border.
        return enemy.group && enemy.world.battle().cameraIsOnBorder(*enemy.group) == std::optional<std::string>("border");
    }
    static int youngCount(Enemy& enemy) { return enemy.world.battle().countEnemies({{"name", YOUNG}}); }
    static int maxDispatch(Enemy& enemy) { return static_cast<int>(ownStat(enemy, "maxDispatch", 3)); }
    static double screenX(Enemy& enemy) { return enemy.getX() + enemy.world.battle().fieldScrollX(); }
    // The flag runs against its name here: with isHeadingLeft set, movement goes toward larger x.
    // turnToward() and leftAhead() follow the same convention, so a change to one must be made in
    // all three.
    static double sign(const Enemy& enemy) { return enemy.isHeadingLeft ? 1 : -1; }
    static void turnToward(Enemy& enemy, const Creature& c) {
        if (c.getX() < enemy.getX()) enemy.headingRight();
        else enemy.headingLeft();
    }
    static double contentW() { return platform::renderer().contentWidth(); }
    static double contentH() { return platform::renderer().contentHeight(); }

    // The hero's line: within half the sprite's drawn height of the player's y.
    static std::optional<bool> onPlayerLine(Enemy& enemy) {
        // No answer without a player or a sprite, which keeps both corner conditions false; a
        // plain false would read as "off the line" and let anycorner() pass.
        Creature* p = enemy.world.player();
        if (!p || !enemy.sprite) return std::nullopt;
        // A sprite 200 high at yScale 0.5 gives 50, and a difference of exactly 50 still counts as
        // on the line.
        const double t = enemy.sprite->height() * enemy.sprite->yScale * 0.5;
        return std::abs(enemy.getY() - p->getY()) <= t;
    }
    // The counterpart of anycorner(): on the line leads to roll or slash, off it to leap or roar,
    // so one reading of the line can't satisfy both. The chance is drawn last, once the other
    // tests have passed.
    bool anylinecorner(Enemy& enemy) {
        if (!enemy.readyAttack || !(canRoll_ || canSlash_)) return false;
        auto line = onPlayerLine(enemy);
        return line && *line && roll(1, 4) == 1;
    }
    bool anycorner(Enemy& enemy) {
        if (!enemy.readyAttack || !(canLeap_ || canRoar_)) return false;
        auto line = onPlayerLine(enemy);
        return line && !*line && roll(1, 4) == 1;
    }
    // The boss must be a full sprite width past the edge it moves toward: with a width of 100 and
    // heading for larger x, x has to exceed the content width by more than 100.
    bool leftAhead(Enemy& enemy) const {
        const double x = screenX(enemy), w = enemy.sprite ? enemy.sprite->width() : 0;
        return enemy.isHeadingLeft ? x - w > contentW() : x + w < 0;
    }
    // Tells when the move is over. A roll ends when the boss has left the screen or is stuck; a
    // leap isn't over while attack-rolling runs before rollingOff_ is set; slash and roar are over
    // once the enemy is back in idle.
    bool outsidestage(Enemy& enemy) {
        const std::string seq = enemy.getState();
        if (seq == "rolling-release" || (seq == "attack-rolling" && rollingOff_)) {
            const double x = screenX(enemy), step = std::abs(x - lastX_);
            // Pushed against a wall: two short steps in a row.
            if (step < DELTA_X_THRESHOLD && deltaX_ < DELTA_X_THRESHOLD) return true;
            // Kept for the next test. Both rolling starts set deltaX_ to 1000, so one short step
            // isn't enough: a step of 2 is stored, and only a following step of, say, 1 ends the
            // move.
            deltaX_ = step;
            lastX_ = x;
            return leftAhead(enemy);
        }
        if (seq == "attack-rolling") return false; // still in the air
        return seq == "idle";
    }

    // ---- entering the moves --------------------------------------------------------------------
    void begin(Enemy& enemy, const std::string& move) {
        ++moves_[move];
        enemy.attack(move);
    }
    // Faces the player, then chooses roll or slash. The slash is taken when the roll isn't
    // available, when the boss is on the border, or by chance when the player is at the camera's
    // centre. Only the roll raises maxSpeed, and onleavespinattack() takes it back.
    void onspinattack(Enemy& enemy) {
        if (enemy.group) enemy.group->alpha = 1;
        enemy.stopMove();
        if (Creature* p = enemy.world.player()) turnToward(enemy, *p);
        std::string move = "jump";
        if (!canRoll_ || onBorder(enemy)) move = "attack-2";
        else if (Creature* p = enemy.world.player();
                 p && enemy.world.battle().cameraPositionOf(p->getX()) == std::optional<std::string>("center") &&
                 roll(1, 3) < 3)
            move = "attack-2";
        begin(enemy, move);
        enemy.readyAttack = false;
        enemy.stats->unaffected = true;
        if (move == "jump") enemy.maxSpeed = ownStat(enemy, "rollingSpeed", 1000);
    }
    void onroarorjump(Enemy& enemy) {
        if (enemy.group) enemy.group->alpha = 1;
        enemy.stopMove();
        if (Creature* p = enemy.world.player()) turnToward(enemy, *p);
        bool roar = youngCount(enemy) < maxDispatch(enemy) && roll(1, 2) == 1 && !onBorder(enemy);
        // When one of the two moves isn't available the other is forced: no leap means a roar,
        // even with the young at their limit or the boss on the border. anycorner() has already
        // ruled out that both are lacking.
        if (!canRoar_ || !canLeap_) roar = !canLeap_;
        enemy.stats->unaffected = true;
        begin(enemy, roar ? "roar" : "attack-jump");
        enemy.readyAttack = false;
    }
    void onleavespinattack(Enemy& enemy) {
        enemy.stopMove();
        // The movement speed is optional; without one the current maxSpeed stays.
        enemy.maxSpeed = enemy.stats->movementSpeed.value_or(enemy.maxSpeed);
    }

    // ---- the roll ------------------------------------------------------------------------------
    void rise(Enemy& enemy) {
        // Lifts the sprite by 50 from wherever it is; the plus 50 in squash() brings it down
        // again.
        if (!enemy.sprite) return;
        platform::TransitionParams p;
        p.to = {{"y", -50}};
        p.delta = true;
        p.time = 100;
        put("jump", enemy.sprite, p);
    }
    void squash(Enemy& enemy) {
        enemy.setState("rolling");
        if (!enemy.sprite) return;
        // Taken before the first change of width or height, so that ondie() has a size to give
        // back.
        keepShape(enemy);
        const double y0 = enemy.sprite->y;
        // Three steps scheduled at once: the drop runs from 50 to 200 ms, the squash to 350 and
        // the stretch back to 500, when the hold begins. While the height shrinks by 50, y goes 25
        // further down; for a sprite anchored at its centre that keeps the bottom edge in place.
        put("fallRolling", enemy.sprite, params({{"y", y0 + 50}}, 150, 50, "outQuad"));
        put("stretchDown", enemy.sprite, params({{"y", y0 + 75}, {"width", w0_ + 50}, {"height", h0_ - 50}}, 150, 200));
        auto up = params({{"y", y0 + 50}, {"width", w0_}, {"height", h0_}}, 150, 350);
        // The sprite has its own size again, so the kept one is let go, and the new state is the
        // one spinattack() waits for.
        up.onComplete = [this, e = &enemy](platform::DisplayObject*) {
            for (const char* n : {"fallRolling", "stretchDown", "stretchUp"}) transitions_.erase(n);
            shaped_ = false;
            e->setState("rolling-hold");
        };
        put("stretchUp", enemy.sprite, up);
    }
    void spinattack(Enemy& enemy) {
        if (enemy.getState() != "rolling-hold") return;
        const double v = enemy.maxSpeed * sign(enemy);
        // The held timer marks that the hold has begun: the first frame stops the boss and arms
        // the release, later frames only renew the velocity. That is written after the stop, which
        // would otherwise undo it. At the default rolling speed of 1000, 200 ms take it about 200
        // back.
        if (!timer_) {
            enemy.stopMove(true);
            timer_ = clock_.after(200, [this, e = &enemy] { release(*e); });
        }
        // It backs away at rolling speed before it lets go.
        enemy.velocity = Steering::Vector(-v, 0);
    }
    void release(Enemy& enemy) {
        // Let go first, so that the next roll finds no timer and can arm its own hold.
        timer_.reset();
        enemy.velocity = Steering::Vector(enemy.maxSpeed * sign(enemy), 0);
        enemy.setState("rolling-release");
        ++moves_["rolling-release"];
        // Gives outsidestage() a fresh start; short steps left from an earlier roll could end this
        // one at once.
        deltaX_ = 1000;
        lastX_ = screenX(enemy);
    }

    // ---- the leap ------------------------------------------------------------------------------
    // The one it leaps at: the selected target, or where it was walking to.
    platform::Point leapTarget(const Enemy& enemy) const {
        // Looked up anew on each call, so leap() and the placement in fall() can get different
        // points while the target moves. Once the target is gone, the enemy's walking goal takes
        // its place.
        if (const Creature* t = leapTarget_ ? Creature::byId(*leapTarget_) : nullptr) return {t->getX(), t->getY()};
        return {enemy.targetX, enemy.targetY};
    }
    void crouch(Enemy& enemy) {
        // Cleared first, so a leap without a selected target doesn't reuse the id of the last one.
        leapTarget_.reset();
        if (enemy.selectedTarget) leapTarget_ = enemy.selectedTarget->id;
        enemy.setState("attack-rolling");
        if (!enemy.sprite) return;
        keepShape(enemy);
        const double y0 = enemy.sprite->y;
        put("fallRolling", enemy.sprite, params({{"y", y0 + 50}}, 200, 0, "inExpo"));
        // The height loses 25 and y gains a further 12.5, half of it, as in squash(). stretchHold
        // has the same goals, so the sprite rests low from 350 to 500 ms, and the leap starts at
        // 550.
        const platform::PropertyTargets low = {{"y", y0 + 62.5}, {"width", w0_ + 25}, {"height", h0_ - 25}};
        put("stretchDown", enemy.sprite, params(low, 150, 200));
        put("stretchHold", enemy.sprite, params(low, 150, 350));
        auto up = params({{"y", y0 + 50}, {"width", w0_}, {"height", h0_}}, 50, 500);
        up.onComplete = [this, e = &enemy](platform::DisplayObject*) {
            shaped_ = false;
            leap(*e);
        };
        put("stretchUp", enemy.sprite, up);
    }
    // The sprite rises by two screen heights while the group drifts halfway to the target: from x
    // 100 toward 500 it goes to 300. With a content height of 640 the rise takes 1280 ms and the
    // drift 640. The bodies stay off until land() or ondie() turns them on.
    void leap(Enemy& enemy) {
        if (!enemy.sprite || !enemy.group) return;
        const double H = contentH();
        const auto t = leapTarget(enemy);
        const double px = enemy.group->x, py = enemy.group->y;
        setBodiesActive(enemy, false);
        auto up = params({{"y", enemy.sprite->y - 2 * H}}, 2 * H, 0, "outQuad");
        up.onComplete = [this, e = &enemy](platform::DisplayObject*) { fall(*e); };
        put("jumpAttack", enemy.sprite, up);
        if (enemy.shadow)
            put("jumpShadow", enemy.shadow, params({{"xScale", 0.01}, {"yScale", 0.01}}, H, 0, "outQuad"));
        put("jumpMove", enemy.group, params({{"x", px + (t.x - px) / 2}, {"y", py + (t.y - py) / 2}}, H));
    }
    // One schedule counted from the top of the leap: at 500 ms the boss is put at its target and
    // shown, at 500 + F it lands, at 700 + F it rolls off. A content height of 640 gives an F of
    // 1200, so it lands at 1700 ms and leaves at 1900. Sprite and group are used untested because
    // leap() returns early without them.
    void fall(Enemy& enemy) {
        const double H = contentH(), F = 0.75 * H * FALL_DURATION_FACTOR;
        const double w = enemy.sprite->width(), h = enemy.sprite->height();
        enemy.group->alpha = 0;
        for (const char* n : {"jumpAttack", "jumpShadow", "jumpMove"}) cancel(n);
        OwnClock::cancel(timer_);
        timer_ = clock_.after(500, [this, e = &enemy] {
            timer_.reset();
            // The landing point is settled here; whatever the target does during the fall no
            // longer moves it.
            const auto t = leapTarget(*e);
            e->setPosition(t.x, t.y);
            e->stats->unaffected = false;
            e->group->alpha = 1;
        });
        auto down = params({{"y", -55}}, F, 500, "inQuad");
        down.onComplete = [this, e = &enemy](platform::DisplayObject*) { land(*e); };
        put("fallAttack", enemy.sprite, down);
        if (enemy.shadow)
            put("fallShadow", enemy.shadow, params({{"xScale", SHADOW_X_SCALE}, {"yScale", SHADOW_Y_SCALE}}, F, 500, "inQuad"));
        put("stretchDown", enemy.sprite, params({{"y", -20}, {"width", w + 50}, {"height", h - 50}}, 100, 500 + F, "outExpo"));
        auto up = params({{"y", -55}, {"width", w}, {"height", h}}, 100, 600 + F, "inExpo");
        up.onComplete = [this, e = &enemy](platform::DisplayObject*) { exitLeap(*e); };
        put("stretchUp", enemy.sprite, up);
    }
    // The bodies come back before the hit is tested, and the attack boundary is set before the
    // event that asks for the collision check. Where the sheet marks no attack on attack-rolling,
    // no check is sent and just the effects and the sound remain.
    void land(Enemy& enemy) {
        ++moves_["landing"];
        setBodiesActive(enemy, true);
        enemy.stats->extendedStats[StatId::Eva] = evade_;
        enemy.stats->unaffected = false;
        enemy.canRetaliate = true;
        if (auto mark = enemy.sheet->isAttackFrame("attack-rolling", -1)) {
            enemy.attackBoundary = enemy.sheet->attackBoundaryFor("attack-rolling", -1);
            scene.dispatchEvent("checkBoundaryCollision", {{"source", enemy.id},
                                                           {"type", Fields::sceneKindName(enemy.world.sceneKind())},
                                                           {"dashVal", *mark}});
        }
        const auto tint = backgroundOverlay();
        groundEffect(enemy, "crack", enemy.getX(), enemy.getY(), "center", 1, tint);
        groundEffect(enemy, "shard", enemy.getX(), enemy.getY() - 70, "sorted", 1.5, tint);
        enemy.world.playSound("bam");
    }
    // Hops on from the landing place, half a screen height up in H ms and down in the next H,
    // while the body slides along its heading. 2 * W in 2.5 * W ms is a speed of 800, whatever the
    // screen width.
    void exitLeap(Enemy& enemy) {
        const double H = contentH(), W = contentW(), y2 = enemy.sprite->y;
        enemy.stats->unaffected = false;
        for (const char* n : {"fallAttack", "fallShadow", "stretchDown", "stretchUp"}) cancel(n);
        put("jumpAttack", enemy.sprite, params({{"y", y2 - H / 2}}, H, 0, "outQuad"));
        put("fallAttack", enemy.sprite, params({{"y", y2}}, H, H, "inQuad"));
        slide(enemy, 2 * W * sign(enemy), 2.5 * W);
        // From here outsidestage() treats attack-rolling as a roll that can leave the screen or
        // get stuck, so the values for its step test are set as well.
        rollingOff_ = true;
        deltaX_ = 1000;
        lastX_ = screenX(enemy);
    }

    // ---- the slash and the roar ----------------------------------------------------------------
    void endSlash(Enemy& enemy) {
        enemy.stats->unaffected = false;
        enemy.canRetaliate = true;
        // The turn comes first: sign() reads the heading after it, so the step given by the sheet
        // goes along the new heading. Without a step the boss stays where it is.
        if (enemy.isHeadingLeft) enemy.headingRight();
        else enemy.headingLeft();
        if (auto step = enemy.sheet->getMoveOnSequence("attack-2", -1))
            enemy.setPosition(enemy.getX() + step->x * sign(enemy), enemy.getY() + step->y);
    }
    void callYoung(Enemy& enemy) {
        const double s = sign(enemy);
        // Room was tested once, before the roar, and not for each call: with a limit of 3 and two
        // young alive, three more are still asked for.
        for (int i = 0; i < 3; ++i) {
            Creature* c = callEnemy(enemy, YOUNG, enemy.getX() + 25 * s, enemy.getY() - 25,
                                    enemy.level + SUMMON_LEVEL_LOW, enemy.level + SUMMON_LEVEL_HIGH, false);
            // A call that yields no creature makes the cast null, and nothing is dispatched.
            if (auto* young = dynamic_cast<Enemy*>(c)) baby_dillo::dispatch(*young);
        }
        enemy.world.playSound("roar");
    }

    // ---- owned transitions ---------------------------------------------------------------------
    static platform::TransitionParams params(platform::PropertyTargets to, double time, double delay = 0,
                                             const std::string& easing = "linear") {
        platform::TransitionParams p;
        p.to = std::move(to);
        p.time = time;
        p.delay = delay;
        p.easing = easing;
        return p;
    }
    void put(const std::string& name, const std::shared_ptr<platform::DisplayObject>& target,
             platform::TransitionParams p) {
        // One transition per name: the earlier holder is cancelled before the new one takes its
        // place.
        cancel(name);
        transitions_[name] = clock_.to(target, std::move(p));
    }
    void cancel(const std::string& name) {
        auto it = transitions_.find(name);
        if (it == transitions_.end()) return;
        OwnClock::cancel(it->second);
        transitions_.erase(it);
    }
    // Rolled by its body at the pace that covers dx in ms, so a wall stops it as any other move.
    void slide(Enemy& enemy, double dx, double ms) {
        if (ms <= 0) return;
        const double v = dx * 1000 / ms;
        // Raised if needed but not lowered, so a faster pace already given stays until endSlide()
        // returns to the movement speed.
        enemy.maxSpeed = std::max(enemy.maxSpeed, std::abs(v));
        enemy.velocity = Steering::Vector(v, 0);
        sliding_ = true;
        OwnClock::cancel(slideTimer_);
        slideTimer_ = clock_.after(ms, [this, e = &enemy] { endSlide(*e); });
    }
    // May be called when nothing slides: the timer and rollingOff_ are cleared either way, but
    // velocity and maxSpeed are touched only if slide() had taken them over.
    void endSlide(Enemy& enemy) {
        OwnClock::cancel(slideTimer_);
        slideTimer_.reset();
        rollingOff_ = false;
        if (!sliding_) return;
        sliding_ = false;
        enemy.stopMove(true);
        enemy.maxSpeed = enemy.stats->movementSpeed.value_or(enemy.maxSpeed);
    }
    // Drops scheduled work and nothing else; sliding_, the sprite's size, the bodies and the alpha
    // stay as they are, so callers that need them back restore them separately.
    void cancelTransition() {
        for (auto& [n, t] : transitions_) OwnClock::cancel(t);
        transitions_.clear();
        OwnClock::cancel(timer_);
        OwnClock::cancel(slideTimer_);
    }
    // The sprite's size before a squash, given back when the squash is cut short.
    void keepShape(Enemy& enemy) {
        // Keeps the first size: a second squash before the first has finished would otherwise
        // record the squashed size as the normal one.
        if (shaped_) return;
        w0_ = enemy.sprite->width();
        h0_ = enemy.sprite->height();
        shaped_ = true;
    }
    void restoreShape(Enemy& enemy) {
        if (!shaped_ || !enemy.sprite) return;
        enemy.sprite->setWidth(w0_);
        enemy.sprite->setHeight(h0_);
        shaped_ = false;
    }

    std::map<std::string, platform::TransitionHandle> transitions_;
    platform::TimerHandle timer_, slideTimer_;
    std::map<std::string, int> moves_;
    std::optional<int> leapTarget_; // by id: a target gone meanwhile is never read
    // deltaX_ and lastX_ are the last step and screen position of a roll; w0_ and h0_ have a
    // meaning only while shaped_ is set.
    double evade_ = 0, deltaX_ = 0, lastX_ = 0, w0_ = 0, h0_ = 0;
    bool shadowScaled_ = false, shaped_ = false, sliding_ = false, rollingOff_ = false;
    bool canRoll_ = true, canLeap_ = true, canRoar_ = true, canSlash_ = true;
    OwnClock clock_;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(const std::string&) { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::Enemies::armadillo
