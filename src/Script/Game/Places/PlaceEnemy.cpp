/*
 * Moves one soldier through its life as a chain of timed callbacks on its own clock. fallIn()
 * drops it onto its place; on landing it either starts chase() or waits and then fades. chase()
 * plans a single leg, calls itself again on arrival and hands over to dissappear() when it runs
 * out of steps or roads. The fade ends by asking the manager to remove the soldier. Callbacks hold
 * weak pointers, so the object must already be owned by a shared_ptr when fallIn() is called.
 */
#include "Script/Game/Places/PlaceEnemy.h"

#include <cmath>

#include "Script/Game/Fields/PlaceManager.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Game/Places/PlaceEnemyManager.h"
#include "Script/Game/Places/PlacePlayer.h"
#include "Script/Tools/Utils.h"
#include "platform/Random.h"

namespace Script::Game::Places {

using nlohmann::json;

PlaceEnemy::PlaceEnemy(PlaceEnemyManager& manager, double x, double y, std::string t, std::string place)
    : type(std::move(t)), placeName(std::move(place)), manager_(manager) {
    group = std::make_shared<Fields::FieldDisplay<platform::Group>>();
    group->type = "Place Enemy";
    group->name = "placeEnemy";
    group->x = x;
    group->y = y;
    // Remembers the landing height, because fallIn() moves the group's y away from it.
    spotY_ = y;
    auto sheet = HUDParts::UIAtlas::load("Image.Places.Enemy.sprite", "Image/Places/Enemy/sprite.png");
    sprite = sheet->newSprite(group.get(), "idle");
    sprite->standInKind = "enemy";
    sprite->xScale = sprite->yScale = 0.67;
    group->isVisible = false;
    setState("idle");
}

PlaceEnemy::~PlaceEnemy() { clock_.cancelAll(); }

// Switches the animation and refits the sprite. The height is read after the sequence change
// because the offset depends on it, and isHeadingLeft must be set before the call because the
// mirroring is applied here. Taking the absolute scale first stops repeated calls from flipping
// the sprite back and forth.
void PlaceEnemy::setState(const std::string& state) {
    state_ = state;
    if (!sprite) return;
    sprite->setSequence(state);
    sprite->play();
    sprite->y = -0.4 * sprite->height() * std::abs(sprite->yScale);
    sprite->xScale = (isHeadingLeft ? -1 : 1) * std::abs(sprite->xScale);
}

void PlaceEnemy::fallIn() {
    group->isVisible = true;
    group->y = spotY_ - 400;
    std::weak_ptr<PlaceEnemy> self = weak_from_this();
    clock_.tween(group, {{"y", spotY_}}, FALLING_ANIMATION_DURATION, 0, "linear", [self](platform::DisplayObject*) {
        auto me = self.lock();
        if (!me || me->willRemoved) return;
        // Until this is cleared the manager's contact check passes over the soldier, so it can't
        // catch the marker in mid-air.
        me->falling = false;
        if (me->type == "chase") {
            me->chase();
            return;
        }
        // A soldier of any type but "chase" stands for a random 5 to 10 seconds before it fades.
        double wait = static_cast<double>(platform::rng().random(static_cast<long>(MIN_IDLE_DURATION), static_cast<long>(MAX_IDLE_DURATION)));
        me->clock_.after(wait, [self](const platform::TimerEvent&) {
            if (auto m = self.lock(); m && !m->willRemoved) m->dissappear();
        });
    });
}

// Plans one leg at a time and picks the goal anew on each call, so the soldier follows a marker
// that changes its route. Legs and rests both add to step, so after eight of them the next call
// makes it fade.
void PlaceEnemy::chase() {
    if (willRemoved || vanishing) return;
    auto& pm = manager_.manager();
    auto graph = pm.openedGraph();
    std::string goal;
    if (manager_.heroHasStealth()) {
        long n = static_cast<long>(pm.openedPlaces.size());
        if (n > 0) {
            auto it = pm.openedPlaces.begin();
            std::advance(it, platform::rng().random(1, n) - 1);
            // With the hero hidden by stealth the soldier wanders to a random opened place. The
            // draw is one-based, so with 4 places 1 to 4 become offsets 0 to 3.
            goal = *it;
        }
    } else if (pm.placePlayer) {
        // Aims at the place the marker is heading for, or at its last place when no next one is
        // set.
        goal = pm.placePlayer->nextPlace.value_or(pm.placePlayer->lastPlace);
    }
    std::weak_ptr<PlaceEnemy> self = weak_from_this();
    if (step >= MAX_STEP || goal.empty()) {
        dissappear();
        return;
    }
    if (goal == placeName) {
        // Already at the goal: it rests 2 to 4 seconds and looks again. Counting the rest as a
        // step keeps it from waiting without end.
        ++step;
        setState("idle");
        double rest = static_cast<double>(platform::rng().random(static_cast<long>(MIN_CHASE_REST_DURATION), static_cast<long>(MAX_CHASE_REST_DURATION)));
        clock_.after(rest, [self](const platform::TimerEvent&) {
            if (auto m = self.lock()) m->chase();
        });
        return;
    }
    if (!pm.pathExist(placeName, goal, graph)) {
        // Nowhere to go: it leaves rather than standing on the map for ever.
        dissappear();
        return;
    }
    auto path = Tools::Utils::dijkstra(placeName, goal, graph);
    // Points into the local graph, so it must not be carried into the callbacks below.
    const Tools::Utils::json* road = nullptr;
    if (!path.empty())
        if (auto it = graph.find(placeName); it != graph.end())
            if (auto r = it->second.find(path.front()); r != it->second.end() && r->second.is_array() && !r->second.empty())
                road = &r->second;
    if (!road) {
        dissappear();
        return;
    }
    ++step;
    // The whole leg is queued at once, each tween delayed until the one before has ended. With 5
    // dots they start at 0, 300, 600, 900 and 1200 ms, and d ends at 1500, when the arrival timer
    // fires. The random shift of up to 2 units per axis keeps soldiers from treading exactly the
    // same line.
    double d = 0;
    double lastX = getX(), lastY = getY();
    for (const auto& dot : *road) {
        lastX = dot.value("x", 0.0) + static_cast<double>(platform::rng().random(-2, 2));
        lastY = dot.value("y", 0.0) + static_cast<double>(platform::rng().random(-2, 2));
        clock_.tween(group, {{"x", lastX}, {"y", lastY}}, DELAY_STEP, d);
        d += DELAY_STEP;
    }
    // One heading serves the whole leg, taken from the present position to the last dot, so bends
    // in the road don't turn the sprite.
    const Heading h = headingFor(lastX - getX(), lastY - getY());
    isHeadingLeft = h.left;
    setState(h.sequence);
    const std::string reached = path.front();
    clock_.after(d, [self, reached](const platform::TimerEvent&) {
        auto m = self.lock();
        if (!m || m->willRemoved) return;
        m->placeName = reached;
        m->chase();
    });
}

// Fades out once only. Setting vanishing also makes a later chase() return at once, so nothing
// moves the soldier off again during the fade.
void PlaceEnemy::dissappear() {
    if (vanishing) return;
    vanishing = true;
    setState("idle");
    std::weak_ptr<PlaceEnemy> self = weak_from_this();
    PlaceEnemyManager* manager = &manager_;
    clock_.tween(group, {{"alpha", 0}}, DISAPPEAR_DURATION, 0, "linear", [self, manager](platform::DisplayObject*) {
        // The locked pointer keeps the soldier alive while the manager erases its own.
        if (auto m = self.lock()) manager->remove(*m);
    });
}

// Tests a square, not a circle: with radius 10, a marker 9 away on both axes counts as touching
// although it is about 12.7 away.
bool PlaceEnemy::isCollide(double x1, double y1, double radius) const {
    return std::abs(getX() - x1) < radius && std::abs(getY() - y1) < radius;
}

void PlaceEnemy::pause() {
    clock_.pause();
    if (sprite) sprite->pause();
}

void PlaceEnemy::resume() {
    clock_.resume();
    if (sprite) sprite->play();
}

// Stops the timers and takes the pictures off the map. The manager's list is not touched here; the
// manager drops its entry itself.
void PlaceEnemy::remove() {
    willRemoved = true;
    clock_.cancelAll();
    if (sprite) sprite->removeSelf();
    if (group) group->removeSelf();
}

json PlaceEnemy::probe() const {
    return {{"type", type}, {"placeName", placeName}, {"step", step}, {"x", getX()}, {"y", getY()},
            {"falling", falling}, {"vanishing", vanishing}, {"sequence", state_}, {"alpha", group ? group->alpha : 0}};
}

} // namespace Script::Game::Places
