#pragma once
// The scenes below Hamid's old house, on the dungeon's sixth room: the talks
// after the credits (the hero alone, the lines with the speakers' busts) and
// zelen's release share the close, which gives the hero zelen and the world
// map by an ordinary arrival.
#include <cstddef>
#include <string>

#include "Script/Game/Event.h"

namespace Script::Game::Events {

class HamidHallTalk : public Event {
public:
    using Event::Event;

protected:
    void stageHall(const std::string& section) {
        setCurrentEvent(section, 3);
        const std::string period = stage.noonOrNightPeriod();
        stage.changePeriod(period, true);
        setBackground("DungeonHamid", Fields::SceneKind::Battle, "6", std::nullopt, std::nullopt, period);
        changeSprite(player(), "City");
        setHeading(player(), "upright");
        setPosition(player(), 5400, 2400);
        stage.setAvatarVisible(false);
        stage.cameraChase(nullptr);
        stage.cameraSetPosition(5470, 2400);
        wait(1000);
        Event::initializeEvent();
    }
    void closeHall() {
        leaveForWorldMap("DungeonHamid", [this] { unlockDjinn("zelen"); });
        Event::finishEvent();
    }
    // A talk in a row: each key's leading word names its speaker, `say(who, key)`
    // shows the line, and a short rest closes it.
    template <std::size_t N, class Say>
    void playTalk(const char* beat, const char* const (&keys)[N], Say say) {
        setBeat(1, beat);
        for (const std::string key : keys) say(key.substr(0, key.find_first_of("0123456789")), key);
        wait(600);
        Event::onEvent();
    }
    void lilaSays(const std::string& key) { showDialog(portrait("lila", "default"), "/a[lila]", line(key), "left", true); }
};

} // namespace Script::Game::Events
