// The ayn never walks and no blow reaches it: it waits unseen, comes out of
// smoke beside its target, looses one spirit arrow and vanishes again. Now and
// then it shows itself at the edge of the view instead, plants a great arrow
// (an enemy of its own, the only way to hurt the ayn) and opens a gate of
// light that shoots spirit arrows across the screen.
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/JsonReader.h"
#include "platform/Physics.h"
#include "platform/Renderer.h"
#include "Script/Game/Creatures/AynGate.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Component/Projectile.h"
#include "Script/Game/Creatures/Component/Stats.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Creatures/Djinn.h"
#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Script/Game/Creatures/Enemies/KindTools.h"
#include "Script/Game/Creatures/Enemies/SpecialStates.h"
#include "Script/Game/Creatures/Enemies/StatNumber.h"
#include "Script/Game/Creatures/Enemies/ayn-arrow/Parent.h"
#include "Script/Game/Fields/BattleSide.h"
#include "Script/Game/Fields/World.h"

namespace Script::Game::Creatures::Enemies::ayn {

namespace {
// A roll of 1 to 100 at or below this picks the gate attack, so 20 means one attack in five, and
// fewer in practice because gateAllowed can still refuse it.
constexpr long SPECIAL_ATTACK_RATE = 20;
// World limits for the place where the gate attack shows the ayn. Ordinary attacks are not held to
// them.
constexpr double LEFT_BOUND = 2950, RIGHT_BOUND = 3300, UPPER_BOUND = 2520, LOWER_BOUND = 2900;
constexpr double ARROW_DISTANCE = 200;
constexpr double FADE_TIME = 250;
// Both ends are equal, so the roll in goUp and goDown gives 3 each time and the bob swings between
// +3 and -3. Keep the minimum no greater than the maximum if they are changed.
constexpr long MIN_DELTA = 3, MAX_DELTA = 3;
// Stands in for the target's position in normalAttack when no target is selected.
constexpr platform::Point FALLBACK{3000, 2700};
constexpr const char* ARROW = "ayn-arrow";

// One showing runs through the machine and the sprites in turn. The idle frame asks for "attack",
// onattack picks a target and plays the "start" smoke, and attack chooses the arrow or the gate.
// The sequences of that attack then drive spriteEvent, which ends the showing with the "end"
// smoke, and onSmoke sends the machine back to idle. Fades, smoke and gate share the members
// below, so anything that breaks off a showing must clear them together.
class SpecialState final : public DefaultState {
public:
    // No events: the machine moves only by changes asked for the next frame.
    Machine::Options options() override {
        auto o = DefaultState::options();
        o.events.clear();
        // The hidden ayn only watches readyAttack here. Leaving idle is put off to the next frame
        // rather than done inside the frame callback.
        o.frames["idle"] = [](Enemy* e, const platform::FrameEvent&) {
            if (e && e->readyAttack && e->fsm) e->fsm->changeAtNextFrame("attack");
        };
        return o;
    }

    // Runs again for an enemy that is set up anew. The sprites are built only when there is no
    // smoke yet, that is the first time or after remove() has dropped them. Old fades are
    // cancelled first, so none of them can finish into the new life.
    void reset(Enemy& enemy) override {
        DefaultState::reset(enemy);
        arrowDispatched_.reset();
        cancelAll();
        if (!smoke_) build(enemy);
        for (auto* s : {&smoke_, &effect_, &light_}) (*s)->isVisible = false;
        // An empty state makes onSmoke ignore whatever the smoke sprite still reports.
        smokeState_.clear();
        for (auto* b : {&enemy.shadowBody, &enemy.hitBody})
            if (*b) (*b)->setActive(false);
        onidle(enemy);
    }

    // The hidden wait.
    void onidle(Enemy& enemy) override {
        // Forgetting the target here makes onattack choose afresh for each showing.
        enemy.selectedTarget = nullptr;
        if (enemy.group) enemy.group->isVisible = false;
        enemy.stopMove();
        enemy.setState("idle");
        enemy.waitToAttack();
    }

    // With no target, because the player is absent or invulnerable, it falls back to the hidden
    // wait and starts the wait again. Otherwise the group must be made visible here, since onidle
    // hid it, and the smoke covers the fade in.
    void onattack(Enemy& enemy) override {
        Creature* target = findTarget(enemy);
        if (!target) return onidle(enemy);
        enemy.selectedTarget = target;
        enemy.group->isVisible = true;
        summonEffect(enemy, "start");
    }

