#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

const std::vector<const EventModule*>& eventModules() {
    static const std::vector<const EventModule*> list{&TutorialWalk,    &TutorialFight,  &TutorialFightEnd,
                                                         &TutorialPotion, &TutorialPotionEnd, &TutorialSplitTutorialDagger, &GetDagger,
                                                         &TutorialWanted, &TutorialDjinn};
    return list;
}

const EventModule* findEventModule(const std::string& name) {
    for (const auto* m : eventModules())
        if (name == m->name) return m;
    return nullptr;
}

} // namespace Script::Game::Events
