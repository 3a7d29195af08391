#pragma once
// The quest mark on the field over what starts the story's next step and has no mark of
// its own (an event spot, a door, a talk spot): the minimap's story spots, shown where the
// hero walks. On the ground, so it never covers him.
#include <memory>
#include <vector>

#include "platform/Display.h"

namespace Script::Game::Fields {

class World;
struct StorySpot;

// One mark at (x, y), added to the field's ground.
std::shared_ptr<platform::Image> newStoryMark(World& world, double x, double y);

class StoryMarks {
public:
    // A mark at each of `spots` and none elsewhere; made again only when the spots move or
    // the field's layers were emptied under them (a new map).
    void show(World& world, const std::vector<const StorySpot*>& spots);
    void clear();
    size_t shown() const { return marks_.size(); }

private:
    std::vector<std::shared_ptr<platform::Image>> marks_;
};

} // namespace Script::Game::Fields
