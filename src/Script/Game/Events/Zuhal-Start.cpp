// The first walk into Zuhal at noon: ziv shows himself at the town gate and
// Dunia catches up with the hero; the town's page of the book opens.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/ZuhalFolk.h"
#include "Script/Scene.h"

namespace Script::Game::Events {

namespace {

// The story is staged in three steps. initializeEvent dresses the town and places everybody,
// onEvent plays six beats in order, and finishEvent rebuilds the same town for free play. Each
// override ends with the call to the base class, after its own work is done.
class ZuhalStartEvent final : public Event {
public:
    using Event::Event;
    // Filled by initializeEvent and then moved and spoken for in onEvent, so the cast must stand
    // before the first beat starts.
    CreatureHandle dunia;

    void initializeEvent() override {
        stage.changePeriod("noon", true);
        setCurrentEvent("Zuhal-Start");
        setBackground("zuhal", Fields::SceneKind::City, "1", std::nullopt, std::nullopt, "noon");
        changeSprite(player(), "City");
        setPosition(player(), 60, 668);
        setHeading(player(), "right");
        stage.setAvatarVisible(false);
        // The hero stands at x 60, but the camera begins at x 1671. The pan in beat 1 therefore
        // runs 1611 units back through the street before it reaches him.
        stage.cameraSetPosition(1671, 668);
        dunia = getNPC("dunia-city", cast("Dunia", "return", 0, 700));
        for (const auto& f : kZuhalFolk) {
            CreatureHandle c = getNPC(f.kind, cast(f.alias, f.flip, f.x, f.y, {f.side, f.facing}));
            // Those who stand nearer the street are drawn over the crowd.
            const std::string alias = f.alias;
            if (c && (alias == "Adam" || alias == "Lax Kid" || alias == "Norman")) stage.moveToTopLayer(*c);
        }
        wait(1000);
        Event::initializeEvent();
    }

    void ziv(const std::string& key, const std::string& expression) { djinn("ziv", key, expression); }

    void onEvent() override {
        CreatureHandle avatar = stage.avatar();
        setBeat(1, "the town");
        startAnimation(dunia, "walk-right", true, false);
        wait(500);
        showAreaName();
        stage.cameraPan(60, 668, 30, false); // to where the hero stands
        wait(5500);

        setBeat(2, "ziv comes out");
        walkTo(player(), 252, 668);
        setHeading(player(), "downright");
        wait(500);
        stage.setAvatarVisible(true);
        // The avatar was hidden while the stage was set and is shown only here. It starts at x 389
        // and is dragged to x 280, which leaves it 28 units to the right of the hero, who stopped
        // at 252.
        setPosition(avatar, 389, 654);
        setHeading(avatar, "left");
        startAnimation(avatar, "show-event");
        startAnimation(avatar, "idle", true, false);
        setHeading(player(), "upright");
        wait(600);
        dragTo(avatar, 280, 658, 100);
        setHeading(player(), "right");

        setBeat(3, "a new town");
        armed("zared1", "light");
        ziv("ziv1", "happy");
        armed("zared2");
        ziv("ziv2", "cocky");
        armed("zared3", "confuse");

        setBeat(4, "Dunia catches up");
        // Dunia comes in from x 0 in two drags, so that the building zuhal1-1 is told to fade
        // while she is on the way. She ends at 200, left of the hero and lower, hence his turn to
        // "downleft".
        dragTo(dunia, 100, 700, 100);
        scene.dispatchEvent("fadeOutBuilding", {{"target", "zuhal1-1"}});
        dragTo(dunia, 200, 700, 100);
        setHeading(player(), "downleft");
        startAnimation(dunia, "idle-upright", true, false);

        setBeat(5, "where to");
        duniaSays("dunia1", "troubled");
        setHeading(avatar, "right");
        ziv("ziv3", "annoyed");
        setHeading(player(), "right");
        armed("zared4", "troubled");
        setHeading(player(), "downleft");
        duniaSays("dunia2", "default");
        setHeading(avatar, "left");
        ziv("ziv4", "cocky");
        armed("zared5", "confuse");
        duniaSays("dunia3", "shy");
        armed("zared6");
        ziv("ziv5", "happy");
        setHeading(player(), "right");
        armed("zared7", "serious");
        duniaSays("dunia4", "default");
        setHeading(player(), "downleft");
        duniaSays("dunia5", "mad");
        ziv("ziv6", "cocky");
        armed("zared8", "light");

        setBeat(6, "into town");
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        stage.unlockTown("zuhal");
        stage.changePeriod("noon", true);
        // The x of 252 is where the hero stopped in beat 2, so play goes on from the spot where
        // the talk was held.
        rebuildAt("zuhal", Fields::SceneKind::City, "1", 252, 688);
        Event::finishEvent();
    }
};

} // namespace

const EventModule ZuhalStart{"Zuhal-Start", true, nullptr, &makeEvent<ZuhalStartEvent>};

} // namespace Script::Game::Events
