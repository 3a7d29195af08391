#pragma once
// What the huntsman's three meetings in the hunter's caves share: each is staged
// on its own room of the caves at the field's hour, the huntsman cast where he
// stands, and the live room handed back with the rooms behind it left out.
#include <string>

#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

struct ExpertStage {
    const char* section;
    const char* sprites; // the hero's sprite set
    double x, y;
    const char* heading;
    bool fadeMusic;
    double endX, endY;
};

class ExpertScene : public Event {
public:
    ExpertScene(Fields::World& world, EventClass& cls, const ExpertStage& stage)
        : Event(world, cls), where(stage) {}

protected:
    const ExpertStage where;
    CreatureHandle hunter;

    // The room, the hero and the huntsman; the camera on the hero unless the scene says otherwise.
    void stageRoom(double hunterX, double hunterY, bool chase = true) {
        setCurrentEvent("Expert-Meet");
        if (where.fadeMusic) stage.fadeOutMusic(2000);
        setBackground("DungeonFlies", Fields::SceneKind::Battle, where.section);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        changeSprite(player(), where.sprites);
        setPosition(player(), where.x, where.y);
        setHeading(player(), where.heading);
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(where.x, where.y);
        if (chase) stage.cameraChase(nullptr);
        hunter = getNPC("hunter", cast("Huntsman", "freeze", hunterX, hunterY, "left"));
    }
    void loop(Creature* c, const std::string& state) { startAnimation(c, state, true, false); }
    void expert(const std::string& key) { named("huntsman", key); }
    void ziv(const std::string& key, const std::string& expression = "default") { djinn("ziv", key, expression); }
    // Ziv comes out beside the hero and stays.
    void zivComesOut(double x, double y, const char* heading) {
        CreatureHandle avatar = stage.avatar();
        if (!avatar) return;
        stage.setAvatarVisible(true);
        setPosition(avatar, x, y);
        setHeading(avatar, heading);
        startAnimation(avatar, "show-event");
        loop(avatar, "idle");
    }

    void finishEvent() override {
        rebuildAt("DungeonFlies", Fields::SceneKind::Battle, where.section, where.endX, where.endY, "exclude-prior");
        Event::finishEvent();
    }
};

} // namespace Script::Game::Events
