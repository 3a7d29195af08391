// The wall's third room: more riders, who knew the way the hero would come.
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/RidersRoom.h"

namespace Script::Game::Events {

namespace {
constexpr RidersRoomSetting kThirdRoom{"3", 1547, 1425, 1700, 1420, {{1850, 1380}, {1890, 1470}},
                                       "zared3", "jameel2", ""};
} // namespace

const EventModule ShammasInvasion2Recurrent{"Shammas-Invasion-2-Recurrent", true, nullptr,
                                            &makeEvent<RidersRoom<kThirdRoom>>};

} // namespace Script::Game::Events
