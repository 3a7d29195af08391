#pragma once
// What the Hadjara scenes share: their lines come from chapter 2, Lila speaks
// in her hood, and Ziv pops out beside the hero for his remarks.
#include <string>

#include "Script/Game/Creature.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

class HadjaraScene : public Event {
public:
    using Event::Event;

protected:
    void useSection(const std::string& section) { setCurrentEvent(section, 2); }

    void lilaSays(const std::string& key, const std::string& expression, const std::string& side = "left") {
        showDialog(portrait("lila-hood", expression), "/a[lila]", line(key), side, true);
    }
    void zivSays(const std::string& key, const std::string& expression, const std::string& side = "left") {
        djinn("ziv", key, expression, side);
    }

    // Ziv made visible where told, "show-event" once, then idling.
    Creature* zivComesOut(double x, double y, const std::string& heading) {
        Creature* ziv = stage.avatar();
        stage.setAvatarVisible(true);
        setPosition(ziv, x, y);
        setHeading(ziv, heading);
        startAnimation(ziv, "show-event");
        startAnimation(ziv, "idle", true, false);
        return ziv;
    }
    void zivGoesBack() {
        startAnimation(stage.avatar(), "hide-event");
        stage.setAvatarVisible(false);
    }

    // A sequence started looping, the scene going on at once.
    void loops(Creature* c, const std::string& state) { startAnimation(c, state, true, false); }
};

} // namespace Script::Game::Events
