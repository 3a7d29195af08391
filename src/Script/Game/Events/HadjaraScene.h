#pragma once
// What the Hadjara scenes share: their lines come from chapter 2, Lila speaks
// in her hood, and Ziv pops out beside the hero for his remarks.
#include <string>

#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/EventVideo.h"

namespace Script::Game::Events {

class HadjaraScene : public Event {
public:
    using Event::Event;

protected:
    void useSection(const std::string& section) { setCurrentEvent(section, 2); }

    // A town scene's stage at the hour it finds: the hero in his town clothes
    // where told, Ziv kept in the dagger, the camera set and the screen still black.
    void stageTown(const std::string& lines, const std::string& map, const std::string& section, double x, double y,
                   const std::string& heading, double cameraX, double cameraY) {
        useSection(lines);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        setBackground(map, Fields::SceneKind::City, section);
        changeSprite(player(), "City");
        setPosition(player(), x, y);
        setHeading(player(), heading);
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(cameraX, cameraY);
        wait(1000);
    }

    void lilaSays(const std::string& key, const std::string& expression, const std::string& side = "left") {
        showDialog(portrait("lila-hood", expression), "/a[lila]", line(key), side, true);
    }
    void zivSays(const std::string& key, const std::string& expression, const std::string& side = "left") {
        djinn("ziv", key, expression, side);
    }

    // Ziv made visible where told, "show-event" once, then idling.
    Creature* zivComesOut(double x, double y, const std::string& heading) {
        CreatureHandle ziv = stage.avatar();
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

    // The hero's shadow, hidden while he falls, climbs or swims.
    void heroShadow(bool shown) {
        if (player() && player()->shadow) player()->shadow->isVisible = shown;
    }

    // A sequence started looping, the scene going on at once.
    void loops(Creature* c, const std::string& state) { startAnimation(c, state, true, false); }

    // The hero, his allies and his soul drawn at a section's scale, which a
    // section change inside the staged map does not apply by itself.
    void sectionScale(double scale);
    // The weather shown fades away over ms; it stays on until switched off.
    void weatherFadesOut(double ms);
    void loadAndPlayVideo(const std::string& file) { playVideoStandIn(cls.name, file); }
};

} // namespace Script::Game::Events
