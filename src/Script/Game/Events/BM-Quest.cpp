// In the market Jameel has cornered Qabul, who knows the way into the black
// market; Qabul begs off and runs, and Jameel and Ziv talk the hero into
// following the trail to the djinn's cave.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Scene.h"

namespace Script::Game::Events {

namespace {

// Walks the hero into a market quarrel, lets Qabul flee, and then gathers hero, Jameel and avatar
// for the talk that sends them off. The setup fills jameel and qabul, which the beats move and
// turn; the rest of the crowd is only placed. The static check ties the event to Quake-Meet-End,
// and finishEvent rebuilds the market field itself.
class BMQuestEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle jameel;
    CreatureHandle qabul;

    static bool check(EventClass& cls, Fields::World& world) {
        // Assignment, not appending, so each call leaves exactly this one dependency before
        // baseCheck looks at the class.
        cls.dependencies = {"Quake-Meet-End"};
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        setCurrentEvent("BM-Quest");
        setBackground("tariq-market", Fields::SceneKind::City, "1");
        changeSprite(player(), "City");
        setPosition(player(), 37, 895);
        setHeading(player(), "upright");
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(37, 895);
        stage.cameraChase(nullptr);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        getNPC("man-2", cast("Dastan", "return", 630, 500, {"right", "back"}));
        // Only the smith needs a handle here, for the turn to the left further down; the
        // neighbours on either side are placed and let go.
        CreatureHandle smith = getNPC("blacksmith-1", cast("tariq-weapon", "freeze", 805, 436));
        getNPC("beggar-2", cast("Beggar", "freeze", 722, 503, {"right", "back"}));
        jameel = getNPC("jameel", cast("Jameel", "return", 1040, 730, "right"));
        qabul = getNPC("qabul", cast("Qabul", "return", 1120, 680, "left"));
        setHeading(smith, "left");
        Event::initializeEvent();
    }

    void jameelSays(const std::string& key, const std::string& expression = "default") {
        ally("jameel", key, expression, "right");
    }
    void ziv(const std::string& key, const std::string& expression) { djinn("ziv", key, expression, "right"); }

    void onEvent() override {
        setBeat(1, "the market");
        showAreaName();
        // One building is faded before the walk to 614, 534 and a second one after it, so the
        // calls must stay on their own sides of walkTo.
        scene.dispatchEvent("fadeOutBuilding", {{"target", "tariq2-tenda2"}});
        walkTo(player(), 614, 534);
        scene.dispatchEvent("fadeOutBuilding", {{"target", "tariq2-rumah5"}});

        setBeat(2, "Jameel and Qabul");
        jameelSays("jameel1", "mad");
        setHeading(player(), "downright");
        // The pan reads Jameel's position through the handle, so an empty one skips the move and
        // the talk goes on.
        if (jameel) stage.cameraPan(jameel->getX(), jameel->getY(), 40, false);
        wait(1000);
        named("qabul", "qabul1");
        named("qabul", "qabul2");
        jameelSays("jameel2", "mad");
        jameelSays("jameel3", "mad");
        // A small step from 1120, 680 to 1130, 670, away from Jameel, who stands at 1040.
        dragTo(qabul, 1130, 670, 100, false);
        named("qabul", "qabul3");
        setHeading(jameel, "left");
        wait(800);
        jameelSays("jameel4", "mad");
        startAnimation(qabul, "apologize", true);
        named("qabul", "qabul4");
        setHeading(jameel, "right");
        jameelSays("jameel5", "mad");

        setBeat(3, "Qabul runs");
        // The flight has two legs: up and right to 1197, 583, then up and left to 1115, 394. The
        // turn comes before the running pose, so he doesn't set off with his back to the way out.
        startAnimation(qabul, "turn");
        startAnimation(qabul, "run", true);
        dragTo(qabul, 1197, 583, 140);
        wait(10);
        // The second leg leads left, from x 1197 to 1115, so the heading changes before the run is
        // started again.
        setHeading(qabul, "left");
        startAnimation(qabul, "run", true);
        dragTo(qabul, 1115, 394, 140, false);
        startAnimation(jameel, "down", true);
        jameelSays("jameel6", "troubled");

        setBeat(4, "the hero and Jameel");
        stage.cameraPan(946, 730, 60, false);
        // Sets the hero at 808, 690 directly, sparing the long walk from 614, 534; the walk to
        // 900, 740 that follows is the part meant to be seen.
        setPosition(player(), 808, 690);
        walkTo(player(), 900, 740);
        setHeading(player(), "right");
        armed("zared1", "confuse");
        setHeading(jameel, "left");
        startAnimation(jameel, "idle", true);
        jameelSays("jameel7", "light");
        armed("zared2", "confuse");
        jameelSays("jameel8");
        armed("zared3", "serious");
        jameelSays("jameel9");
        armed("zared4", "confuse");
        jameelSays("jameel10", "troubled");
        jameelSays("jameel11");
        armed("zared5", "serious");
        jameelSays("jameel12", "light");
        armed("zared6", "light");

        setBeat(5, "Ziv joins in");
        // Fetched here and not in the setup because this beat alone uses the handle.
        CreatureHandle avatar = stage.avatar();
        // Shown, placed and turned before the showing animation, so that it starts at 920, 710
        // between hero and Jameel.
        stage.setAvatarVisible(true);
        setPosition(avatar, 920, 710);
        setHeading(avatar, "left");
        startAnimation(avatar, "show-event");
        startAnimation(avatar, "idle", true);
        startAnimation(jameel, "down", true);
        setHeading(player(), "upright");
        ziv("ziv1", "cocky");
        setHeading(jameel, "right");
        startAnimation(jameel, "idle", true);
        ziv("ziv2", "cocky");
        ziv("ziv3", "annoyed");
        setHeading(player(), "upleft");
        armed("zared7", "troubled");

        setBeat(6, "off they go");
        // Goes back to 808, 690, the point where beat 4 set him down.
        walkTo(player(), 808, 690, false);
        startAnimation(jameel, "standby", false, false);
        wait(700);
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        // Passes the field description straight to the stage, with no coordinates for the hero,
        // unlike the rebuildAt calls that close the neighbouring events.
        stage.rebuildField({"tariq-market", Fields::SceneKind::City, std::string("1"), ""});
        Event::finishEvent();
    }
};

} // namespace

// The check is registered beside the factory; a null in its place would drop the Quake-Meet-End
// condition.
const EventModule BMQuest{"BM-Quest", true, &BMQuestEvent::check, &makeEvent<BMQuestEvent>};

} // namespace Script::Game::Events
