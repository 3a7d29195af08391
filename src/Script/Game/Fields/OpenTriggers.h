#pragma once
// The places of the current map where the story goes on if the hero steps on
// them or acts on them now: event spots, doors whose way through starts a scene,
// townspeople whose talk starts one and talk spots whose dialog starts one, each of a scene still to come (a recurring one only while it is the story's next step) whose
// start test passes. Asking changes nothing: the minimap marks them.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Script::Game::Fields {

class BuildingManager;
class EventManager;
class FieldObjectManager;
class NPCManager;
class World;

struct StorySpot {
    enum class Kind { Spot, Door, Person, Talk };
    std::string event;
    double x = 0, y = 0; // the spot's centre on the field
    Kind kind = Kind::Spot;
};

// Into `out`, which then holds exactly the open spots: asked every few frames, it
// reuses out's elements and their names' room, so a steady map takes nothing from the heap.
void openStorySpots(const EventManager& events, const NPCManager* npcs, const FieldObjectManager* objects,
                    const BuildingManager* doors, World& world, std::vector<StorySpot>& out);

// The first spot of the map that the story brought in at its stage (its record gated on a
// started event) for a story event still to come whose start test passes: while one stands,
// the dungeon holds its clear, since the story waits there.
std::optional<StorySpot> heldStoryStep(const EventManager& events, World& world);

// The scenes a dialog script starts from its answers' calls.
std::vector<std::string> scenesStartedBy(const nlohmann::json& script);

} // namespace Script::Game::Fields
