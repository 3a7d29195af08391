/*
 * Turns JSON descriptions into steering obstacles and keeps them for the map. The description is
 * read into settings with numeric bounds, and the obstacle built from them is owned by the
 * obstacles list; callers get a borrowed pointer that lasts only as long as its entry. Removal,
 * singly by display object or all at once, calls remove() on an obstacle before the list frees it.
 */
#include "Script/Game/Fields/FieldObstacleManager.h"

#include <algorithm>

#include "Script/Game/Fields/World.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"

namespace Script::Game::Fields {

// Goes through removeAll so that obstacles still listed get their remove() call before the list is
// destroyed.
FieldObstacleManager::~FieldObstacleManager() { removeAll(); }

Boid::Obstacle* FieldObstacleManager::addFieldObstacle(const nlohmann::ordered_json& params) {
    platform::JsonReader in(params, "FieldObstacleManager");
    Boid::ObstacleSettings s;
    constexpr double kFar = 1e7; // beyond any map; keeps the proximity grid sane
    s.shape = in["shape"].text("circle");
    if (s.shape != "circle" && s.shape != "rectangle") {
        platform::log().warning("FieldObstacleManager: unknown obstacle shape \"" + s.shape + "\"; made a circle");
        s.shape = "circle";
    }
    s.x = in["x"].number(s.x, -kFar, kFar);
    s.y = in["y"].number(s.y, -kFar, kFar);
    s.radius = in["radius"].number(s.radius, 0, kFar);
    s.width = in["width"].number(s.width, 0, kFar);
    s.height = in["height"].number(s.height, 0, kFar);
    obstacles.push_back(Boid::Obstacle::create(world_, s));
    return obstacles.back().get();
}

void FieldObstacleManager::removeFieldObstacle(const platform::DisplayObject* group) {
    // Testing the obstacle's own group first keeps a null argument from matching an obstacle that
    // has no display object.
    auto it = std::find_if(obstacles.begin(), obstacles.end(),
                           [group](const auto& o) { return o->group && o->group.get() == group; });
    if (it == obstacles.end()) return;
    (*it)->remove();
    obstacles.erase(it);
}

void FieldObstacleManager::removeAll() {
    for (auto& o : obstacles) o->remove();
    obstacles.clear();
}

nlohmann::json FieldObstacleManager::probe() const {
    nlohmann::json out = nlohmann::json::array();
    for (auto& o : obstacles) {
        nlohmann::json j{{"shape", o->shape}, {"x", o->position.x}, {"y", o->position.y}, {"radius", o->radius}};
        if (auto* r = dynamic_cast<const Boid::RectangleObstacle*>(o.get())) {
            j["width"] = r->width;
            j["height"] = r->height;
        }
        out.push_back(j);
    }
    return out;
}

} // namespace Script::Game::Fields
