// Chapter 3 opens in Hadjara's residential quarter: the morning after, with
// Lila, Ziv and the djinn, three tries at the wall and Dunia's arrival; then
// the rebels' council in the inventor's house, a memory of the man in the
// quake's cave, and at night a talk with Jameel. Play goes on in the quarter
// at night.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Text/Dictionary.h"

namespace Script::Game::Events {

namespace {

// Plays one long scene as a straight script of sixteen beats, then hands the hero back to the
// street. initializeEvent builds the opening set with the djinn cast but hidden, onEvent runs the
// beats in order, and finishEvent rebuilds the quarter for play. The creature handles are shared
// state: the council and night sets are followed by fresh getNPC calls that overwrite them, so a
// beat must use the handles its own set gave it. Changes of place happen behind a fade, and the
// short helpers fix speaker, portrait and side so the beats read as dialogue.
class HadjaraAgainEvent final : public Event {
public:
    using Event::Event;

    // The dependency list is assigned, not appended to, so repeated calls leave exactly one entry
    // when baseCheck runs.
    static bool check(EventClass& cls, Fields::World& world) {
        cls.dependencies = {"Hadjara-End"};
        return cls.baseCheck(world);
    }

    // Set in initializeEvent for the street. lila is overwritten by meeting() and again for the
    // night set.
    CreatureHandle dunia, lila, azalea, siraj, ayn;
    // These three have no creature until the first meeting() in beat 9; no earlier beat may use
    // them.
    CreatureHandle balir, jameel, manasseh;

    // Goes to showDialog directly, so the name tag, the text from line(key) and the left side are
    // all spelled out here. Leaving out the expression picks the "default" portrait.
    void lilaSays(const char* key, const char* expression = "default") {
        showDialog(portrait("lila", expression), "/a[lila]", line(key), "left", true);
    }
    void ziv(const char* key, const char* expression) { djinn("ziv", key, expression); }
    void balirSays(const char* key, const char* expression) { named("balir", key, portrait("balir", expression)); }
    // The speaker id is "prince" while the portrait and the creature on the set are "manasseh";
    // both names mean the same figure here, and the portrait is fixed to "serious".
    void prince(const char* key) { named("prince", key, portrait("manasseh", "serious")); }
    void jameelSays(const char* key, const char* expression) { ally("jameel", key, expression, "left"); }

    // The set comes first and the cast after it. The base initializeEvent runs last, when the
    // three djinn are already hidden.
    void initializeEvent() override {
        setCurrentEvent("Hadjara-Again", 3);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        setBackground("hadjara-residential", Fields::SceneKind::City, "1");
        changeSprite(player(), "City");
        setPosition(player(), 676, 626);
        setHeading(player(), "downleft");
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(676, 626);
        // Dunia waits far up the lane at y 200; in beat 7 she walks straight down to y 500 at the
        // same x.
        dunia = getNPC("dunia-city", cast("Dunia", "return", 760, 200, {"left", "front"}));
        lila = getNPC("lila", cast("Lila", "return", 600, 480));
        // The three djinn share the "avatar" sprite key with one another, so what tells them apart
        // is the name prefix on their animations, which djinnShows adds.
        azalea = getNPC("avatar", cast("Azalea", "return", 620, 600));
        siraj = getNPC("avatar", cast("Siraj", "return", 730, 600, {"left", "front"}));
        ayn = getNPC("avatar", cast("Ayn", "return", 340, 520));
        for (Creature* c : {azalea, siraj, ayn}) setVisible(c, false);
        Event::initializeEvent();
    }

