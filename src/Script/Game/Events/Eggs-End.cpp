// Deep in the rocs' nest the egg lies broken and empty: what hatched has gone,
// the thief with it. Azalea feels the young beast's fear, and Ziv knows the
// thief's djinn at last; the trail leads back to Tariq.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Plays one scripted scene on the DungeonEgg battle map: initializeEvent sets the stage, onEvent
// runs the numbered beats from top to bottom, and finishEvent leaves for the world map. The avatar
// handle is fetched during set-up and then turned and dragged by the beats, so initializeEvent has
// to run before onEvent. The three overrides do their own work first and call the base Event
// method last.
class EggsEndEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle avatar;

    void initializeEvent() override {
        // Its lines go on from those of the nest's mouth.
        setCurrentEvent("Eggs-Check");
        stage.fadeOutMusic(2000);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        stage.playMusic("emo_mysterious", 2000);
        setBackground("DungeonEgg", Fields::SceneKind::Battle, "6");
        changeSprite(player(), "Battle");
        setPosition(player(), 2566, 2666);
        avatar = stage.avatar();
        setHeading(avatar, "right");
        stage.setAvatarVisible(false);
        // Same point as the hero's start, so the view opens on him before he runs in.
        stage.cameraSetPosition(2566, 2666);
        Event::initializeEvent();
    }

    void ziv(const std::string& key, const std::string& expression) { djinn("ziv", key, expression, "right"); }
    void azalea(const std::string& key) { djinn("azalea", key); }

    void onEvent() override {
        wait(1000);
        setBeat(1, "the broken egg");
        runTo(player(), 2951, 2511);
        armed("zared4", "shock");
        setHeading(player(), "downright");
        startAnimation(player(), "idle");
        // The run in uses the Battle sprite set during set-up; the walks and dagger animations
        // from here on play on the City sprite, so the swap must stay ahead of them.
        changeSprite(player(), "City");
        startAnimation(player(), "stand", true);
        armed("zared5", "troubled");

        setBeat(2, "Ziv");
        setHeading(player(), "left");
        walkTo(player(), 2800, 2511);
        armed("zared6", "confuse");
        showSoul(2740, 2500, "right");
        ziv("ziv3", "serious");

        setBeat(3, "the tracks");
        setHeading(player(), "right");
        walkTo(player(), 3050, 2511);
        setHeading(player(), "upright");
        wait(800);
        setHeading(player(), "downright");
        armed("zared7", "serious");
        setHeading(player(), "left");
        armed("zared8", "confuse");
        walkTo(player(), 2850, 2511, false);
        armed("zared9", "serious");
        ziv("ziv4", "annoyed");
        armed("zared10", "confuse");
        armed("zared11", "serious");

        setBeat(4, "Ziv remembers");
        // Aims about midway between the hero at 2850 and the 2700 the avatar is dragged to next,
        // which keeps both in view.
        stage.cameraPan(2780, 2511, 40, false);
        wait(500);
        setHeading(avatar, "left");
        dragTo(avatar, 2700, 2500, 100);
        ziv("ziv5", "serious");
        ziv("ziv6", "serious");

        setBeat(5, "Azalea");
        setHeading(player(), "downleft");
        startAnimation(player(), "show-dagger");
        // The held pose lasts through Azalea's and Ziv's lines until beat 6 puts the dagger away.
        startAnimation(player(), "hold-dagger", true);
        azalea("lea1");
        setHeading(avatar, "right");
        ziv("ziv7", "annoyed");
        azalea("lea2");
        for (const char* key : {"ziv8", "ziv9", "ziv10", "ziv11"}) ziv(key, "serious");
        // The hero still stands at x 2850, so this closes the gap from 150 to 100 before the cocky
        // line.
        dragTo(avatar, 2750, 2500, 100);
        ziv("ziv12", "cocky");

        setBeat(6, "back to Tariq");
        startAnimation(player(), "put-dagger");
        startAnimation(player(), "stand", true);
        setHeading(player(), "left");
        armed("zared12", "serious");
        for (const char* key : {"ziv13", "ziv14", "ziv15"}) ziv(key, "serious");
        armed("zared13", "serious");
        Event::onEvent();
    }

    void finishEvent() override {
        leaveForWorldMap("DungeonEgg");
        Event::finishEvent();
    }
};

} // namespace

const EventModule EggsEnd{"Eggs-End", true, nullptr, &makeEvent<EggsEndEvent>};

} // namespace Script::Game::Events
