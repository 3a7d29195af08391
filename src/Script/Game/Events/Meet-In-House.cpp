// At home, ziv and the hero talk over what the armadillo and the djinn mean;
// then, next noon in the street, Hanif tells him of the ghost in the quarter.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Joins two talks into one event: Ziv and the hero at home, then Hanif and the hero in the street
// the next noon. initializeEvent stages the home, and beat 8 of onEvent changes name, background
// and period for the street while the screen is black. The small helpers fix a speaker or a pose,
// so the beats read as a list of lines and moves. finishEvent rebuilds the street around the hero.
class MeetInHouseEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle hanif;

    static bool check(EventClass& cls, Fields::World& world) {
        // The conditions are written into cls first, because baseCheck is what judges them; its
        // answer is returned unchanged.
        cls.onQuest = "to-room-2";
        cls.onTask = "djinn-check3";
        cls.finishQuest = "armadillo";
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        setCurrentEvent("Meet-In-House");
        setBackground("tariq-residential", Fields::SceneKind::City, "2");
        changeSprite(player(), "City");
        setPosition(player(), 1362, 250);
        setHeading(player(), "upleft");
        CreatureHandle avatar = stage.avatar();
        setPosition(avatar, 1312, 200);
        setHeading(avatar, "right");
        stage.cameraSetPosition(1362, 250);
        stage.cameraChase(nullptr);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        Event::initializeEvent();
    }

    void ziv(const std::string& key, const std::string& expression) { djinn("ziv", key, expression); }
    void hanifSays(const std::string& key) { named("hanif", key); }
    // The hero steadies himself on the wall, as if to climb it.
    void climbingPose() {
        // The sprite stays changed until standing() puts City back, so each climbingPose needs a
        // standing after it, as in beats 12, 14 and 15.
        changeSprite(player(), "Event-NewRabab");
        setHeading(player(), "upleft");
        startAnimation(player(), "preclimb-a", true);
    }
    // Undoes climbingPose: City sprite first, then the heading, then the resting state on that
    // sprite. The heading is passed in because he turns back to Hanif twice but to Ziv the last
    // time.
    void standing(const std::string& heading) {
        changeSprite(player(), "City");
        setHeading(player(), heading);
        startAnimation(player(), "stand", true);
    }

    void onEvent() override {
        CreatureHandle avatar = stage.avatar();
        setBeat(1, "home");
        stage.fadeOut("black", 100, true);
        stage.cameraChase(nullptr);
        // Spoken between the fade to black and the fade in, so the hero is heard before the room
        // is seen.
        armed("zared1", "light");
        setPosition(avatar, 1312, 200);
        stage.fadeIn("black", 1000, true);
        wait(1000);

        setBeat(2, "ziv");
        ziv("ziv1", "annoyed");
        setHeading(avatar, "left");
        wait(1000);
        setHeading(player(), "left");
        runTo(player(), 1260, 230);
        setHeading(player(), "upright");

        setBeat(3, "the talk");
        armed("zared2", "light");
        ziv("ziv2", "laugh");
        armed("zared3", "confuse");
        for (const char* k : {"ziv3", "ziv4", "ziv5"}) ziv(k, "cocky");
        armed("zared4", "confuse");
        ziv("ziv6", "annoyed");
        armed("zared5", "serious");
        ziv("ziv7", "cocky");
        ziv("ziv8", "cocky");

        setBeat(4, "a look about");
        // He looks from right to down and back round to upright. The first three turns are held
        // for 200 each and the other three for 100, 900 in all.
        const std::pair<const char*, double> turns[] = {{"right", 200}, {"downright", 200}, {"down", 200},
                                                        {"downright", 100}, {"right", 100}, {"upright", 100}};
        for (const auto& [h, ms] : turns) {
            setHeading(player(), h);
            wait(ms);
        }

        setBeat(5, "the djinn's power");
        armed("zared6", "serious");
        for (const char* k : {"ziv9", "ziv10", "ziv11"}) ziv(k, "cocky");
        armed("zared7", "shock");
        ziv("ziv12", "annoyed");
        armed("zared8", "annoyed");
        ziv("ziv13", "laugh");

        setBeat(6, "a quarrel");
        startAnimation(player(), "idle");
        // idle is played as a passing gesture, and stand then gives him back a state to rest in;
        // beats 13 and 14 close their gestures the same way.
        startAnimation(player(), "stand", true);
        armed("zared9", "shout");
        setHeading(avatar, "right");
        ziv("ziv14", "laugh");
        armed("zared10", "confuse");
        setHeading(avatar, "left");
        ziv("ziv15", "laugh");
        armed("zared11", "confuse");
        setHeading(player(), "downright");
        armed("zared12", "light");

        setBeat(7, "night falls");
        // Not waited for, so he is still walking as the night fade begins.
        walkTo(player(), 1362, 250, false);
        stage.fadeOut("black", 1000, true);

        setBeat(8, "next noon");
        // The street's keys start again at zared1 and ziv1, both used at home, so the name has to
        // change before anyone speaks there.
        setCurrentEvent("Ghost-Quest");
        setBackground("tariq-residential", Fields::SceneKind::City, "1", std::nullopt, std::string("pintu1"), "noon");
        wait(1000);

        setBeat(9, "the street");
        // Cast after the background is set, since he belongs to the street and has no part in the
        // first seven beats.
        hanif = getNPC("man-1", cast("Hanif", "return", 437, 299));
        struct Person { const char* sheet; double x, y; bool left; };
        // The last value picks the facing: beggar-2 has true and gets left with front, man-8 has
        // false and gets right with front.
        const Person crowd[] = {{"man-8", 269, 480, false}, {"man-3", 420, 496, false}, {"beggar-2", 625, 273, true},
                                {"man-4", 759, 467, true},  {"kid-6", 708, 489, false}};
        // The handles are not kept, as no beat moves or turns these passers-by.
        for (const auto& p : crowd)
            getNPC(p.sheet, cast("NPC", "return", p.x, p.y, {p.left ? "left" : "right", "front"}));

        setBeat(10, "Hanif");
        setPosition(player(), 378, 326);
        setHeading(player(), "downright");
        // Ziv is out of sight for the talk with Hanif until beat 15 shows him again.
        stage.setAvatarVisible(false);
        // Not waited for: half a second later the hero sets off while the picture is still
        // clearing.
        stage.fadeIn("black", 1000, false);
        wait(500);
        // Hanif stands at 437, so the hero goes past him to 512; the first line then makes him
        // turn and come back to 461.
        walkTo(player(), 512, 374);

        setBeat(11, "the ghost");
        hanifSays("hanif1");
        setHeading(player(), "upleft");
        wait(1000);
        // Hanif speaks on while the hero is still walking back to him.
        walkTo(player(), 461, 317, false);
        hanifSays("hanif2");
        armed("zared1", "light");
        for (const char* k : {"hanif3", "hanif4", "hanif5"}) hanifSays(k);

        setBeat(12, "the wall");
        climbingPose();
        hanifSays("hanif6");
        standing("upleft");
        armed("zared2", "confuse");
        stage.cameraShake(200);
        hanifSays("hanif7");

        setBeat(13, "a thought");
        setHeading(player(), "downleft");
        startAnimation(player(), "idle-event");
        startAnimation(player(), "stand", true);
        setHeading(player(), "upleft");
        armed("zared3");
        hanifSays("hanif8");
        hanifSays("hanif9");

        setBeat(14, "too high");
        climbingPose();
        armed("zared4", "serious");
        standing("upleft");
        armed("zared5", "troubled");
        hanifSays("hanif10");
        armed("zared6", "troubled");
        hanifSays("hanif11");
        startAnimation(player(), "idle");
        startAnimation(player(), "stand", true);
        armed("zared7", "annoyed");

        setBeat(15, "ziv teases");
        climbingPose();
        armed("zared8", "annoyed");
        stage.setAvatarVisible(true);
        setHeading(avatar, "left");
        setPosition(avatar, 524, 320);
        startAnimation(avatar, "show-event");
        startAnimation(avatar, "idle", true);
        ziv("ziv1", "tease");
        // Ziv was placed at 524 and the hero is at 461, so right turns him from the wall towards
        // Ziv.
        standing("right");
        armed("zared9", "annoyed");
        ziv("ziv2", "tease");
        setHeading(player(), "downright");
        armed("zared10", "annoyed");
        wait(100);

        setBeat(16, "the end");
        Event::onEvent();
    }

    void finishEvent() override {
        // The point he came back to in beat 11 and has not left since, so play goes on from where
        // he stands.
        rebuildAt("tariq-residential", Fields::SceneKind::City, "1", 461, 317);
        Event::finishEvent();
    }
};

} // namespace

// The check is given as a pointer to the static method, so it can be asked without making the
// event.
const EventModule MeetInHouse{"Meet-In-House", true, &MeetInHouseEvent::check, &makeEvent<MeetInHouseEvent>};

} // namespace Script::Game::Events
