// The wall's second room: two riders bar the road to the inner wall.
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/RidersRoom.h"

namespace Script::Game::Events {

namespace {
constexpr RidersRoomSetting kSecondRoom{"2", 1293, 681, 1450, 690, {{1600, 650}, {1640, 730}},
                                        "zared2", "jameel1", "guard12"};
} // namespace

const EventModule ShammasInvasion1Recurrent{"Shammas-Invasion-1-Recurrent", true, nullptr,
                                            &makeEvent<RidersRoom<kSecondRoom>>};

} // namespace Script::Game::Events
