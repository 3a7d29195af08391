// The kinds whose alias names a pose and that do nothing more: when such an
// NPC shows "idle" (placed, done talking, or set so by a scene) it takes its
// pose at the next event.
#include <memory>

#include "Script/Game/Creatures/NPCs/Shared.h"
#include "Script/Game/Creatures/NPCs/SpecialStates.h"

namespace Script::Game::Creatures::NPCs::aliaspose {

namespace {
std::unique_ptr<DefaultState> make(std::vector<PoseRule> rules, std::vector<std::string> from = {"idle"}) {
    return std::make_unique<AliasPoseState>(std::move(rules), std::move(from));
}
} // namespace

std::unique_ptr<DefaultState> kid5() { return make({PoseRule{"child-event10", "sob"}}); }
std::unique_ptr<DefaultState> kid6() {
    return make({{"Cry-Kid", "cry"}, {"child-event9", "sob"}, {"side-quest-33-1", "sob"}});
}
std::unique_ptr<DefaultState> kid7() { return make({{"Cry-Kid", "cry"}, {"child-event8", "sob"}}); }
std::unique_ptr<DefaultState> soldierStand() {
    return make({{"swordman", "swordman", true}, {"rider", "rider", true}, {"archer", "archer", true}});
}
std::unique_ptr<DefaultState> soldierCorpse() { return make({PoseRule{"", ""}}); }
// A fallen Balir stays down even when a talk switched him to "talk".
std::unique_ptr<DefaultState> balirSword() { return make({{"dead", "dead", true}}, {"idle", "talk"}); }
std::unique_ptr<DefaultState> clothTenda() {
    return make({{"1", "idle-1", true}, {"2", "idle-2", true}, {"3", "idle-3", true}});
}
std::unique_ptr<DefaultState> jafar() { return make({{"dead", "dead", true}}); }
std::unique_ptr<DefaultState> lila() {
    return make({{"downlefthoody", "stand-downlefthoody", true},
                 {"uplefthoody", "stand-uplefthoody", true},
                 {"upleft", "stand-upleft", true},
                 {"downleft", "stand-downleft", true}});
}
std::unique_ptr<DefaultState> manasseh() { return make({{"dead", "dead", true}, {"laying", "laying", true}}); }
std::unique_ptr<DefaultState> weaver() { return make({{"green", "idle-green"}, {"blue", "idle-blue"}, {"", "idle-red"}}); }
std::unique_ptr<DefaultState> ziba() { return make({PoseRule{"ziba-tied", "tied-tired"}}); }

} // namespace Script::Game::Creatures::NPCs::aliaspose
