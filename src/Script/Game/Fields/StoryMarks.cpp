/*
 * Keeps one image on the field's bottom layer per story spot and rebuilds the whole set only when
 * the spots or the layer contents changed.
 */
#include "Script/Game/Fields/StoryMarks.h"

#include "Script/Game/Fields/OpenTriggers.h"
#include "Script/Game/Fields/World.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Scene.h"

namespace Script::Game::Fields {

std::shared_ptr<platform::Image> newStoryMark(World& world, double x, double y) {
    auto sheet = scene.HUD && scene.HUD->sheet ? scene.HUD->sheet : HUDParts::UIAtlas::load("Image.HUD.HUD", "Image/HUD/HUD.png");
    auto mark = sheet->newImage(nullptr, "mini-map/quest-progress");
    mark->name = "storyMark";
    mark->xScale = mark->yScale = 2.4;
    mark->x = x;
    mark->y = y;
    world.somethingAdded("bottom", mark);
    return mark;
}

void StoryMarks::show(World& world, const std::vector<const StorySpot*>& spots) {
    bool same = marks_.size() == spots.size();
    // Compared by index, so the same spots in another order also cause a rebuild. A mark without a
    // parent was taken off its layer and counts as changed, even at an unchanged position.
    for (size_t i = 0; same && i < spots.size(); ++i)
        same = marks_[i]->parent() && marks_[i]->x == spots[i]->x && marks_[i]->y == spots[i]->y;
    if (same) return;
    clear();
    for (const auto* s : spots) marks_.push_back(newStoryMark(world, s->x, s->y));
}

void StoryMarks::clear() {
    for (auto& m : marks_)
        if (m->parent()) m->removeSelf();
    marks_.clear();
}

} // namespace Script::Game::Fields