    // The hero's companion shows beside him.
    void zivShows(double x, double y) {
        // The position is set before the avatar is made visible, so he does not flash up at his
        // last place. The show animation is started once, then the idle with the loop flag.
        CreatureHandle avatar = stage.avatar();
        setPosition(avatar, x, y);
        stage.setAvatarVisible(true);
        startAnimation(avatar, "show-event");
        startAnimation(avatar, "idle", true);
    }
    // The name is the animation prefix and must fit the creature passed: "siraj" gives
    // "siraj-show" once, then "siraj-idle" as a loop.
    void djinnShows(Creature* who, const std::string& name) {
        setVisible(who, true);
        startAnimation(who, name + "-show");
        startAnimation(who, name + "-idle", true);
    }
    // One try at the wall. The climbing pose is played on another sprite sheet, so the sheet is
    // swapped before the pose and swapped back to "City" before he stands; the walks and talks
    // that follow count on that. The pose loops, so its length is set by the wait alone: the three
    // tries take 3000, 2200 and 2400 ms.
    void climb(const char* heading, double ms) {
        changeSprite(player(), "Event-NewRabab");
        setHeading(player(), heading);
        startAnimation(player(), "preclimb-a", true);
        wait(ms);
        changeSprite(player(), "City");
        startAnimation(player(), "stand", true);
    }
    // Seats the council in the inventor's house. Call it after setBackground and before the fade
    // in; the camera is left to the caller. It also hides the avatar, so zivShows must come after
    // it. The two waits let the first visit take 3000 ms behind black and the return from the
    // memory just 200 ms behind white.
    void meeting(double first, double second) {
        wait(first);
        setPosition(player(), 345, 425);
        stage.setAvatarVisible(false);
        wait(second);
        balir = getNPC("balir", cast("Balir", "return", 262, 360, {"right", "front"}));
        lila = getNPC("lila", cast("Lila", "return", 240, 355));
        // moveToTopLayer takes a reference, so the handle is tested before it is dereferenced.
        if (lila) stage.moveToTopLayer(*lila);
        jameel = getNPC("jameel", cast("Jameel", "return", 423, 364, {"left", "back"}));
        manasseh = getNPC("manasseh", cast("Manasseh", "return", 406, 464, {"left", "front"}));
    }

