#include "Script/Game/Fields/OpenTriggers.h"

#include <map>

#include "Script/Game/Events/EventList.h"
#include "Script/Game/FieldObjects/HiddenDialog.h"
#include "Script/Game/Fields/BuildingManager.h"
#include "Script/Game/Fields/EventManager.h"
#include "Script/Game/Fields/FieldObjectManager.h"
#include "Script/Game/Fields/NPCManager.h"
#include "Script/Game/Creatures/NPC.h"
#include "Text/Dialogs.h"

namespace Script::Game::Fields {

namespace {
bool opens(const EventManager& events, World& world, const std::string& name) {
    if (name.empty() || events.hasStarted(name) || name.find("-Recurrent") != std::string::npos) return false;
    const auto* module = events.findModule ? events.findModule(name) : Events::findEventModule(name);
    if (!module) return false;
    // A class of its own: its test may set the class's fields, and the manager's stay untouched.
    EventClass cls;
    cls.name = name;
    cls.check = module->check;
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

std::vector<std::string> scenesStartedBy(const nlohmann::json& script) {
    std::vector<std::string> out;
    collect(script, out);
    return out;
}

std::vector<StorySpot> openStorySpots(const EventManager& events, const NPCManager* npcs, const FieldObjectManager* objects,
                                      const BuildingManager* doors, World& world) {
    std::vector<StorySpot> out;
    for (const auto& t : events.collisionTriggers)
        if (t && opens(events, world, t->value)) out.push_back({t->value, t->x, t->y});
    if (doors)
        for (const auto& d : doors->portals) {
            if (!d || d->hidden) continue;
            // A door tries its scenes in turn: the first that opens is its spot.
            for (const auto& scene : d->eventTrigger) {
                if (opens(events, world, scene)) {
                    out.push_back({scene, d->getX(), d->getY()});
                    break;
                }
            }
        }
    if (npcs)
        for (const auto& n : npcs->npcs)
            if (n && n->eventTrigger && opens(events, world, *n->eventTrigger)) out.push_back({*n->eventTrigger, n->getX(), n->getY()});
    if (!objects) return out;
    for (const auto& o : objects->objects) {
        const auto* talk = dynamic_cast<const FieldObjects::HiddenDialog*>(o.get());
        if (!talk || !talk->spot) continue;
        // The calls of a dialog do not change with the language: read once per spot name.
        static std::map<std::string, std::vector<std::string>> started;
        auto it = started.find(talk->name);
        if (it == started.end()) {
            const auto* script = ::Text::Dialogs::instance().script(talk->name);
            it = started.emplace(talk->name, script ? scenesStartedBy(*script) : std::vector<std::string>{}).first;
        }
        for (const auto& scene : it->second)
            if (opens(events, world, scene)) {
                out.push_back({scene, talk->spot->x, talk->spot->y});
                break;
            }
    }
    return out;
}

} // namespace Script::Game::Fields
