// Hethie, in Hadjara, takes the bandages the hero brought for the wounded of
// the death valley and tells him where she is going with them. The town is
// entered again behind black, without her.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Scene.h"
#include "Text/Dictionary.h"

namespace Script::Game::Events {

namespace {

// Plays a short hand-over with a figure looked up in the town instead of cast for the scene. Hero,
// camera and Ziv are placed relative to her while the screen is black. The black put up at the end
// of onEvent stays over the rebuild in finishEvent, and postEvent lifts it, so these three depend
// on one another.
class SideQuest370Event final : public Event {
public:
    using Event::Event;
    CreatureHandle hethie;

    static bool check(EventClass& cls, Fields::World& world) {
        cls.onQuest = "side-quest-37";
        // Quest and task are both filled in before baseCheck is called.
        cls.onTask = "side-quest-37-2";
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        setCurrentEvent("side-quest-37", kSideQuests);
        // No cast is passed, so the scene relies on her already being there, and onEvent tests the
        // handle before reading her position.
        hethie = getNPC("Hethie-3");
        Event::initializeEvent();
    }

    void hethieSays(const std::string& key) { showDialog(nullptr, Text::D().name("hethie"), line(key), "left", true); }

    void onEvent() override {
        setBeat(1, "the bandages");
        stage.fadeOutToBlack(1000, true);
        // With her at 800, 2200 the hero would go to 850, 2210 and Ziv to 890, 2170. If the handle
        // is empty, hero and camera stay where they are and Ziv is not shown.
        if (hethie) {
            setPosition(player(), hethie->getX() + 50, hethie->getY() + 10);
            setHeading(player(), "left");
            stage.cameraSetPosition(hethie->getX() + 50, hethie->getY() + 10);
            showSoul(hethie->getX() + 90, hethie->getY() - 30, "left");
        }
        setHeading(hethie, "front");
        stage.fadeInFromBlack(1000, true);
        setHeading(hethie, "right");
        hethieSays("woman6");
        armed("zared4", "default");
        hethieSays("ziv1");

        setBeat(2, "she goes");
        stage.fadeOutToBlack(1000, true);
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        rebuildAt("hadjara", Fields::SceneKind::City, "1", 885, 2243);
        // The talk about the bandages is in beat 1, but the 30 are taken here, once it is over.
        scene.dispatchEvent("discardItem", {{"itemName", "Bandage"}, {"num", 30}});
        stage.cameraSetPosition(885, 2243);
        Event::finishEvent();
    }

    void postEvent() override { stage.fadeInFromBlack(1000, false); }
};

} // namespace

const EventModule SideQuest37_0{"Side-Quest-37-0", false, &SideQuest370Event::check, &makeEvent<SideQuest370Event>};

} // namespace Script::Game::Events