    void attack(Enemy& enemy) override {
        if (!enemy.readyAttack) return;
        // Both dice are thrown before the choice. The second one means a side of the screen for
        // the gate attack and one of four sides of the target for the normal attack.
        const long special = roll(1, 100), position = roll(1, 100);
        if (special <= SPECIAL_ATTACK_RATE && gateAllowed(enemy)) gateAttack(enemy, position);
        else normalAttack(enemy, position);
        // Cleared last, so that later calls during the same showing stop at the check above and
        // only one attack comes out.
        enemy.readyAttack = false;
    }

    // The attack sequences act as the timetable: a given frame of a given sequence starts the next
    // step. The tests on the phase keep the "began" event, which can carry a frame number too,
    // from setting off a step meant for a later frame.
    void spriteEvent(Enemy& enemy, const platform::SpriteEvent& ev) override {
        if (!smoke_) return; // shown before its first reset
        const std::string& seq = ev.sequence;
        const bool began = ev.phase == "began";
        if (seq == "special-attack") {
            if (ev.frame == 5 && !began) {
                Component::EffectConfig c;
                c.sequence = "ayn-cast-special";
                c.x = 44;
                c.y = -68;
                enemy.displayEffect("ayn-cast", c);
            } else if (ev.frame == 10 && !began) {
                displayArrowEffect(enemy);
            }
        } else if (seq == "special-attack-loop") {
            // The gate is worked by the passes of this loop, not by a timer, so the speed of the
            // animation sets the pace of the arrows.
            gateLoop(enemy, ev);
        } else if (seq.rfind("after-attack-", 0) == 0) {
            if (began) summonEffect(enemy, "end");
        } else if (seq == "die-arrow") {
            // The flag keeps a sequence that begins again from starting a second bob on top of the
            // first.
            if (began && !bobbing_) goUp(enemy);
        } else if (ev.frame == 1) {
            // The first frame of any other sequence clears leftovers of the last showing, so a
            // gate or a light cannot stay on into the next one.
            light_->isVisible = false;
            gate_.hide();
        }
    }

    // Everything half done is dropped before the death smoke starts. Cancelling the fades matters
    // most: the closing gate's fade would otherwise call for an "end" smoke of its own, and the
    // arrow's flight would still end in plantArrow. Emptying the arrow count stops gateLoop from
    // shooting on.
    void ondie(Enemy& enemy) override {
        if (!smoke_) return;
        for (auto& [n, t] : trans_) OwnClock::cancel(t);
        trans_.clear();
        for (auto* s : {&smoke_, &effect_, &light_}) (*s)->pause();
        smokeState_.clear();
        gate_.hide();
        shamArrow_->isVisible = false;
        arrowDispatched_.reset();
        if (enemy.group->isVisible) {
            summonEffect(enemy, "end");
        } else {
            // It comes out to die where it can be seen; the smoke then takes it away.
            enemy.group->isVisible = true;
            // The dying ayn comes out with "start", and when that smoke has ended onSmoke sees
            // that it is dying and plays "end".
            summonEffect(enemy, "start");
        }
    }

    // Only sprites that are playing at this moment are noted down, so resume() does not start one
    // that had already stopped. The bob has its own handle outside the map and must be paused
    // beside it.
    void pause(const std::string&) override {
        for (auto& [n, t] : trans_) OwnClock::pause(t);
        OwnClock::pause(bounceTrans_);
        paused_.clear();
        for (auto* s : {&shamArrow_, &smoke_, &effect_, &light_})
            if (*s && (*s)->isPlaying()) {
                (*s)->pause();
                paused_.push_back(*s);
            }
    }
    void resume() override {
        for (auto& [n, t] : trans_) OwnClock::resume(t);
        OwnClock::resume(bounceTrans_);
        for (auto& s : paused_) s->play();
        paused_.clear();
    }
    // Dropping the sprites also switches the other methods off: spriteEvent and ondie return at
    // once while there is no smoke, and the next reset() sees the same sign and builds everything
    // again.
    void remove() override {
        cancelAll();
        for (auto* s : {&shamArrow_, &smoke_, &effect_, &light_})
            if (*s) (*s)->removeSelf(), s->reset();
        gate_.remove();
        paused_.clear();
        smokeState_.clear();
        arrowDispatched_.reset();
        specialArrow_ = 0;
        DefaultState::remove();
    }

