// The race's track: ground markers, obstacles in every lane and pick-ups in
// the player's, made once and then recycled from the left end to the right;
// and the scans that find a racer's next obstacle, hit or catch.
#include "Script/Game/HUD/MiniGames/CamelRace.h"

#include "Script/Game/HUD/Screen.h"

namespace Script::Game::HUDParts::MiniGames {

using platform::Color;

namespace {
// Recycling moves at most this many objects a frame, whatever the distance run.
constexpr int MAX_MOVES = 1000;
} // namespace

// The view is centred on the distance the player has run: a travel of 1000 on a screen 480 wide
// shows 760 to 1240. With no player yet the centre is 0.
double CamelRace::trackLeft() const { return (player ? player->travel : 0) - Screen::width() / 2; }

double CamelRace::trackRight() const { return (player ? player->travel : 0) + Screen::width() / 2; }

std::shared_ptr<platform::Rect> CamelRace::trackRect(double x, double y, double w, double h, Color c, double anchorY) {
    auto r = platform::newRect(background.get(), x, y, w, h);
    // With this anchor x is the left edge, which the recycling and the scans count on. An anchorY
    // of 1 makes y the foot, 0 the top.
    r->anchorX = 0;
    r->anchorY = anchorY;
    r->fill = c;
    return r;
}

void CamelRace::updateBackground() {
    const double L = trackLeft(), R = trackRight(), H = Screen::height();
    for (int n = 0; n < MAX_MOVES && !markers.empty() && markers.front().x() + MARKER_W < L; ++n) {
        // The copy shares its rectangle with the entry erased next, so the same shape moves to the
        // back and the list stays in order of x.
        TrackObject m = markers.front();
        markers.erase(markers.begin());
        m.rect->x = markers.empty() ? L : markers.back().x() + 2 * MARKER_W;
        markers.push_back(m);
    }
    double place = markers.empty() ? L : markers.back().x() + 2 * MARKER_W;
    for (int n = 0; n < MAX_MOVES && place < R; ++n, place += 2 * MARKER_W)
        markers.push_back({trackRect(place, H, MARKER_W, MARKER_H, Color::rgb(0.5, 0.5, 0.5), 1)});
}

void CamelRace::updateObstacle() {
    const double W = Screen::width(), L = trackLeft(), R = trackRight();
    if (obstacles.size() != racers.size()) obstacles.assign(racers.size(), {});
    if (obstacles.empty()) return;
    if (obstacles[0].empty()) {
        // One draw serves a whole column, so the lanes match. With W 480 and draws of 2 the
        // columns stand 240, 690 and 1140 past the right edge.
        for (double c = W / 2; c < W || obstacles[0].size() < 3; c += 350 + 50 * static_cast<double>(draw(0, 5)))
            for (size_t i = 0; i < racers.size(); ++i)
                obstacles[i].push_back({trackRect(R + c, racers[i].bottom, OBSTACLE_W, OBSTACLE_H, Color::rgb(0, 0, 0), 1)});
        return;
    }
    // Lane 0 decides for all lanes, which needs them equal in places and length; hence one gap is
    // drawn for the whole column. A draw of 3 sets the new x 712 beyond the last.
    for (int n = 0; n < MAX_MOVES && obstacles[0].front().x() + OBSTACLE_W < L; ++n) {
        const double gap = 400 + 100 * static_cast<double>(draw(0, 5));
        for (auto& lane : obstacles) {
            TrackObject o = lane.front();
            lane.erase(lane.begin());
            o.rect->x = (lane.empty() ? o.x() : lane.back().x()) + OBSTACLE_W + gap;
            // An old hit left set would make findCollidedObstacle() skip the obstacle at its new
            // place.
            o.collided = false;
            o.jumped = 0;
            lane.push_back(o);
        }
    }
}

void CamelRace::updatePickup() {
    const double W = Screen::width(), R = trackRight(), L = trackLeft();
    if (pickups.empty()) {
        const double top = (player ? player->getSpriteTop() : 0) - 30;
        for (double c = W / 2; c < W || pickups.size() < 5; c += 200 + 50 * static_cast<double>(draw(0, 6)))
            pickups.push_back({trackRect(R + c, top, PICKUP_SIZE, PICKUP_SIZE, Color::rgb(1, 0, 1), 0)});
        return;
    }
    // A caught pick-up is reused as soon as it is at the front, even while still in view; one
    // caught further back waits its turn.
    for (int n = 0; n < MAX_MOVES && (pickups.front().x() + PICKUP_SIZE < L || pickups.front().collided); ++n) {
        TrackObject p = pickups.front();
        pickups.erase(pickups.begin());
        p.rect->x = (pickups.empty() ? p.x() : pickups.back().x()) + PICKUP_SIZE + 350 + 50 * static_cast<double>(draw(0, 4));
        p.collided = false;
        p.rect->isVisible = true;
        pickups.push_back(p);
    }
}

CamelRace::TrackObject* CamelRace::findNextCloseObstacle(size_t lane) {
    if (lane >= obstacles.size() || lane >= racers.size()) return nullptr;
    // Travel is the racer's middle, so this is its leading edge; from 520 an obstacle starting at
    // 520 to 570 counts. The pointer returned goes into the lane's vector and is stale once
    // updateObstacle() recycles.
    const double front = racers[lane].travel + Racer::WIDTH / 2;
    auto& list = obstacles[lane];
    for (size_t k = 0; k + 1 < list.size(); ++k)
        if (list[k].x() >= front && list[k].x() <= front + 50) return &list[k];
    return nullptr;
}

CamelRace::TrackObject* CamelRace::findCollidedObstacle(size_t lane) {
    if (lane >= obstacles.size() || lane >= racers.size()) return nullptr;
    const Racer& r = racers[lane];
    const double left = r.travel - Racer::WIDTH / 2;
    auto& list = obstacles[lane];
    for (size_t k = 0; k + 1 < list.size(); ++k) {
        TrackObject& o = list[k];
        // Skips what is hit already or lies behind. The list runs in order of x, so the first one
        // left settles the answer, hit or not.
        if (o.collided || o.x() + OBSTACLE_W < left) continue;
        const bool overlaps = left < o.x() + OBSTACLE_W && o.x() < left + Racer::WIDTH;
        // The foot is at y and y grows downwards: with a foot at 300 the top is 276, and a racer
        // whose bottom is at 276 or less clears it.
        const double top = o.rect->y - OBSTACLE_H;
        return overlaps && top < r.getSpriteBottom() ? &o : nullptr;
    }
    return nullptr;
}

// Only in a jump: the pick-up floats above a racer on the ground.
CamelRace::TrackObject* CamelRace::findCollidedPickup() {
    if (!player) return nullptr;
    const double left = player->travel - Racer::WIDTH / 2;
    for (size_t k = 0; k + 1 < pickups.size(); ++k) {
        TrackObject& p = pickups[k];
        if (p.collided || p.x() + PICKUP_SIZE < left) continue;
        const bool overlaps = left < p.x() + PICKUP_SIZE && p.x() < left + Racer::WIDTH;
        // Here y is the top edge. A pick-up from 170 to 178 misses a sprite whose top is at 200
        // and is caught once that top rises above 178.
        const double top = p.rect->y, bottom = top + PICKUP_SIZE;
        return overlaps && bottom > player->getSpriteTop() && top < player->getSpriteBottom() ? &p : nullptr;
    }
    return nullptr;
}

} // namespace Script::Game::HUDParts::MiniGames
