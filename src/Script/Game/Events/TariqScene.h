#pragma once
// What the scenes of the scorpion's culprit and the mayor share: the square
// as the hero comes in from the quarter's lane, a start held to one period,
// and the mayor with his djinn at his side on the mansion's top floor.
#include <string>

#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Creatures/Component/Stats.h"
#include "Script/Game/Event.h"

namespace Script::Game::Events {

class TariqScene : public Event {
public:
    using Event::Event;

    // The base test with `after` started, and only in `period`.
    static bool startsIn(EventClass& cls, Fields::World& world, const char* after, const char* period) {
        cls.dependencies = {after};
        return cls.baseCheck(world) && world.stage().noonOrNightPeriod() == period;
    }

protected:
    CreatureHandle mayor;

    // The square, the hero at the lane's mouth in his town clothes, alone.
    void stageTheSquare() {
        setBackground("tariq", Fields::SceneKind::City, "1");
        changeSprite(player(), "City");
        setPosition(player(), 200, 922);
        setHeading(player(), "upright");
        stage.cameraSetPosition(200, 922);
        stage.setAvatarVisible(false);
    }
    // How the mayor's djinn shows beside him: "invisible", "visible", "appear" or "disappear".
    void fuj(const char* how) {
        if (mayor && mayor->stats) mayor->stats->setOther("fujOnEvent", how);
    }
    void mayorSays(const std::string& key) { named("mayor", key); }
    // The top floor in the fight's lines, the hero there in his battle gear;
    // Dunia asleep where he laid her, the mayor of `section` facing the stairs.
    void stageTheTopFloor(double heroX, double heroY, const char* heading) {
        setCurrentEvent("Mayor-Fight");
        setBackground("Mayor-Mansion", Fields::SceneKind::Battle, "6");
        changeSprite(player(), "Battle");
        setPosition(player(), heroX, heroY);
        setHeading(player(), heading);
    }
    void castTheTopFloor(const std::string& section, double x, double y, const char* djinn) {
        getNPC("dunia-city", cast("Dunia-sleep", "return", 2121, 364));
        mayor = addEnemy(section, "mayor", x, y, 10, 10);
        fuj(djinn);
        setHeading(mayor, "left");
    }
};

} // namespace Script::Game::Events