    // The attack and arrow counters are never set back by reset() or remove(), so they count over
    // the whole life of this object, while the other values tell the present moment.
    nlohmann::json probe(const Enemy& enemy) const override {
        return {{"visible", enemy.group && enemy.group->isVisible},
                {"arrowDispatched", arrowDispatched_ ? nlohmann::json(*arrowDispatched_) : nlohmann::json()},
                {"gateOpen", gate_.isOpen()},
                {"smoke", smokeState_},
                {"specialArrow", specialArrow_},
                {"normalAttacks", normalAttacks_},
                {"gateAttacks", gateAttacks_},
                {"spiritArrows", spiritArrows_},
                {"arrowTargets", arrowTargets_},
                {"bob", bobOffset_}};
    }

private:
    // ---- what it is made of ----------------------------------------------------------------
    void build(Enemy& enemy) {
        // If the projectile or its sprite cannot be loaded, an empty sprite takes its place. The
        // rest of the class can therefore use the sham arrow without a null check once build() has
        // run.
        auto arrow = Component::ProjectileDescriptor::load(ARROW);
        shamArrow_ = arrow && arrow->sprite ? ownSprite(*arrow->sprite, "Image/Projectile/ayn-arrow/sprite.png")
                                            : std::make_shared<platform::Sprite>();
        shamArrow_->standInKind = "effect";
        shamArrow_->setSequence("ayn-arrow-idle");
        shamArrow_->xScale = shamArrow_->yScale = 0.5;
        shamArrow_->isVisible = false;
        gate_.make();
        // makeSprite also fills in the sheet passed last. The sheets are kept because onSmoke asks
        // them for a rotation at each frame.
        smoke_ = SummonSheet::makeSprite(Djinn::SMOKE_SHEET, "Image/Djinn/summon-effect/smoke.png", smokeSheet_);
        effect_ = SummonSheet::makeSprite(Djinn::EFFECT_SHEET, "Image/Djinn/summon-effect/effect.png", effectSheet_);
        light_ = SummonSheet::makeSprite(Djinn::LIGHT_SHEET, "Image/Djinn/summon-effect/light.png", lightSheet_);
        smoke_->xScale = smoke_->yScale = light_->xScale = light_->yScale = 0.5;
        // One listener for good: it acts only while a smoke plays.
        smoke_->onSprite = [this, e = &enemy](const platform::SpriteEvent& ev) { onSmoke(*e, ev); };
    }
    // Also takes the bob back to rest. Without clearing the flag the next "die-arrow" would not
    // start a bob, and without the zero its first stroke would be timed from an old height.
    void cancelAll() {
        for (auto& [n, t] : trans_) OwnClock::cancel(t);
        trans_.clear();
        OwnClock::cancel(bounceTrans_);
        bobbing_ = false;
        bobOffset_ = 0;
    }
    // Each fade has a name, and a new fade under the same name cancels the one before it, so two
    // never pull at the same property. A missing object counts as finished at once: `done` still
    // runs, and a chain of steps is not held up by an enemy without a sprite or shadow.
    void fade(const std::string& name, const std::shared_ptr<platform::DisplayObject>& o,
              platform::PropertyTargets to, double ms, double delay = 0, std::function<void()> done = nullptr,
              const std::string& easing = "linear") {
        if (!o) {
            if (done) done();
            return;
        }
        platform::TransitionParams p;
        p.to = std::move(to);
        p.time = ms;
        p.delay = delay;
        p.easing = easing;
        if (done) p.onComplete = [done = std::move(done)](platform::DisplayObject*) { done(); };
        OwnClock::cancel(trans_[name]);
        trans_[name] = clock_.to(o, p);
    }

