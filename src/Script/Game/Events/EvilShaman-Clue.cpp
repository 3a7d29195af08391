// In the quarter the townsman Majeed whispers where the evil shaman keeps the
// town's children, and ziv eggs the hero on.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Creatures/NPCParted.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// The module at the end of the file hands out check, which needs no event, and a maker for the
// event itself. initializeEvent sets the street and the cast, onEvent plays eleven beats in which
// headings and majeedShows do the acting between the spoken lines, and finishEvent rebuilds the
// street. Each of the three does its own work first and calls its base last.
class EvilShamanClueEvent final : public Event {
public:
    using Event::Event;
    // Kept because onEvent turns him and changes his parts; the other four townsmen are only
    // placed, so their handles are dropped at once.
    CreatureHandle majeed;

    // Static, so the module can hold it as a plain function pointer and it can run before an event
    // exists. The quest name goes into cls before baseCheck, so the base test runs with it already
    // set; setting it again on a later call changes nothing.
    static bool check(EventClass& cls, Fields::World& world) {
        cls.onQuest = "dunia-request";
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        setCurrentEvent("EvilShaman-Clue");
        setBackground("tariq-residential", Fields::SceneKind::City, "1");
        changeSprite(player(), "City");
        setPosition(player(), 710, 425);
        stage.cameraSetPosition(710, 425);
        CreatureHandle avatar = stage.avatar();
        setPosition(avatar, 690, 455);
        setHeading(avatar, "right");
        stage.cameraChase(nullptr);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        stage.fadeOutMusic(2000);
        majeed = getNPC("man-4", cast("majeed-1", "freeze", 759, 467));
        getNPC("beggar-2", cast("majeed-2", "freeze", 625, 283, {"left", "front"}));
        getNPC("beggar-1", cast("majeed-3", "freeze", 875, 293, {"left", "front"}));
        getNPC("man-1", cast("majeed-4", "return", 496, 405, {"left", "back"}));
        getNPC("man-3", cast("majeed-5", "return", 425, 500));
        Event::initializeEvent();
    }

    // Majeed is drawn from parts: his back while he whispers, his face when he looks about.
    void majeedShows(const char* side) {
        // The cast gives null both for an empty handle and for a creature of another kind. The
        // call then does nothing and the scene plays on.
        if (auto* parted = dynamic_cast<Creatures::NPCParted*>(majeed.get())) parted->setHeads({{"parts", side}});
    }
    void says(const std::string& key) { named("majeed", key); }
    void ziv(const std::string& key, const std::string& expression) { djinn("ziv", key, expression, "right"); }

    void onEvent() override {
        setBeat(1, "Majeed waits");
        setHeading(majeed, "left");
        majeedShows("back");
        setHeading(player(), "downright");

        setBeat(2, "a whisper");
        says("majed1");
        armed("zared1");
        armed("zared2");

        setBeat(3, "he looks about");
        majeedShows("front");
        // Without this pause the next line would turn him back at once and his look about would
        // not be seen.
        wait(3000);
        majeedShows("back");
        stage.playMusic("emo_mysterious", 500);

        setBeat(4, "the children");
        says("majed2");
        armed("zared3", "shock");

        setBeat(5, "the hero starts");
        // He turns away for one idle and is then put back to standing and to "downright", his
        // heading since beat 1, so the talk goes on from the same pose.
        setHeading(player(), "upright");
        startAnimation(player(), "idle");
        startAnimation(player(), "stand", true);
        setHeading(player(), "downright");

        setBeat(6, "the curses");
        armed("zared4", "annoyed");
        says("majed3");
        says("majed4");
        armed("zared5", "confuse");
        says("majed5");

        setBeat(7, "the lair");
        majeedShows("front");
        says("majed6");
        armed("zared6", "serious");

        setBeat(8, "the hero will go");
        majeedShows("back");
        says("majed7");
        armed("zared7", "shock");
        armed("zared8", "serious");
        says("majed8");
        armed("zared9", "serious");
        says("majed9");
        armed("zared10", "light");
        says("majed10");

        setBeat(9, "Majeed turns away");
        majeedShows("front");
        setHeading(player(), "downleft");

        setBeat(10, "ziv");
        ziv("ziv1", "annoyed");
        armed("zared11", "default", "right");
        ziv("ziv2", "annoyed");
        armed("zared12", "light", "right");
        ziv("ziv3", "cocky");
        ziv("ziv4", "cocky");
        armed("zared13", "light", "right");

        setBeat(11, "the end");
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        // The same section and point, 710, 425, as in initializeEvent: the hero does not walk in
        // this scene. If one place is moved, the other must follow.
        rebuildAt("tariq-residential", Fields::SceneKind::City, "1", 710, 425);
        Event::finishEvent();
    }
};

} // namespace

// A const at namespace scope is private to its file unless declared extern first. EventList.h does
// that, and so the list can take this address.
const EventModule EvilShamanClue{"EvilShaman-Clue", true, &EvilShamanClueEvent::check,
                                 &makeEvent<EvilShamanClueEvent>};

} // namespace Script::Game::Events
