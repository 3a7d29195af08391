#pragma once
// What the scenes in the rebels' hall share: the hall at the hour they find it,
// the music gone quiet, the hero out of sight below it until he comes in, and
// Behran, who speaks there as the rebels' leader, and Lila beside him.
#include <string>

#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

class RebelsHallScene : public Event {
public:
    using Event::Event;

protected:
    void stageTheHall(const std::string& lines, double heroX, double cameraX, double cameraY) {
        setCurrentEvent(lines, 2);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        stage.fadeOutMusic(2000);
        setBackground("rebellion-HQ", Fields::SceneKind::City, "1");
        changeSprite(player(), "City");
        setPosition(player(), heroX, 1500);
        setHeading(player(), "down");
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(cameraX, cameraY);
    }

    // Behran and Lila standing in the hall where the scene puts them, facing `side`.
    Creature* castBehran(double x, double y, const char* side = "right") {
        return getNPC("behran", cast("Behran", "freeze", x, y, nlohmann::json{side, "front"}));
    }
    Creature* castLila(double x, double y, const char* side = "right") {
        return getNPC("lila", cast("Lila", "freeze", x, y, nlohmann::json{side, "front"}));
    }

    void behranSays(const std::string& key, const std::string& expression = "serious", const std::string& side = "left") {
        named("behran", key, portrait("behran", expression), side);
    }
};

} // namespace Script::Game::Events