    // ---- choosing ---------------------------------------------------------------------------------
    Creature* findTarget(Enemy& enemy) {
        // The player is looked at first: while the player is invulnerable, allies are not attacked
        // either. After that the player is taken half of the time outright, and otherwise one of
        // the living allies is drawn if there are at least two.
        Creature* player = enemy.world.player();
        if (!player || (player->status && player->status->is("invulnerabled"))) return nullptr;
        if (roll(1, 100) <= 50) return player;
        auto allies = enemy.world.battle().allies();
        std::erase_if(allies, [](Creature* a) { return !a || a->isDead(); });
        // The roll counts from 1 and the list from 0. With three allies it gives 1 to 3, hence
        // places 0 to 2.
        if (allies.size() >= 2) return allies[static_cast<size_t>(roll(1, static_cast<long>(allies.size())) - 1)];
        return player;
    }
    // Must have said yes before gateAttack runs, since that method uses the player without a
    // check. It also keeps to one great arrow at a time: none may be counted in this section, and
    // the last one planted must be gone or hidden.
    bool gateAllowed(Enemy& enemy) {
        Creature* player = enemy.world.player();
        if (!player || (player->status && player->status->is("invulnerabled"))) return false;
        if (enemy.world.battle().countEnemies({{"section", enemy.section}, {"name", ARROW}}) > 0) return false;
        Creature* last = Creature::byId(specialArrow_);
        return !last || !last->group || !last->group->isVisible;
    }
    // The scale is taken without its sign, so a sprite mirrored by a negative scale still has a
    // positive width.
    double spriteWidth(const Enemy& enemy) const {
        return enemy.sprite ? enemy.sprite->width() * std::abs(enemy.sprite->xScale) : 0;
    }
    double spriteHeight(const Enemy& enemy) const {
        return enemy.sprite ? enemy.sprite->height() * std::abs(enemy.sprite->yScale) : 0;
    }

    // The ayn appears on the side of the view away from the player. Only when the player is less
    // than 50 units from the camera's centre does the roll decide. The place is one sprite width
    // inside the edge and is then held to the bounds: with the camera at 3100, half a view of 400
    // and a width of 100, the left place is 2800 and becomes 2950.
    void gateAttack(Enemy& enemy, long position) {
        Creature* player = enemy.world.player();
        const auto camera = enemy.world.battle().cameraCentre();
        const double half = platform::renderer().contentWidth() / 2, w = spriteWidth(enemy);
        double y = player->getY() + spriteHeight(enemy) / 2, x;
        bool fromLeft = position <= 50;
        if (player->getX() >= camera.x + 50) fromLeft = true;
        else if (player->getX() <= camera.x - 50) fromLeft = false;
        x = fromLeft ? camera.x - half + w : camera.x + half - w;
        x = std::clamp(std::ceil(x), LEFT_BOUND, RIGHT_BOUND);
        y = std::clamp(std::ceil(y), UPPER_BOUND, LOWER_BOUND);
        place(enemy, x, y);
        face(enemy, fromLeft);
        ++gateAttacks_;
        // The first sequence throws the great arrow, and the loop that follows it holds the gate
        // open.
        enemy.attack("special-attack", "special-attack-loop");
    }
    // Each side gets a quarter of the rolls. The ayn stands one radius off on that side and is
    // shifted by up to half a radius along the other axis. With the default radii of 200 and 100,
    // "left" puts it 200 units to the left and at most 50 above or below.
    void normalAttack(Enemy& enemy, long position) {
        const char* side = position <= 25 ? "up" : position <= 50 ? "down" : position <= 75 ? "left" : "right";
        const platform::Point anchor =
            enemy.selectedTarget ? platform::Point{enemy.selectedTarget->getX(), enemy.selectedTarget->getY()} : FALLBACK;
        const auto& radius = enemy.stats->other("minRadius");
        const long rx = static_cast<long>(statNumber(radius, "x", 200.0)), ry = static_cast<long>(statNumber(radius, "y", 100.0));
        const double hx = static_cast<double>(roll(-rx / 2, rx / 2)), hy = static_cast<double>(roll(-ry / 2, ry / 2));
        platform::Point at = anchor;
        const std::string s = side;
        if (s == "up") at = {anchor.x + hx, anchor.y - static_cast<double>(ry)};
        else if (s == "down") at = {anchor.x + hx, anchor.y + static_cast<double>(ry)};
        else if (s == "left") at = {anchor.x - static_cast<double>(rx), anchor.y + hy};
        else at = {anchor.x + static_cast<double>(rx), anchor.y + hy};
        // Never behind a wall or a body: the nearest face stops it.
        auto hits = platform::physics().rayCast(anchor.x, anchor.y, at.x, at.y);
        // The ray runs from the target outwards, so the first hit is the obstacle closest to the
        // target, and the ayn comes out on the target's side of it.
        if (!hits.empty()) at = hits.front().position;
        place(enemy, at.x, at.y);
        if (s == "left" || s == "right") face(enemy, s == "left");
        // There is no separate sequence for the right: the left one is used and the heading set
        // above turns it. The counter below keeps the real side.
        const std::string seq = s == "right" ? "left" : s;
        ++normalAttacks_[s];
        enemy.attack("attack-" + seq, "after-attack-" + seq);
    }
    // It turns where it comes out, whatever way its last attack held it.
    static void face(Enemy& enemy, bool towardPlusX) {
        enemy.persistHeading = false;
        // For this sprite headingLeft is the way toward greater x, as the callers show: an ayn to
        // the left of its target passes true.
        if (towardPlusX) enemy.headingLeft();
        else enemy.headingRight();
    }
    // The bodies are moved by hand to the same point, so they do not stay behind at the last
    // showing.
    static void place(Enemy& enemy, double x, double y) {
        enemy.setPosition(x, y);
        for (auto* b : {&enemy.shadowBody, &enemy.hitBody})
            if (*b) (*b)->setPosition(x, y);
    }

