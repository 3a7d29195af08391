// Goltas leads the hero into the quake cave's deepest hall after his buried
// seal, wanders up to the rock it lies under and finds the rock is the king
// scorpion; the hero draws and the hall is rebuilt for the fight.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

class SideQuest17Event final : public Event {
public:
    using Event::Event;
    CreatureHandle goltas;
    CreatureHandle scorpion;

    static bool check(EventClass& cls, Fields::World& world) {
        cls.onQuest = "side-quest-17";
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        sideQuestScene("side-quest-17", "DungeonQuake", "6", 2630, 2390, "right");
        // Unlike the other scenes the soul stays as the way in placed it.
        stage.setAvatarVisible(true);
        stage.cameraChase(nullptr);
        goltas = getNPC("goltas", cast("Goltas", "freeze", 2570, 2400));
        scorpion = addEnemy("6", "king-scorpion", 3300, 2400, 5, 5);
        setHeading(scorpion, "left");
        Event::initializeEvent();
    }

    void goltasSays(const std::string& key) { named("goltas", key); }

    void onEvent() override {
        wait(1000);
        setBeat(1, "the way in");
        walkTo(goltas, 2760, 2420, false);
        walkTo(player(), 2830, 2390);
        for (const char* side : {"left", "right", "left", "right"}) {
            setHeading(player(), side);
            wait(2000);
        }
        changeSprite(player(), "Event-NewRabab");
        startAnimation(player(), "preclimb-a", true);
        wait(1200);
        changeSprite(player(), "City");
        startAnimation(player(), "stand", true);

        setBeat(2, "the seal's hall");
        armed("zared3", "default");
        setHeading(goltas, "right");
        goltasSays("goltas6");
        for (const auto& [x, y] : {std::pair{2950.0, 2340.0}, {3080.0, 2450.0}, {3200.0, 2400.0}}) {
            walkTo(goltas, x, y);
            setHeading(goltas, "left");
            wait(500);
            setHeading(goltas, "right");
        }
        setHeading(scorpion, "left");

        setBeat(3, "the rock breathes");
        goltasSays("goltas7");
        stage.cameraShake(500);
        goltasSays("goltas7a");
        wait(1000);
        if (goltas) stage.cameraPan(goltas->getX(), goltas->getY(), 100, false);
        runTo(player(), 3100, 2400);
        drawWeapon(player());
        armed("zared4", "serious");
        walkTo(goltas, 3050, 2340);
        goltasSays("goltas8");
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        rebuildAt("DungeonQuake", Fields::SceneKind::Battle, "6", 3400, 2430, "exclude-prior");
        Event::finishEvent();
    }
};

} // namespace

const EventModule SideQuest17{"Side-Quest-17", true, &SideQuest17Event::check, &makeEvent<SideQuest17Event>};

} // namespace Script::Game::Events
