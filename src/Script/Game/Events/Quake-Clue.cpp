// After the night's quake the market talks of nothing else: ziv and Azalea put
// the tremor under the sand to the south, and two townsmen tell of a stranger
// with a watch who went into the cave south of town.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Scene.h"

namespace Script::Game::Events {

namespace {

// Plays the market scene as a fixed run of numbered beats. initializeEvent sets the hour, place,
// camera and cast, onEvent moves the hero and the avatar between spoken lines, and finishEvent
// clears up and rebuilds the market around the hero. The three overrides each end by calling the
// base version, so the base goes on once this scene's own part is done. The avatar is fetched from
// the stage where it is needed and not kept as a member.
class QuakeClueEvent final : public Event {
public:
    using Event::Event;

    // The dependency list is set before baseCheck runs on the same class record. It is assigned
    // and not appended to, so checking again does not pile up names.
    static bool check(EventClass& cls, Fields::World& world) {
        cls.dependencies = {"Azalea-End"};
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        setCurrentEvent("Quake-Clue");
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        setBackground("tariq-market", Fields::SceneKind::City, "1");
        changeSprite(player(), "City");
        setPosition(player(), 37, 895);
        setHeading(player(), "upright");
        // The camera waits at 674, 538, where the hero arrives in beat 2, and not at his start of
        // 37, 895. With no creature to chase it stays there while he walks in.
        stage.cameraSetPosition(674, 538);
        stage.cameraChase(nullptr);
        getNPC("exotic", cast("tariq-rare", "freeze", 1077, 352));
        // The lookup uses "tariq-rare", the name given to cast, not the "exotic" passed beside it.
        startAnimation(getNPC("tariq-rare"), "talk", true, false);
        setHeading(getNPC("blacksmith-1", cast("tariq-weapon", "freeze", 805, 436)), "left");
        getNPC("man-2", cast("Beggar", "freeze", 1163, 382, {"left", "front"}));
        getNPC("man-1", cast("Beggar", "freeze", 1078, 400, {"right", "back"}));
        getNPC("woman-1", cast("Beggar", "freeze", 1200, 420, {"left", "front"}));
        wait(1000);
        Event::initializeEvent();
    }

    // The avatar gone and back at another place, facing `heading`.
    void blink(double x, double y, const std::string& heading) {
        // The move falls between hide-event and show-event, so the avatar vanishes in one place
        // and comes up in another. Without the looped idle it would be left at the end of
        // show-event.
        CreatureHandle avatar = stage.avatar();
        startAnimation(avatar, "hide-event");
        wait(10);
        setPosition(avatar, x, y);
        startAnimation(avatar, "show-event");
        startAnimation(avatar, "idle", true, false);
        setHeading(avatar, heading);
    }
    // These wrappers fix the speaker, so the beats need give just a line key, and for ziv an
    // expression where "default" will not do.
    void ziv(const std::string& key, const std::string& expression = "default") { djinn("ziv", key, expression); }
    void lea(const std::string& key) { djinn("azalea", key); }
    void man(const std::string& key) { named("family-man", key); }
    void other(const std::string& key) { named("lively-guy", key); }

    void onEvent() override {
        CreatureHandle avatar = stage.avatar();
        setBeat(1, "into the market");
        showAreaName();
        scene.dispatchEvent("fadeOutBuilding", {{"target", "tariq2-tenda2"}});
        // The walk is started without waiting, so the avatar can act meanwhile. Giving the same
        // target again at the end of the beat, this time without false, holds the scene until the
        // hero has arrived.
        walkTo(player(), 525, 639, false);
        stage.setAvatarVisible(true);
        setPosition(avatar, 736, 567);
        setHeading(avatar, "right");
        wait(1000);
        blink(560, 551, "left");
        walkTo(player(), 525, 639);

        setBeat(2, "ziv comes closer");
        walkTo(player(), 674, 538, false);
        blink(641, 494, "right");
        walkTo(player(), 674, 538);
        // The avatar is now at 641, 494, which is 33 left of and 44 above the hero, hence
        // "upleft". After the blink to 601, 533 it is 73 left and just 5 above, so there he turns
        // plain "left".
        setHeading(player(), "upleft");

        setBeat(3, "the quake");
        ziv("ziv1", "annoyed");
        ziv("ziv2", "serious");
        armed("zared1", "confuse");
        ziv("ziv3", "cocky");
        armed("zared2", "confuse");
        blink(601, 533, "right");
        setHeading(player(), "left");
        ziv("ziv4", "annoyed");
        armed("zared3", "annoyed");
        armed("zared4", "default");
        ziv("ziv5", "cocky");
        lea("lea1");
        ziv("ziv6", "annoyed");
        lea("lea2");
        setHeading(player(), "upleft");
        armed("zared5", "troubled");
        ziv("ziv7", "default");
        setHeading(player(), "left");
        armed("zared6", "serious");
        man("man1");

        setBeat(4, "the townsmen");
        setHeading(player(), "upright");
        stage.cameraPan(1153, 422, 80, false);
        wait(2000);
        stage.playMusic("emo_mysterious", 2000);
        other("otherman1");
        walkTo(player(), 1012, 460, false);
        man("man2");
        other("otherman2");
        // The walk was started without waiting and the lines take as long as the player reads.
        // Setting the position puts the hero at 1012, 460 whether or not he got there.
        setPosition(player(), 1012, 460);
        scene.dispatchEvent("fadeOutBuilding", {{"target", "tariq2-rumah3"}});
        wait(10);
        scene.dispatchEvent("fadeOutBuilding", {{"target", "tariq2-tenda3"}});
        // The same steps as blink but with no hide-event: the avatar is just moved, 20 left of and
        // 20 above the hero, and shown.
        setPosition(avatar, 992, 440);
        startAnimation(avatar, "show-event");
        startAnimation(avatar, "idle", true, false);
        setHeading(avatar, "right");

        setBeat(5, "the stranger with the watch");
        man("man3");
        other("otherman3");
        other("otherman4");
        man("man4");
        other("otherman5");
        ziv("ziv8", "serious");
        setHeading(player(), "upleft");
        armed("zared7", "confuse");
        ziv("ziv9", "cocky");
        armed("zared8", "serious");
        ziv("ziv10", "laugh");
        setHeading(player(), "downleft");
        armed("zared9", "light");

        setBeat(6, "back to the square");
        // Nothing waits for this walk to end. The place he reaches does not matter, since
        // finishEvent rebuilds the market with its own position, 384, 612.5.
        walkTo(player(), 674, 538, false);
        setHeading(avatar, "left");
        wait(1000);
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        wait(1000);
        rebuildAt("tariq-market", Fields::SceneKind::City, "1", 384, 612.5);
        Event::finishEvent();
    }
};

} // namespace

const EventModule QuakeClue{"Quake-Clue", true, &QuakeClueEvent::check, &makeEvent<QuakeClueEvent>};

} // namespace Script::Game::Events
