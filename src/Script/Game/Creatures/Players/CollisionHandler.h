#pragma once
// Turns the contacts of the hero's body into game actions: the action
// sensors it stands in, the items under it, the map's enemy, gate, quest and
// story triggers, water zones and the building areas that fade out.
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Physics.h"
#include "Script/Game/Fields/Watched.h"

namespace Script::Game::Fields {
class ActionSensor;
}
namespace Script::Game::Creatures {
class Player;
}

namespace Script::Game::Creatures::Players {

class CollisionHandler {
public:
    static constexpr const char* HANDLED_ID[] = {"oil", "fireburst", "quicksand"};

    void reset(Player& player);
    void collision(Player& player, const platform::ContactEvent& event);
    // The minimap's replay of an exit that was inactive when stepped on, once it is open.
    void replayPendingPortal(Player& player);

    Fields::Touching<Fields::ActionSensor> actionIndicatorStack;
    int counter = 0; // minus the hidden-dialog sensors the hero stands in
    bool hidePortal = false;
    std::optional<platform::ContactEvent> pendingPortalEvent;
    // Why the door he stands on does not act: the lower line says it while he stands there, other
    // sensors he meets on it (a talk spot beside the door) and all.
    std::string shutSaid;

private:
    bool actionContact(Player& player, const platform::ContactEvent& event, platform::DisplayObject& other);
    void trigger(const platform::ContactEvent& event, platform::DisplayObject& other);
    void mapSensor(Player& player, const platform::ContactEvent& event);
    nlohmann::json fade_; // a building's fade, kept with its room: a crowd pushes the hero in and out
};

} // namespace Script::Game::Creatures::Players
