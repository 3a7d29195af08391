#include "Script/Game/Fields/OpenTriggers.h"

#include <map>

#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/StoryOrder.h"
#include "Script/Game/FieldObjects/HiddenDialog.h"
#include "Script/Game/Fields/BuildingManager.h"
#include "Script/Game/Fields/EventManager.h"
#include "Script/Game/Fields/FieldObjectManager.h"
#include "Script/Game/Fields/NPCManager.h"
#include "Script/Game/Creatures/NPC.h"
#include "Text/Dialogs.h"

namespace Script::Game::Fields {

namespace {
// A scene still to come whose start test passes. A recurring one counts only with `next`, and
// only while it is the story's next step (its predecessor seen): the siege's doors, the
// palace door after the last fight, the valley's valve carried to its socket.
bool opens(const EventManager& events, World& world, const std::string& name, bool next = false) {
    if (name.empty() || events.hasStarted(name)) return false;
    if (name.find("-Recurrent") != std::string::npos) {
        const auto before = next ? Events::storyPredecessor(name) : std::nullopt;
        if (!before || !events.hasStarted(*before)) return false;
    }
    const auto* module = events.findModule ? events.findModule(name) : Events::findEventModule(name);
    if (!module) return false;
    // A class of its own: its test may set the class's fields, and the manager's stay untouched.
    // One, made fresh each time but for the room its name and list keep: the minimap asks every few frames.
    thread_local EventClass cls;
    cls.name = name;
    cls.dependencies.clear();
    cls.onQuest.reset();
    cls.onTask.reset();
    cls.finishQuest.reset();
    cls.splitTele = nullptr;
    cls.useLoading = EventClass{}.useLoading;
    cls.check = module->check;
    cls.make = nullptr;
    return cls.checkDependencies(world);
}

void collect(const nlohmann::json& j, std::vector<std::string>& out) {
    if (j.is_object()) {
        for (const auto& [k, v] : j.items())
            if (k == "eventTrigger" && v.is_string()) out.push_back(v.get<std::string>());
            else collect(v, out);
    } else if (j.is_array()) {
        for (const auto& v : j) collect(v, out);
    }
}
} // namespace

std::optional<StorySpot> heldStoryStep(const EventManager& events, World& world) {
    for (const auto& t : events.collisionTriggers)
        if (t && events.storyGatedSpots.count(t->value) && Events::storyPredecessor(t->value) && opens(events, world, t->value))
            return StorySpot{t->value, t->x, t->y};
    return std::nullopt;
}

std::vector<std::string> scenesStartedBy(const nlohmann::json& script) {
    std::vector<std::string> out;
    collect(script, out);
    return out;
}

void openStorySpots(const EventManager& events, const NPCManager* npcs, const FieldObjectManager* objects,
                    const BuildingManager* doors, World& world, std::vector<StorySpot>& out) {
    size_t n = 0;
    auto put = [&](const std::string& event, double x, double y, StorySpot::Kind kind) {
        if (n == out.size()) out.emplace_back();
        auto& s = out[n++];
        s.event = event; // within the room the name had last time
        s.x = x;
        s.y = y;
        s.kind = kind;
    };
    for (const auto& t : events.collisionTriggers)
        if (t && opens(events, world, t->value, true)) put(t->value, t->x, t->y, StorySpot::Kind::Spot);
    if (doors)
        for (const auto& d : doors->portals) {
            if (!d || d->hidden) continue;
            // A door tries its scenes in turn: the first that opens is its spot.
            for (const auto& scene : d->eventTrigger) {
                if (opens(events, world, scene, true)) {
                    put(scene, d->getX(), d->getY(), StorySpot::Kind::Door);
                    break;
                }
            }
        }
    if (npcs)
        for (const auto& p : npcs->npcs)
            if (p && p->eventTrigger && opens(events, world, *p->eventTrigger)) put(*p->eventTrigger, p->getX(), p->getY(), StorySpot::Kind::Person);
    static const std::vector<std::shared_ptr<FieldObjects::HiddenDialog>> none;
    for (const auto& talk : objects ? objects->talkSpots : none) {
        if (!talk->spot) continue;
        // The calls of a dialog do not change with the language: read once per spot name.
        static std::map<std::string, std::vector<std::string>> started;
        auto it = started.find(talk->name);
        if (it == started.end()) {
            const auto* script = ::Text::Dialogs::instance().script(talk->name);
            it = started.emplace(talk->name, script ? scenesStartedBy(*script) : std::vector<std::string>{}).first;
        }
        for (const auto& scene : it->second)
            if (opens(events, world, scene, true)) {
                put(scene, talk->spot->x, talk->spot->y, StorySpot::Kind::Talk);
                break;
            }
    }
    out.resize(n);
}

} // namespace Script::Game::Fields
