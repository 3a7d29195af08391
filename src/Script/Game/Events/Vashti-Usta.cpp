// By the inn's table Vashti tells the hero what Payam only saw: the urn she
// talks to holds someone who answers, and he wants to be free.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Text/Dictionary.h"

namespace Script::Game::Events {

namespace {

// Plays a short dialogue at one spot of zuhal-oasis, tied to side-quest-15. The check names the
// quest on the class before the base test runs, and initializeEvent stages the field, the camera
// and two actors. Two beats of talk follow, the second bringing in ziv, and finishEvent rebuilds
// the field. Each override ends by handing on to Event's own version.
class VashtiUstaEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle vashti;
    CreatureHandle cook;

    static bool check(EventClass& cls, Fields::World& world) {
        // Must be set before baseCheck, which is handed the same cls. The id is the one
        // sideQuestScene gets below, so change both together.
        cls.onQuest = "side-quest-15";
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        sideQuestScene("side-quest-15", "zuhal-oasis", "2", 1522, 1434, "upright", Fields::SceneKind::City);
        stage.cameraSetPosition(1522, 1434);
        stage.cameraChase(nullptr);
        vashti = getNPC("woman-rebel-2", cast("Vashti", "return", 1550, 1414));
        cook = getNPC("man-3", cast("inn-cook", "return", 1442, 1422));
        // moveToLayer is given the creature itself, so an empty handle has to be skipped here.
        if (vashti) stage.moveToLayer(*vashti, "upper");
        if (cook) stage.moveToLayer(*cook, "center");
        wait(1000);
        Event::initializeEvent();
    }

    void vashtiSays(const std::string& key) { showDialog(nullptr, Text::D().name("vashti"), line(key), "right", true); }

    void onEvent() override {
        setBeat(1, "the urn");
        setHeading(vashti, "left");
        vashtiSays("woman1");
        armed("zared4", "confuse");
        vashtiSays("woman2");
        armed("zared5", "shock");
        setHeading(vashti, "right");
        vashtiSays("woman3");

        setBeat(2, "ziv");
        showSoul(1502, 1434, "right");
        setHeading(vashti, "left");
        djinn("ziv", "ziv1", "cocky");
        vashtiSays("woman4");
        armed("zared6", "troubled");
        vashtiSays("woman5");
        setHeading(vashti, "right");
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        // No beat moves the hero, so these are the staging coordinates again.
        rebuildAt("zuhal-oasis", Fields::SceneKind::City, "2", 1522, 1434);
        Event::finishEvent();
    }
};

} // namespace

const EventModule VashtiUsta{"Vashti-Usta", true, &VashtiUstaEvent::check, &makeEvent<VashtiUstaEvent>};

} // namespace Script::Game::Events