    // The beats depend on their order: handles, the hero's heading and the current event name
    // carry over from one to the next. The base onEvent is called at the very end, after the last
    // walk.
    void onEvent() override {
        CreatureHandle avatar = stage.avatar();
        setBeat(1, "waking");
        startAnimation(player(), "idle-event");
        walkTo(player(), 650, 600);
        walkTo(lila, 620, 560);
        lilaSays("lila1", "happy");
        armed("zared1", "light");
        lilaSays("lila2", "happy");
        armed("zared2", "annoyed");

        setBeat(2, "ziv");
        zivShows(700, 600);
        ziv("ziv1", "lila");
        armed("zared3", "annoyed");
        lilaSays("lila3", "happy");
        lilaSays("lila4", "default");
        armed("zared4", "confuse");
        lilaSays("lila5", "happy");
        armed("zared5", "light");
        lilaSays("lila6", "default");
        armed("zared6", "annoyed");
        ziv("ziv2", "tease");
        armed("zared7", "annoyed");
        ziv("ziv3", "laugh");

        setBeat(3, "the djinn");
        djinnShows(azalea, "azalea");
        named("azalea", "azalea1", portrait("azalea", "default"));
        djinnShows(siraj, "siraj");
        named("siraj", "siraj1", portrait("siraj", "default"));
        ziv("ziv4", "cocky");
        ziv("ziv4_2", "happy");
        // Ziv, Azalea and Siraj start to vanish together, and none is made invisible until all
        // three hide animations have been started; hiding one sooner would cut its animation from
        // view.
        startAnimation(avatar, "hide-event", false, false);
        startAnimation(azalea, "azalea-hide", false, false);
        startAnimation(siraj, "siraj-hide");
        stage.setAvatarVisible(false);
        setVisible(azalea, false);
        setVisible(siraj, false);
        armed("zared8", "default");

        setBeat(4, "lila");
        lilaSays("lila7", "default");
        armed("zared9", "light");
        lilaSays("lila8", "serious");
        armed("zared10", "default");
        lilaSays("lila9", "happy");

        setBeat(5, "ayn");
        // She has stood in the corner by the garden wall all along: there when Ziv points.
        setVisible(ayn, true);
        startAnimation(ayn, "ayn-idle", true);
        // The camera goes to the exact spot where Ayn was cast, Ziv appears 40 to her right, and
        // her line is spoken there. The later pan returns to 676, 626, the camera's opening
        // position.
        stage.cameraPan(340, 520, 100, false);
        zivShows(380, 540);
        ziv("ziv5", "serious");
        djinnShows(ayn, "ayn");
        djinn("ayn", "ayn1");
        stage.cameraPan(676, 626, 100, false);
        armed("zared11", "shock");
        lilaSays("lila10", "default");
        armed("zared12", "confuse");
        lilaSays("lila11", "serious");
        ziv("ziv6", "serious");
        lilaSays("lila12", "default");
        // Ayn and Ziv are cleared once the camera has been sent back to the hero, so they go
        // without a hide animation.
        setVisible(ayn, false);
        stage.setAvatarVisible(false);
        armed("zared13", "default");
        lilaSays("lila13", "happy");

        setBeat(6, "the wall");
        // Lila comments after each try. The side changes from right to left and back to right.
        climb("right", 3000);
        armed("zared14", "annoyed");
        lilaSays("lila14", "happy");
        armed("zared15", "annoyed");
        lilaSays("lila15", "happy");
        lilaSays("lila16", "default");
        climb("left", 2200);
        armed("zared16", "annoyed");
        lilaSays("lila17", "happy");
        armed("zared17", "annoyed");
        armed("zared18", "confuse");
        lilaSays("lila18", "mad");
        climb("right", 2400);
        armed("zared19", "shock");
        lilaSays("lila19", "happy");
        armed("zared20", "light");
        lilaSays("lila20", "happy");

        setBeat(7, "dunia");
        walkTo(dunia, 760, 500); // down the lane beside the wall
        ziv("ziv7", "laugh");
        walkTo(lila, 550, 530);
        lilaSays("lila21", "default");
        armed("zared21", "shock");
        lilaSays("lila22", "happy");
        walkTo(lila, 560, 200);
        // Lila is hidden once she has walked up the street. The Lila of the council is cast anew
        // in meeting(), so this handle needs no second showing.
        setVisible(lila, false);
        setHeading(dunia, "left");
        wait(300);
        setHeading(dunia, "right");
        duniaSays("dunia1", "shock");
        armed("zared22", "shock");
        armed("zared23", "confuse");

        setBeat(8, "away");
        // The camera is told to follow the hero before he runs, or he would leave the view on the
        // way to x 1300. The slow pan afterwards returns it to Dunia for her closing line.
        stage.cameraChase(player());
        runTo(player(), 1300, 640);
        ziv("ziv8", "laugh");
        stage.setAvatarVisible(false);
        stage.cameraPan(700, 500, 40, false);
        wait(3000);
        duniaSays("dunia3", "troubled");

        setBeat(9, "later that day");
        // The picture stays black through the transition text, the new set, the casting and the
        // camera placement; the fade in comes last, so none of the rebuilding shows.
        stage.fadeOutToBlack(1000, true);
        wait(3000);
        showTransitionText(Text::D().longText("TransitionText18"), 1000, 3000);
        // The opening takes its period from noonOrNightPeriod, but the council is fixed to noon,
        // given both to the stage and to the background.
        stage.changePeriod("noon", true);
        setBackground("hadjara-inventor", Fields::SceneKind::City, "1", std::nullopt, std::nullopt, "noon");
        meeting(1000, 2000);
        stage.cameraSetPosition(330, 410);
        stage.fadeInFromBlack(1000, true);

        setBeat(10, "the council");
        balirSays("balir1", "serious");
        balirSays("balir2", "cool");
        jameelSays("jameel1", "serious");
        startAnimation(manasseh, "talk", true);
        prince("prince1");
        prince("prince2");
        startAnimation(manasseh, "idle", true);
        jameelSays("jameel2", "serious");
        for (const char* k : {"lila23", "lila24", "lila25", "lila26"}) lilaSays(k, "serious");
        jameelSays("jameel3", "default");
        startAnimation(balir, "swag", true);
        startAnimation(manasseh, "think", true);
        balirSays("balir3", "cool");
        lilaSays("lila27", "default");
        armed("zared24", "default");
        // Ziv appears 30 to the right of the hero and 15 below him, measured from the place
        // meeting() gave the hero. The same spot is used after the memory.
        zivShows(375, 440);
        ziv("ziv9", "serious");
        armed("zared25", "shock");

        setBeat(11, "the memory");
        // The memory is entered and left through white, while the jumps in time use black.
        stage.fadeOut("white", 1000, true);
        setBackground("DungeonQuake", Fields::SceneKind::Battle, "7", std::nullopt, std::nullopt, "afternoon");
        stage.changePeriod("afternoon", true);
        setPosition(player(), 550, 4538);
        setHeading(player(), "up");
        // The masked man stands 180 above the hero, and the camera starts 60 above him.
        CreatureHandle masked = addEnemy("7", "mysteryman", 550, 4358, 10, 10);
        setHeading(masked, "left");
        zivShows(600, 4538);
        stage.cameraSetPosition(550, 4478);
        stage.fadeIn("white", 1000, true);
        // ziv1 and zared1 are also keys of this event, spoken in beats 1 and 2. The two lines here
        // are spoken while Quake-Meet is the current event, and the name must be set back before
        // zared26 in beat 13.
        setCurrentEvent("Quake-Meet", 1);
        ziv("ziv1", "serious");
        // Camera and hero both move up by 80 (4478 to 4398, 4538 to 4458), so he keeps his place
        // in the picture. Ziv does not walk: he vanishes and shows again 100 further up.
        stage.cameraPan(550, 4398, 100, false);
        startAnimation(avatar, "hide-event");
        stage.setAvatarVisible(false);
        wait(1000);
        zivShows(600, 4438);
        walkTo(player(), 550, 4458);
        armed("zared1", "shock");
        setCurrentEvent("Hadjara-Again", 3);

        setBeat(12, "back at the council");
        stage.fadeOut("white", 1000, true);
        stage.changePeriod("noon", true);
        setBackground("hadjara-inventor", Fields::SceneKind::City, "1", std::nullopt, std::nullopt, "noon");
        meeting(100, 100);
        // The memory left the hero facing up, and meeting() does not turn him.
        setHeading(player(), "left");
        zivShows(375, 440);
        stage.cameraSetPosition(330, 410);
        stage.fadeIn("white", 1000, true);

        setBeat(13, "the plan");
        armed("zared26", "serious");
        ziv("ziv10", "serious");
        ziv("ziv11", "cocky");
        stage.setAvatarVisible(false);
        startAnimation(manasseh, "talk", true);
        for (const char* k : {"prince3", "prince4", "prince5"}) prince(k);
        startAnimation(manasseh, "idle", true);
        lilaSays("lila28", "serious");
        balirSays("balir4", "serious");
        balirSays("balir5", "serious");
        for (const char* k : {"prince6", "prince7", "prince8"}) prince(k);
        lilaSays("lila29", "serious");
        const char* balirLines[] = {"balir6", "balir7", "balir8", "balir9", "balir10", "balir11", "balir12", "balir13",
                                    "balir14"};
        for (const char* k : balirLines) {
            // The keys are made into strings so that == compares text and not pointers. balir10
            // starts the "swag" loop and balir12 ends it, so balir10 and balir11 are said in that
            // stance with the "cool" portrait, and the other seven lines are "serious".
            if (std::string(k) == "balir10") startAnimation(balir, "swag", true);
            if (std::string(k) == "balir12") startAnimation(balir, "idle", true);
            balirSays(k, std::string(k) == "balir10" || std::string(k) == "balir11" ? "cool" : "serious");
        }
        startAnimation(balir, "rise-start");
        startAnimation(balir, "rise-loop", true);
        balirSays("balir15", "cool");
        named("rebel", "member1");

        setBeat(14, "night");
        stage.fadeOutToBlack(1000, true);
        stage.changePeriod("night", true);
        setBackground("hadjara-inventor", Fields::SceneKind::City, "1", std::nullopt, std::nullopt, "night");
        // The same room is built again for the night, so all four are cast again at new places.
        // The hero gets 406, 464, where Manasseh stood by day.
        balir = getNPC("balir", cast("Balir", "return", 195, 290));
        lila = getNPC("lila", cast("Lila", "return", 240, 355));
        jameel = getNPC("jameel", cast("Jameel", "return", 492, 373, {"left", "front"}));
        manasseh = getNPC("manasseh", cast("Manasseh", "return", 208, 632));
        setPosition(player(), 406, 464);
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(440, 420);
        wait(1000);
        stage.fadeInFromBlack(1000, true);

        setBeat(15, "jameel");
        walkTo(player(), 460, 400);
        setHeading(jameel, "left");
        jameelSays("jameel4", "serious");
        armed("zared27", "default");
        armed("zared28", "light");
        startAnimation(jameel, "standby");
        jameelSays("jameel5", "light");
        jameelSays("jameel6", "serious");
        armed("zared29", "default");
        jameelSays("jameel7", "default");
        armed("zared30", "light");
        jameelSays("jameel8", "light");
        armed("zared31", "light");
        jameelSays("jameel9", "default");

        setBeat(16, "the end");
        // This walk passes false, and the scene closes 100 ms after it.
        walkTo(player(), 346, 300, false);
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        // No period is passed here; the last one set on the stage is the night of beat 14. The
        // quarter is rebuilt before the base class finishes the event.
        rebuildAt("hadjara-residential", Fields::SceneKind::City, "1", 739, 523);
        Event::finishEvent();
    }
};

} // namespace

// Registers the event under the same name that initializeEvent passes to setCurrentEvent, with the
// check and the factory for the class.
const EventModule HadjaraAgain{"Hadjara-Again", true, &HadjaraAgainEvent::check, &makeEvent<HadjaraAgainEvent>};

} // namespace Script::Game::Events
