// The setting the side quests' scenes share.
#include "Script/Game/Event.h"

namespace Script::Game {

// Picks noon or night once and hands that same value to both the stage and the background, so the
// two agree. The hero is dressed, placed and turned after the background is set, and the avatar is
// left hidden.
void Event::sideQuestScene(const std::string& quest, const std::string& dungeon, const std::string& section, double x, double y,
                           const std::string& heading, Fields::SceneKind type) {
    setCurrentEvent(quest, kSideQuests);
    const std::string period = stage.noonOrNightPeriod();
    stage.changePeriod(period, true);
    setBackground(dungeon, type, section, std::nullopt, std::nullopt, period);
    changeSprite(player(), "City");
    setPosition(player(), x, y);
    setHeading(player(), heading);
    stage.setAvatarVisible(false);
}

} // namespace Script::Game
