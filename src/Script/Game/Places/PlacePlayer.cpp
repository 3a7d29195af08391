/*
 * Moves the marker by planning a whole journey ahead as delayed tweens on one clock. goTo() either
 * plans a new journey through scheduleRoads() or, when one is under way, lets reroute() replace
 * it; both lay down each dot with move(), and finishPlan() then informs the HUD. As tweens finish,
 * their callbacks update lastPlace and nextPlace, the two ends of the road under the marker, which
 * rerouting and the soldiers rely on. An old plan must be cancelled before a new one is laid, or
 * both would pull at the same group.
 */
#include "Script/Game/Places/PlacePlayer.h"

#include <cmath>

#include "Script/Game/Fields/PlaceManager.h"
#include "Script/Game/Fields/World.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Game/Places/IndicatorHandler.h"
#include "Script/Game/Places/PlaceEnemyManager.h"

namespace Script::Game::Places {

using json = nlohmann::ordered_json;
namespace Utils = Tools::Utils;

// The longer axis wins and a tie goes to the vertical: (5, 5) gives runFront. The left flag is set
// only for side runs, so front and back views are not mirrored.
Heading headingFor(double dx, double dy) {
    if (std::abs(dx) > std::abs(dy)) return {"runSide", dx < 0};
    return {dy < 0 ? "runBack" : "runFront", false};
}

PlacePlayer::PlacePlayer(Fields::PlaceManager& manager, double x, double y, const std::string& last)
    : lastPlace(last), manager_(manager) {
    displayGroup = std::make_shared<Fields::FieldDisplay<platform::Group>>();
    displayGroup->type = "Place Player";
    displayGroup->name = "placePlayer";
    displayGroup->x = x;
    displayGroup->y = y;
    auto sheet = HUDParts::UIAtlas::load("Image.Places.Player.sprite", "Image/Places/Player/sprite.png");
    sprite = sheet->newSprite(displayGroup.get(), "idle");
    sprite->standInKind = "player";
    sprite->xScale = sprite->yScale = 0.67;
    // The handler is given the group, so the group has to exist first.
    indicatorHandler = std::make_unique<IndicatorHandler>(manager, *this, *displayGroup);
    setState("idle");
}

PlacePlayer::~PlacePlayer() { clock_.cancelAll(); }

// Besides changing the picture this sets the walking pace: with the camel, "idle" becomes
// "camel-idle" and the time per dot is divided by CAMEL_SCALE. Tweens already queued keep the pace
// they were planned with.
void PlacePlayer::setState(const std::string& state) {
    const bool camel = manager_.world.hasStarted("GreatSandman-End-2");
    delayStep = camel ? DELAY_STEP / CAMEL_SCALE : DELAY_STEP;
    state_ = camel ? "camel-" + state : state;
    if (!sprite) return;
    sprite->setSequence(state_);
    sprite->play();
    // Feet on the group's origin.
    sprite->y = -0.4 * sprite->height() * std::abs(sprite->yScale);
}

// Gives null for an unknown place, a missing road or an empty one, so callers may use front() and
// back() freely. Each direction is an entry of its own, and the pointer is into the manager's
// table.
const json* PlacePlayer::road(const std::string& from, const std::string& to) const {
    auto it = manager_.adjacentList.find(from);
    if (it == manager_.adjacentList.end()) return nullptr;
    auto r = it->second.find(to);
    if (r == it->second.end() || !r->second.is_array() || r->second.empty()) return nullptr;
    return &r->second;
}

// Faces the marker along the line from the first to the last dot of its road, whatever bends lie
// between. With no road it stands idle and unmirrored.
void PlacePlayer::setCorrectSpriteForWalk() {
    const json* r = nextPlace ? road(lastPlace, *nextPlace) : nullptr;
    if (!r) {
        isHeadingLeft = false;
        setState("idle");
        if (sprite) sprite->xScale = std::abs(sprite->xScale);
        return;
    }
    const json& a = r->front();
    const json& b = r->back();
    const Heading h = headingFor(b.value("x", 0.0) - a.value("x", 0.0), b.value("y", 0.0) - a.value("y", 0.0));
    isHeadingLeft = h.left;
    setState(h.sequence);
    if (sprite) sprite->xScale = (isHeadingLeft ? -1 : 1) * std::abs(sprite->xScale);
}

// Searches the complete table, whereas goTo() plans only over the opened part, so a true here
// doesn't promise that goTo() finds a way.
bool PlacePlayer::checkAccessible(const std::string& target) const {
    return manager_.pathExist(lastPlace, target, manager_.adjacentList);
}

// Queues one tween to a dot, starting after the given delay; done selects what happens when the
// dot is reached. plannedMoves counts dots as they are queued, not as they are walked.
void PlacePlayer::move(const json& dot, double delay, Done done, std::string place, std::string next,
                       std::shared_ptr<Encounter> encounter) {
    ++plannedMoves;
    std::weak_ptr<PlacePlayer> self = weak_from_this();
    clock_.tween(displayGroup, {{"x", dot.value("x", 0.0)}, {"y", dot.value("y", 0.0)}}, delayStep, delay, "linear",
                 [self, done, place, next, encounter](platform::DisplayObject*) {
                     auto me = self.lock();
                     if (!me || me->removed_) return;
                     switch (done) {
                     case Done::Visit:
                         // Both ends of the road must change before setCorrectSpriteForWalk(),
                         // which reads them to find the new heading.
                         me->lastPlace = place;
                         me->nextPlace = next;
                         me->manager_.hud().setPlaceName(place);
                         me->setCorrectSpriteForWalk();
                         break;
                     case Done::Arrive:
                         // The journey is over: both ends name the same place, and the next goTo()
                         // plans from scratch.
                         me->onJourney = false;
                         me->lastPlace = place;
                         me->nextPlace = place;
                         me->manager_.hud().setPlaceName(place);
                         me->manager_.hud().arrive();
                         me->setState("idle");
                         break;
                     case Done::Encounter:
                         if (encounter) me->indicatorHandler->showIndicatorImmediately(*encounter);
                         break;
                     case Done::None: break;
                     }
                 });
}

// Queues the roads of the path from time offset d and returns the offset after the last dot. Each
// road's last dot is skipped, since the next road's first dot stands for that place and carries
// the Visit; only the final road gets its last dot, as the Arrive. Two roads of 4 dots give 3 + 3
// + 1 = 7 moves.
double PlacePlayer::scheduleRoads(const std::string& from, const std::vector<std::string>& path, double d) {
    bool encounterPlanned = false;
    std::string prev = from;
    const json* last = nullptr;
    for (size_t i = 0; i < path.size(); ++i) {
        const json* r = road(prev, path[i]);
        if (!r) break; // the plan's graph comes from the same table
        const int m = static_cast<int>(r->size());
        for (int j = 1; j <= m - 1; ++j) {
            const json& dot = (*r)[static_cast<size_t>(j - 1)];
            if (i > 0 && j == 1) {
                move(dot, d, Done::Visit, prev, path[i]);
            } else {
                Encounter e = indicatorHandler->random(j, m);
                // A plan holds one encounter at most; later draws are ignored. Its duration is
                // added to d, so the marker stands still that long and everything behind it
                // shifts.
                if (!encounterPlanned && !e.empty()) {
                    encounterPlanned = true;
                    move(dot, d, Done::Encounter, {}, {}, std::make_shared<Encounter>(e));
                    d += e.duration;
                } else {
                    move(dot, d, Done::None);
                }
                // Tried for many dots in one go, but the first soldier closes canSummon until its
                // timer fires, so a single plan brings at most one.
                manager_.placeEnemyManager->randomSummon();
            }
            d += delayStep;
        }
        last = r;
        prev = path[i];
    }
    if (last) {
        move(last->back(), d, Done::Arrive, path.back());
        d += delayStep;
    }
    return d;
}

// Called after nextPlace is set, because the sprite's heading is worked out from it. The day dial
// gets the length of the whole plan.
void PlacePlayer::finishPlan(double d) {
    plannedTime = d;
    manager_.hud().moveDayNight(d);
    manager_.hud().unselect();
    setCorrectSpriteForWalk();
}

// Returns true when a plan was made, false when the marker already stands at the target, and
// nothing when the call is ignored: the same target is under way, an indicator is showing or no
// path exists.
std::optional<bool> PlacePlayer::goTo(const std::string& target) {
    if ((onJourney && target == lastTarget) || indicatorHandler->isShowing()) return std::nullopt;
    lastTarget = target;
    if (onJourney) {
        double d = reroute(target);
        finishPlan(d);
        return true;
    }
    if (target == lastPlace) return false;
    auto graph = manager_.openedGraph();
    std::vector<std::string> path;
    auto from = graph.find(lastPlace);
    // A direct road is taken as it is, without asking whether a way through other places would be
    // shorter.
    if (from != graph.end() && from->second.count(target)) path = {target};
    else path = Utils::dijkstra(lastPlace, target, graph);
    if (path.empty()) return std::nullopt;
    clock_.cancelAll();
    plannedMoves = 0;
    nextPlace = path.front();
    onJourney = true;
    finishPlan(scheduleRoads(lastPlace, path, 0));
    return true;
}

// Finds where to rejoin a road by walking along the dots until the distance grows. With dots at x
// 0, 10, 20, 30 and the marker at 12 the distances run 12, 2, 8, so it gives index 2 when going on
// and 1 otherwise. If the distance doesn't grow, the last dot is taken. The list must not be
// empty.
size_t PlacePlayer::resumeIndex(const json& dots, bool goingOn) const {
    auto dist = [&](size_t k) {
        return std::hypot(dots[k].value("x", 0.0) - getX(), dots[k].value("y", 0.0) - getY());
    };
    for (size_t k = 1; k < dots.size(); ++k)
        if (dist(k) > dist(k - 1)) return goingOn ? k : k - 1;
    return dots.size() - 1;
}

// Replaces the plan in mid-road: the marker either finishes the road it is on or turns round on
// it, then follows the rest of the way. Both directions of the road are needed, since turning back
// walks the opposite entry.
double PlacePlayer::reroute(const std::string& target) {
    clock_.cancelAll();
    plannedMoves = 0;
    const std::string L = lastPlace, N = nextPlace.value_or(lastPlace), T = target;
    auto graph = manager_.openedGraph();
    const json* ln = road(L, N);
    const json* nl = road(N, L);
    if (!ln || !nl) {
        // No road under the marker: plan afresh from where it last stood.
        onJourney = false;
        auto path = Utils::dijkstra(L, T, graph);
        if (path.empty()) return 0;
        onJourney = true;
        nextPlace = path.front();
        return scheduleRoads(L, path, 0);
    }
    const size_t m = ln->size();
    const size_t nearest = resumeIndex(*ln, false) + 1; // 1-based, counted from L
    // Half the dots are enough: on a road of 6, being nearest to the third already counts as
    // almost there.
    const bool almostThere = static_cast<double>(nearest) >= static_cast<double>(m) / 2;
    // P is the way from the place behind the marker, A the way from the place ahead.
    auto P = Utils::dijkstra(L, T, graph);
    auto A = Utils::dijkstra(N, T, graph);

    bool turnBack = false;
    std::vector<std::string> rest; // the plan after the end of the road under the marker
    if (T == L) {
        // The target is the place just left, so the rest stays empty and the marker arrives there.
        turnBack = true;
    } else if (almostThere && A.size() <= P.size()) {
        // Past the middle the marker keeps going if the way from ahead has no more legs than the
        // one from behind.
        rest = A;
    } else if (P.size() == 1 && P[0] == N) {
    } else if (P.size() == 1) {
        // The target is next to the place behind by another road, so the marker returns and takes
        // that road.
        turnBack = true;
        rest = P;
    } else if (!P.empty() && P[0] == N) {
        // The way already begins with the road under the marker, so that leg is dropped: N, X, T
        // leaves X, T.
        rest.assign(P.begin() + 1, P.end());
    } else {
        turnBack = true;
        rest = P;
    }
    const json& dots = turnBack ? *nl : *ln;
    if (turnBack) {
        // Turning round swaps the ends, so lastPlace and nextPlace again describe the direction
        // being walked.
        lastPlace = N;
        nextPlace = L;
    }
    const std::string end = turnBack ? L : N;
    double d = 0;
    size_t k = resumeIndex(dots, !turnBack);
    // Stops short of the last dot, which is queued below with its own outcome.
    for (; k + 1 < dots.size(); ++k) {
        move(dots[k], d, Done::None);
        d += delayStep;
    }
    if (rest.empty()) {
        move(dots.back(), d, Done::Arrive, end);
        return d;
    }
    // Reaching this end makes it lastPlace and turns the marker towards the first place of the
    // rest.
    move(dots.back(), d, Done::Visit, end, rest.front());
    return scheduleRoads(end, rest, d);
}

// Holds the walk alone; the sprite and the indicator keep running, unlike with pause().
void PlacePlayer::pausePlayerMovement() { clock_.pause(); }
void PlacePlayer::resumePlayerMovement() { clock_.resume(); }

void PlacePlayer::pause() {
    if (sprite) sprite->pause();
    clock_.pause();
    indicatorHandler->pause();
}

void PlacePlayer::resume() {
    if (sprite) sprite->play();
    clock_.resume();
    indicatorHandler->resume();
}

// The flag makes a move callback that still gets through return without touching the HUD or the
// journey.
void PlacePlayer::remove() {
    removed_ = true;
    clock_.cancelAll();
    if (indicatorHandler) indicatorHandler->remove();
    if (sprite) sprite->removeSelf();
    if (displayGroup) displayGroup->removeSelf();
}

void PlacePlayer::setPosition(double x, double y) {
    displayGroup->x = x;
    displayGroup->y = y;
}

void PlacePlayer::insertTo(platform::Group& parent) { parent.insert(displayGroup); }

void PlacePlayer::setColorOverlay(double r, double g, double b, std::optional<double> a) {
    if (sprite) sprite->fill = platform::Color{r, g, b, a.value_or(1)};
}

nlohmann::json PlacePlayer::probe() const {
    using nlohmann::json;
    // An unset nextPlace is written as JSON null, which tells it apart from an empty name.
    return {{"x", getX()},
            {"y", getY()},
            {"lastPlace", lastPlace},
            {"nextPlace", nextPlace ? json(*nextPlace) : json()},
            {"lastTarget", lastTarget},
            {"onJourney", onJourney},
            {"sequence", state_},
            {"isHeadingLeft", isHeadingLeft},
            {"delayStep", delayStep},
            {"plannedMoves", plannedMoves},
            {"plannedTime", plannedTime},
            {"indicator", indicatorHandler ? indicatorHandler->probe() : json()}};
}

} // namespace Script::Game::Places
