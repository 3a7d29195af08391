#include "Script/Game/Fields/OpenTriggers.h"

#include "Script/Game/Events/EventList.h"
#include "Script/Game/Fields/EventManager.h"

namespace Script::Game::Fields {

std::vector<const TriggerArea*> openTriggers(const EventManager& events, World& world) {
    std::vector<const TriggerArea*> out;
    for (const auto& t : events.collisionTriggers) {
        if (!t || t->value.empty() || events.hasStarted(t->value) || t->value.find("-Recurrent") != std::string::npos) continue;
        const auto* module = events.findModule ? events.findModule(t->value) : Events::findEventModule(t->value);
        if (!module) continue;
        // A class of its own: its test may set the class's fields, and the manager's stay untouched.
        EventClass cls;
        cls.name = t->value;
        cls.check = module->check;
        if (cls.checkDependencies(world)) out.push_back(t.get());
    }
    return out;
}

} // namespace Script::Game::Fields