    // ---- the great arrow and the gate ------------------------------------------------------------
    void displayArrowEffect(Enemy& enemy) {
        // The flying arrow is only a sprite inside the ayn's own group, so its coordinates are
        // relative to the ayn. The real enemy comes into being when the flight is over.
        enemy.animated->insert(shamArrow_);
        shamArrow_->x = 9.5 + shamArrow_->width() * shamArrow_->xScale / 2;
        shamArrow_->y = -71;
        shamArrow_->rotation = 0;
        shamArrow_->isVisible = true;
        shamArrow_->setSequence("ayn-arrow-idle");
        shamArrow_->play();
        fade("special-arrow-forward", shamArrow_, {{"x", ARROW_DISTANCE}}, 250);
        // Starts 125 late and lasts 125, so the drop and the tilt end together with the forward
        // flight of 250. That is why the planting hangs on this fade.
        fade("special-arrow-rotation", shamArrow_, {{"y", 0}, {"rotation", 45}}, 125, 125,
             [this, e = &enemy] { plantArrow(*e); });
    }
    // Swaps the sham arrow for a real enemy at nearly the same spot, 185 units ahead of the ayn
    // and 12 above its position. An ayn that died during the flight plants nothing.
    void plantArrow(Enemy& enemy) {
        trans_.erase("special-arrow-forward");
        trans_.erase("special-arrow-rotation");
        shamArrow_->isVisible = false;
        if (enemy.isDying()) return;
        const double x = enemy.getX() + forwardX(enemy, ARROW_DISTANCE - 15), y = enemy.getY() - 12;
        auto* target = dynamic_cast<Enemy*>(callEnemy(enemy, ARROW, x, y, enemy.level, enemy.level, true));
        if (!target) return;
        // The arrow learns whose it is, so its destruction can hurt this ayn. The ayn in turn
        // keeps the arrow's id for gateAllowed.
        ayn_arrow::setParent(*target, enemy);
        specialArrow_ = target->id;
        ++arrowTargets_;
        // Any transition already set on the new enemy is cancelled and it is made opaque, so no
        // gap shows between the sham and the real arrow.
        if (target->transition) platform::transitions().cancel(target->transition);
        target->group->alpha = 1;
    }
    // Shoots one arrow in each pass of the loop. With an arrowAttack of 3, three passes shoot and
    // bring the count to 0, the fourth closes the gate and empties the count, and later passes do
    // nothing.
    void gateLoop(Enemy& enemy, const platform::SpriteEvent& ev) {
        if (ev.phase == "began") {
            displayLightEffect(enemy);
            enemy.world.playSound("ayn-gate");
            arrowDispatched_ = static_cast<int>(enemy.stats->otherNumber("arrowAttack", 16));
            acted_ = false;
            return;
        }
        if (ev.phase == "loop") acted_ = false;
        if (!arrowDispatched_ || acted_) return;
        if (*arrowDispatched_ > 0) {
            shootSpiritArrow(enemy);
            --*arrowDispatched_;
            enemy.world.playSound("ayn-arrow");
        } else {
            arrowDispatched_.reset();
            hideLightEffect(enemy);
            enemy.world.playSound("ayn-summon");
        }
        // The remaining frames of this pass find the flag set and return. The "loop" phase clears
        // it for the next pass.
        acted_ = true;
    }
    // Puts the gate at the centre of the view. The offset is counted along the ayn's facing, so it
    // changes sign when the ayn is turned: a centre 150 units in front gives 150 on either side.
    // The light and the mark fade in first, and then the light opens to full height.
    void displayLightEffect(Enemy& enemy) {
        double o = enemy.world.battle().cameraCentre().x - enemy.getX();
        if (!enemy.isHeadingLeft) o = -o;
        gate_.open(*enemy.animated, o, enemy.sprite ? enemy.sprite->y : 0, 0.2);
        fade("light-alpha", gate_.light, {{"alpha", 0.3}}, FADE_TIME);
        fade("mark-alpha", gate_.mark, {{"alpha", 0.8}}, FADE_TIME);
        fade("light-yScale", gate_.light, {{"yScale", 1}}, FADE_TIME, FADE_TIME);
    }
    // The opening in reverse: the light narrows first, then both parts fade out. The names are the
    // same as on opening, so a gate still opening is taken over cleanly. The last fade brings on
    // the smoke that ends the showing.
    void hideLightEffect(Enemy& enemy) {
        fade("light-yScale", gate_.light, {{"yScale", 0.01}}, FADE_TIME);
        fade("mark-alpha", gate_.mark, {{"alpha", 0}}, FADE_TIME, FADE_TIME);
        fade("light-alpha", gate_.light, {{"alpha", 0}}, FADE_TIME, FADE_TIME, [this, e = &enemy] {
            trans_.erase("light-alpha");
            summonEffect(*e, "end");
        });
    }
    void shootSpiritArrow(Enemy& enemy) {
        const double range = enemy.stats->otherNumber("projectileRange", 600);
        const long quarter = static_cast<long>(AynGate::LIGHT_H / 4);
        // The random height is used for both the start and the target, so each arrow flies level,
        // within a quarter of the light's height from the mark.
        const double offset = static_cast<double>(roll(-quarter, quarter)) + gate_.mark->y;
        nlohmann::json c{{"mode", "laser"},
                         {"target", {{"x", enemy.getX() + forwardX(enemy, range)}, {"y", enemy.getY() + offset}}},
                         {"sequence", "ayn-arrow-spirit"},
                         {"isNotFlipped", true},
                         {"showMiss", false}};
        if (enemy.shoot(ARROW, platform::Point{gate_.mark->x, offset}, c, false)) ++spiritArrows_;
    }

