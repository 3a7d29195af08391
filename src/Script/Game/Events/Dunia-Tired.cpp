// Back in the square from the market or the quarter, Dunia has walked enough
// for one day and wants a meal; ziv has a restaurant in mind.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/ZuhalFolk.h"

namespace Script::Game::Events {

namespace {

// Loads the square at noon, fills it with the figures from kZuhalFolk and plays a talk while the
// hero and Dunia walk on. check sets the quest condition on the event class before the base test.
// The avatar is hidden during setup and appears only when ziv has something to say. finishEvent
// sets noon again and rebuilds the square where the hero's walk ended, at 1539, 561.
class DuniaTiredEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle dunia;

    static bool check(EventClass& cls, Fields::World& world) {
        // Written before baseCheck runs on the same object, so the condition is in place for that
        // test. Repeated calls assign the same value.
        cls.onQuest = "to-zuhal";
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        stage.changePeriod("noon", true);
        setCurrentEvent("Dunia-Tired");
        setBackground("zuhal", Fields::SceneKind::City, "1", std::nullopt, std::nullopt, "noon");
        changeSprite(player(), "City");
        setPosition(player(), 1402, 561);
        setHeading(player(), "right");
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(1901, 382);
        dunia = getNPC("dunia-city", cast("Dunia", "return", 1451, 578));
        // The returned handles are dropped because no later beat moves these figures; only Dunia's
        // is kept.
        for (const auto& f : kZuhalFolk) getNPC(f.kind, cast(f.alias, f.flip, f.x, f.y, {f.side, f.facing}));
        Event::initializeEvent();
    }


    void onEvent() override {
        CreatureHandle avatar = stage.avatar();
        setBeat(1, "walking on");
        startAnimation(dunia, "walk-right", true, false);
        wait(500);
        showAreaName();
        stage.cameraPan(1570, 592, 20, false);
        walkTo(player(), 1539, 561, false);
        // Dunia covers 152 units while the hero covers 137, so the gap between them grows from 49
        // to 64 and she ends up ahead of him.
        dragTo(dunia, 1603, 578, 100);
        setHeading(player(), "downright");
        startAnimation(dunia, "idle-upright", true, false);

        setBeat(2, "tired");
        duniaSays("dunia1", "troubled");
        armed("zared1", "confuse");
        setHeading(dunia, "left");
        duniaSays("dunia2", "mad");
        armed("zared2", "troubled");

        setBeat(3, "a meal");
        stage.setAvatarVisible(true);
        // 39 units left of the hero and 4 below him. He turns "downleft" to answer ziv and
        // "downright" again for Dunia, who stands at 1603, 578.
        setPosition(avatar, 1500, 565);
        setHeading(avatar, "right");
        startAnimation(avatar, "show-event");
        startAnimation(avatar, "idle", true, false);
        djinn("ziv", "ziv1", "happy");
        setHeading(player(), "downleft");
        armed("zared3", "light");
        setHeading(player(), "downright");
        duniaSays("dunia3", "shy");
        armed("zared4");
        setHeading(dunia, "right");
        duniaSays("dunia4", "default");

        setBeat(4, "to the restaurant");
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        stage.changePeriod("noon", true);
        rebuildAt("zuhal", Fields::SceneKind::City, "1", 1539, 561);
        Event::finishEvent();
    }
};

} // namespace

const EventModule DuniaTired{"Dunia-Tired", true, &DuniaTiredEvent::check, &makeEvent<DuniaTiredEvent>};

} // namespace Script::Game::Events
