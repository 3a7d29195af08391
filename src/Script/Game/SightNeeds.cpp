#include "Script/Game/SightNeeds.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Script/Game/Creatures/Enemy.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Field.h"
#include "Script/Game/Portal.h"
#include "platform/LayerMeasure.h"
#include "platform/PaintedOver.h"

namespace Script::Game {

namespace {
// How far (x, y) lies from the box, 0 inside it.
double gap(const platform::Bounds& b, double x, double y) {
    const double dx = std::max({b.xMin - x, 0.0, x - b.xMax}), dy = std::max({b.yMin - y, 0.0, y - b.yMax});
    return std::hypot(dx, dy);
}
} // namespace

platform::Bounds foeBody(platform::Bounds frame) {
    if (frame.empty) return frame;
    const double w = (frame.xMax - frame.xMin) / 4, h = (frame.yMax - frame.yMin) / 4;
    frame.xMin += w;
    frame.xMax -= w;
    frame.yMin += h;
    frame.yMax -= h;
    return frame;
}

void sightNeeds(const Field& field, std::vector<Fields::ScreenBox>& out, SightNeedsRoom& near) {
    out.clear();
    near.clear();
    if (!field.Player || !field.Player->group) return;
    // The hero on the screen: the boxes are measured there as drawn (a sprite's frame trimmed in
    // its cell), so the field's own shift counts alike. The foes stand in his layer: each is
    // measured from its matrix, taken once.
    const platform::LayerMeasure layer(field.Player->group->parent());
    const auto feet = layer.toContent(*field.Player->group, {0, 0});
    auto take = [&](const platform::Bounds& b, double d, double reach) {
        if (!b.empty && d <= reach) near.push_back({d, {b.xMin, b.yMin, b.xMax, b.yMax}});
    };
    auto flush = [&] {
        std::sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [d, box] : near) out.push_back(box);
        near.clear();
    };
    if (field.BuildingManager)
        for (const auto& [img, b] : field.BuildingManager->buildings)
            if (Portal::isArrowPicture(b->name) && img->visibleInTree()) {
                const auto box = platform::shownBounds(*img);
                take(box, gap(box, feet.x, feet.y), DOOR_SIGHT_REACH);
            }
    flush();
    if (field.EnemyManager)
        for (auto* e : field.EnemyManager->enemies) {
            if (!e || !e->sprite || !e->group) continue;
            // The foe he fights is the one whose feet stand nearest his; one beyond reach is not measured.
            const auto at = layer.toContent(*e->group, {0, 0});
            const double dx = at.x - feet.x, dy = at.y - feet.y, d = std::sqrt(dx * dx + dy * dy);
            if (d <= FOE_SIGHT_REACH && layer.visibleInTree(*e->group) && !e->isDead())
                take(foeBody(layer.shownBounds(*e->sprite)), d, FOE_SIGHT_REACH);
        }
    flush();
}

} // namespace Script::Game