    // ---- smoke ------------------------------------------------------------------------------------
    void summonEffect(Enemy& enemy, const std::string& state) {
        double px = 0, py = 0;
        if (enemy.sheet && enemy.sheet->source) {
            platform::JsonReader in(*enemy.sheet->source, "Image.Enemy.ayn.sprite");
            px = in["effectPosition"][state]["x"].number(0, -1e4, 1e4);
            py = in["effectPosition"][state]["y"].number(0, -1e4, 1e4);
        }
        const double sx = enemy.sprite ? enemy.sprite->x : 0, sy = enemy.sprite ? enemy.sprite->y : 0;
        for (auto* s : {&smoke_, &effect_, &light_}) {
            (*s)->x = px + sx;
            (*s)->y = py + sy;
            enemy.animated->insert(*s);
        }
        // Kept empty while the sprites are set up, so that events raised by setting the frame or
        // starting to play do not reach onSmoke as part of the new smoke.
        smokeState_.clear();
        for (auto* s : {&smoke_, &effect_}) {
            (*s)->setSequence(state);
            (*s)->setFrame(1);
            (*s)->isVisible = true;
            (*s)->play();
        }
        enemy.world.playSound("ayn-summon");
        auto both = [&](double to, double ms, std::function<void()> done) {
            fade("fade-alpha", enemy.sprite, {{"alpha", to}}, ms, 0, std::move(done));
            fade("shadow-alpha", enemy.shadow, {{"alpha", to}}, ms);
        };
        // A dying ayn does not fade away: it dims to half, changes to "die-arrow" at the dimmest
        // point, and comes back to full. The change hangs on the sprite's fade alone, so it
        // happens once.
        if (state == "end" && enemy.isDying()) {
            both(0.5, FADE_TIME / 2, [this, e = &enemy] {
                e->setState("die-arrow");
                fade("fade-alpha", e->sprite, {{"alpha", 1}}, FADE_TIME / 2);
                fade("shadow-alpha", e->shadow, {{"alpha", 1}}, FADE_TIME / 2);
            });
        } else if (state == "start") {
            if (enemy.sprite) enemy.sprite->alpha = 0;
            if (enemy.shadow) enemy.shadow->alpha = 0;
            both(1, FADE_TIME, nullptr);
        } else {
            both(0, 2 * FADE_TIME, nullptr);
        }
        smokeState_ = state; // the listener takes it from here
    }
    void onSmoke(Enemy& enemy, const platform::SpriteEvent& ev) {
        if (smokeState_.empty() || ev.sequence != smokeState_) return;
        smoke_->rotation = smokeSheet_->getRotation(ev.sequence, ev.frame);
        effect_->rotation = effectSheet_->getRotation(ev.sequence, ev.frame);
        const bool start = smokeState_ == "start";
        // The light runs behind the smoke, by one frame for "start" and two for "end". It is
        // started at smoke frame 2 or 3, which in both cases gives its own frame 1.
        light_->rotation = lightSheet_->getRotation(smokeState_, ev.frame - (start ? 1 : 2));
        if (ev.frame == (start ? 2 : 3) && ev.phase != "ended") {
            light_->setSequence(smokeState_);
            light_->setFrame(1);
            light_->isVisible = true;
            light_->play();
        }
        if (ev.phase != "ended") return;
        // The name is copied and the state emptied before anything else happens, because
        // summonEffect below may set a new state that must not be wiped.
        const std::string done = smokeState_;
        smokeState_.clear();
        for (auto* s : {&smoke_, &effect_, &light_}) {
            (*s)->isVisible = false;
            if (done == "start") (*s)->pause();
        }
        const bool dead = enemy.isDying();
        if (done == "start" && dead) summonEffect(enemy, "end");
        else if (done == "end" && !dead && enemy.fsm) enemy.fsm->changeAtNextFrame("idle");
    }

