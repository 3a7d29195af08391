// Deep in the cave the hero and Ziv come upon the djinn Ayn, who guards the
// way to the black market and will not step aside; the fight begins.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Leads the hero and the avatar figure through the cave to Ayn, plays their quarrel and rebuilds
// the same field at the spot where the hero stopped. The setup fills the handles ayn and avatar,
// which the beats then move and turn. Camera, walks and drags are interleaved, so the order of the
// calls shapes what is seen.
class BMFightEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle ayn;
    // Kept as a member because both the setup and the beats work on it.
    CreatureHandle avatar;

    void initializeEvent() override {
        setCurrentEvent("BM-Fight");
        stage.fadeOutMusic(2000);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        setBackground("DungeonAyn", Fields::SceneKind::Battle, "5");
        changeSprite(player(), "City");
        setPosition(player(), 2433, 2489);
        setHeading(player(), "right");
        avatar = stage.avatar();
        stage.setAvatarVisible(true);
        setPosition(avatar, 2413, 2519);
        setHeading(avatar, "right");
        stage.cameraSetPosition(2636, 2489);
        wait(1000);
        ayn = getNPC("ayn", cast("Ayn", "return", 3107, 2673, "left"));
        setHeading(ayn, "left");
        Event::initializeEvent();
    }

    void ziv(const std::string& key, const std::string& expression) { djinn("ziv", key, expression, "right"); }
    void aynSays(const std::string& key) { djinn("ayn", key); }

    void onEvent() override {
        setBeat(1, "into the cave");
        // The handle is tested because its position is read through it; if it is empty the pan is
        // skipped.
        if (avatar) stage.cameraPan(avatar->getX(), avatar->getY(), 50, false);
        wait(1000);
        stage.cameraChase(avatar);
        // Puts the avatar back on its starting point from the setup, so the drag below begins at a
        // known place.
        setPosition(avatar, 2413, 2519);
        walkTo(player(), 2636, 2489, false);
        // Ends 21 to the right of the hero's target and 30 below it, which is why he then turns
        // "downright".
        dragTo(avatar, 2657, 2519, 100);
        setHeading(player(), "downright");
        wait(1000);

        setBeat(2, "a djinn");
        stage.cameraPan(3057, 2673, 120, true);
        // Stops 111 short of Ayn, who stands at 3107 on the same height of 2673.
        dragTo(avatar, 2996, 2673, 100, false);
        wait(1000);
        ziv("ziv1", "serious");
        walkTo(player(), 2866, 2684);
        setHeading(player(), "right");
        walkTo(player(), 2913, 2684, false);

        setBeat(3, "Ayn");
        aynSays("ayn1");
        setHeading(avatar, "left");
        wait(1000);
        setHeading(avatar, "right");
        ziv("ziv2", "confuse");
        aynSays("ayn2");
        ziv("ziv3", "annoyed");
        setHeading(ayn, "right");
        aynSays("ayn3");
        ziv("ziv4", "mad");
        setHeading(ayn, "left");
        aynSays("ayn4");

        setBeat(4, "no way past");
        // Last step of an approach in stages, 2866 then 2913 then 2953, all at height 2684.
        // finishEvent repeats this end point, so a change here needs the same change there.
        walkTo(player(), 2953, 2684, false);
        armed("zared1", "serious");
        aynSays("ayn5");
        armed("zared2", "serious");
        setHeading(avatar, "left");
        ziv("ziv5", "cocky");
        armed("zared3", "light");
        ziv("ziv6", "cocky");
        setHeading(avatar, "right");
        ziv("ziv7", "mad");
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        // Same field and same "5" as the scene, which lets the hero stand where the talk left him.
        rebuildAt("DungeonAyn", Fields::SceneKind::Battle, "5", 2953, 2684, "exclude-prior");
        Event::finishEvent();
    }
};

} // namespace

const EventModule BMFight{"BM-Fight", true, nullptr, &makeEvent<BMFightEvent>};

} // namespace Script::Game::Events
