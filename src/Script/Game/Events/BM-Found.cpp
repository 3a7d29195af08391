// Ayn beaten, the hero takes the djinn into himself; Azalea comes out to see,
// Jameel catches up and tells him the way to the black market is open now.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Follows the fight with the capture of Ayn, a short visit by Azalea and a talk with Jameel, then
// leaves for the world map and unlocks the djinn. The setup places the whole cast at once; the
// avatar and Azalea are hidden until their beats, and Jameel waits far to the left until beat 7.
// The beats take figures off the stage again once their part is done, so later beats rely on the
// clearing done by earlier ones.
class BMFoundEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle jameel;
    CreatureHandle ayn;
    CreatureHandle azalea;
    CreatureHandle avatar;

    void initializeEvent() override {
        setCurrentEvent("BM-Fight");
        setBackground("DungeonAyn", Fields::SceneKind::Battle, "5");
        changeSprite(player(), "Battle");
        setPosition(player(), 3287, 2820);
        setHeading(player(), "left");
        avatar = stage.avatar();
        setPosition(avatar, 3330, 2100);
        setHeading(avatar, "left");
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(3287, 2820);
        stage.cameraChase(nullptr);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        // Starts 715 to the left of the hero, already in his walking pose, and is not moved until
        // beat 7 drags him in.
        jameel = getNPC("jameel", cast("Jameel", "return", 2572, 2600, "right"));
        startAnimation(jameel, "walk-front-left", true);
        ayn = getNPC("ayn", cast("Ayn", "return", 3107, 2820, "right"));
        azalea = getNPC("avatar", cast("Azalea", "return", 3250, 2850, "left"));
        setVisible(azalea, false);
        Event::initializeEvent();
    }

    void ziv(const std::string& key, const std::string& expression) { djinn("ziv", key, expression, "right"); }
    void aynSays(const std::string& key) { djinn("ayn", key); }
    // The default lets plain lines leave the expression out, as "jameel3" does.
    void jameelSays(const std::string& key, const std::string& expression = "default") {
        ally("jameel", key, expression, "right");
    }

    void onEvent() override {
        setBeat(1, "Ayn kneels");
        stage.playMusic("emo_light", 2000);
        wait(400);
        aynSays("ayn6");

        setBeat(2, "the capture");
        // The x works out to 3207: 80 to the left of the hero at 3287 and 100 to the right of
        // where Ayn was placed. The 80 follows the hero's position in the setup, so the two have
        // to change together.
        captureDjinn("ayn", 3287 - 80, 2820);

        setBeat(3, "Ziv looks on");
        stage.setAvatarVisible(true);
        // Moves the avatar from its waiting place at 3330, 2100 to just above the hero's left side
        // before its animation starts.
        setPosition(avatar, 3250, 2770);
        setHeading(avatar, "left");
        startAnimation(avatar, "show-event");
        startAnimation(avatar, "idle", true);
        ziv("ziv8", "cocky");
        startAnimation(player(), "stand", true);
        aynSays("ayn7");
        armed("zared4", "confuse");
        aynSays("ayn8");
        ziv("ziv9", "annoyed");

        setBeat(4, "Azalea");
        setVisible(azalea, true);
        setHeading(azalea, "left");
        startAnimation(azalea, "azalea-show");
        startAnimation(azalea, "azalea-idle", true);
        djinn("azalea", "lea1");
        aynSays("ayn9");

        setBeat(5, "Ayn's soul");
        startAnimation(player(), "suck-soul-event");
        // Two white flashes, 100 and 300 and then 200 and 800. Each fadeOut needs the fadeIn after
        // it, or the field would be left white.
        stage.fadeOut("white", 100, true);
        stage.fadeIn("white", 300, true);
        wait(300);
        stage.fadeOut("white", 200, true);
        // Passes false where the other three fades pass true.
        stage.fadeIn("white", 800, false);
        wait(200);
        startAnimation(azalea, "azalea-hide");
        setVisible(azalea, false);
        // Ayn goes by fading the figure to 0, while Azalea is switched off with setVisible.
        fadeFigure(ayn, 0, 1000);
        wait(500);

        setBeat(6, "quiet again");
        setHeading(player(), "downleft");
        sheatheWeapon(player());
        // Sets the heading again after the weapon is sheathed, so he faces "downleft" during the
        // pause whatever the call before did to it.
        setHeading(player(), "downleft");
        wait(800);
        setHeading(player(), "downright");
        armed("zared5", "troubled");
        walkTo(player(), 3384, 2900, false);
        armed("zared6", "serious");
        setHeading(avatar, "right");
        ziv("ziv10", "light");
        startAnimation(avatar, "hide-event");
        stage.setAvatarVisible(false);
        // Azalea is hidden and Ayn faded out by now; both are moved to the far corner, away from
        // the ground where the hero and Jameel talk.
        setPosition(azalea, 1, 1);
        setPosition(ayn, 100, 100);

        setBeat(7, "Jameel");
        // Ends 71 to the left of the hero and 40 above him, as he has walked to 3384, 2900; hence
        // his turn to "upleft" after the first line.
        dragTo(jameel, 3313, 2860, 120);
        startAnimation(jameel, "idle-downleft", true);
        jameelSays("jameel1", "light");
        setHeading(player(), "upleft");
        armed("zared7", "light");
        jameelSays("jameel2", "light");
        armed("zared8", "confuse");
        jameelSays("jameel3");
        jameelSays("jameel4");
        armed("zared9", "confuse");
        setHeading(jameel, "left");
        jameelSays("jameel5", "troubled");
        setHeading(jameel, "right");
        jameelSays("jameel6");
        armed("zared10", "serious");
        jameelSays("jameel7");
        jameelSays("jameel8", "light");
        jameelSays("jameel9");
        armed("zared11", "light");
        jameelSays("jameel10", "light");
        armed("zared12", "light");
        startAnimation(jameel, "idle", true);
        setHeading(jameel, "left");
        jameelSays("jameel11", "light");
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        // The unlocking is handed over as a callback and not run on this line. It captures this,
        // so the event object has to be alive when it is called.
        leaveForWorldMap("DungeonAyn", [this] { unlockDjinn("ayn"); });
        Event::finishEvent();
    }
};

} // namespace

const EventModule BMFound{"BM-Found", true, nullptr, &makeEvent<BMFoundEvent>};

} // namespace Script::Game::Events