    // ---- the dead ayn's bob --------------------------------------------------------------------
    double restY(const Enemy& enemy) const {
        return enemy.sheet ? enemy.sheet->offsetY(enemy.getState()) : 0;
    }
    // Moves the sprite to an offset from its resting height and, when it arrives, starts the
    // opposite stroke, so the bob goes on until its handle is cancelled. The time follows the
    // distance: the first stroke from 0 to 3 takes 375, the next from 3 to -3 takes 750.
    void bob(Enemy& enemy, double to, bool up) {
        bobbing_ = true;
        const double distance = std::abs(to - bobOffset_);
        platform::TransitionParams p;
        p.to = {{"y", restY(enemy) + to}};
        p.delay = 125;
        p.time = std::max(1.0, 125 * distance);
        p.easing = "outQuad";
        p.onComplete = [this, e = &enemy, to, up](platform::DisplayObject*) {
            bobOffset_ = to;
            if (up) goDown(*e);
            else goUp(*e);
        };
        bounceTrans_ = clock_.to(enemy.sprite, p);
    }
    void goUp(Enemy& enemy) {
        if (enemy.sprite) bob(enemy, static_cast<double>(roll(MIN_DELTA, MAX_DELTA)), true);
    }
    void goDown(Enemy& enemy) {
        if (enemy.sprite) bob(enemy, -static_cast<double>(roll(MIN_DELTA, MAX_DELTA)), false);
    }

    // Empty means no gate is at work. Zero is different: all arrows are shot, but the gate has
    // still to be closed.
    std::optional<int> arrowDispatched_;
    bool acted_ = false, bobbing_ = false;
    double bobOffset_ = 0;
    // Kept as an id and looked up on each use, so an arrow that has been destroyed leaves no
    // dangling pointer.
    int specialArrow_ = 0;
    std::shared_ptr<platform::Sprite> shamArrow_, smoke_, effect_, light_;
    AynGate gate_;
    std::shared_ptr<const SummonSheet> smokeSheet_, effectSheet_, lightSheet_;
    // Holds "start", "end" or nothing, and doubles as the name of the sequence that onSmoke
    // accepts.
    std::string smokeState_;
    std::map<std::string, platform::TransitionHandle> trans_;
    platform::TransitionHandle bounceTrans_;
    std::vector<std::shared_ptr<platform::Sprite>> paused_;
    std::map<std::string, int> normalAttacks_;
    int gateAttacks_ = 0, spiritArrows_ = 0, arrowTargets_ = 0;
    OwnClock clock_;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(const std::string&) { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::Enemies::ayn
