// In his lair the evil shaman keeps three crying children and the boy Misha;
// he calls two old snakes and raises his two disciples, and the fight is on.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// initializeEvent lays out the lair with the hero, the kids and Misha; onEvent adds the enemies,
// plays seventeen beats and leaves the hero with his weapon drawn; finishEvent rebuilds the
// section around the point he has reached. The enemies made here are actors of the scene, moved by
// hand from one beat to the next, so the order of the beats matters: later steps count on where
// earlier ones left everyone.
class EvilShamanMeetingEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle misha;
    CreatureHandle kids[3];
    // The boss, the disciples and the snakes are not set in initializeEvent. The first three are
    // made at the top of onEvent and the snakes only in beat 11, so no earlier step may use them.
    CreatureHandle boss;
    CreatureHandle disciples[2];
    CreatureHandle snakes[2];

    void initializeEvent() override {
        setCurrentEvent("EvilShaman-Meeting");
        stage.fadeOutMusic(2000);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        stage.playMusic("emo_mysterious", 500);
        setBackground("DungeonEvilShaman", Fields::SceneKind::Battle, "7");
        changeSprite(player(), "Battle");
        setPosition(player(), 3226, 3617);
        CreatureHandle avatar = stage.avatar();
        setPosition(avatar, 3249, 3669);
        setHeading(avatar, "right");
        kids[0] = getNPC("kid-7", cast("Cry-Kid", "freeze", 3776, 3724));
        kids[1] = getNPC("kid-6", cast("Cry-Kid", "freeze", 3760, 3682));
        kids[2] = getNPC("kid-5", cast("Cry-Kid", "freeze", 3773, 3645));
        misha = getNPC("misha", cast("Kid", "freeze", 3826, 3730));
        wait(1000);
        Event::initializeEvent();
    }

    void says(const std::string& key) { named("shaman", key); }
    void ziv(const std::string& key, const std::string& expression) { djinn("ziv", key, expression); }
    void shows(Creature* c, const std::string& state) { startAnimation(c, state, true); }
    // The boss's call: up into the spell, held there while he speaks.
    void raisesHisHands() {
        startAnimation(boss, "spawn-event-up", false, false);
        shows(boss, "spawn-event");
    }

    void onEvent() override {
        CreatureHandle avatar = stage.avatar();
        // The snakes come out only when he calls them.
        boss = addEnemy("7", "evil-shaman", 3740, 3692, 10, 10);
        disciples[0] = addEnemy("7", "shaman", 3412, 3625, 10, 10);
        disciples[1] = addEnemy("7", "shaman", 3272, 3753, 10, 10);

        setBeat(1, "the lair");
        setHeading(misha, "left");
        shows(misha, "cry");
        for (Creature* d : disciples) setHeading(d, "right");
        setHeading(kids[2], "left");
        shows(kids[1], "cry");
        shows(kids[0], "cry");
        setHeading(boss, "right");
        wait(10);
        // The disciples lie in the dust until he raises them.
        for (Creature* d : disciples) {
            // The raise is started and at once held at its first frame, which is the lying pose.
            // Beat 15 starts the same animation again and lets it run, so they seem to get up from
            // where they lay.
            startAnimation(d, "raise", false, false);
            firstFrame(d);
            wait(10);
        }
        stage.cameraSetPosition(3166, 3597);

        setBeat(2, "a cry");
        named("kid", "boy1");

        setBeat(3, "the hero runs in");
        // The pan and the avatar's drag are given false so that they go on while the next line
        // starts. The hero's run comes last without it, and the three moves overlap.
        stage.cameraPan(3599, 3702, 100, false);
        dragTo(avatar, 3421, 3726, 150, false);
        runTo(player(), 3446, 3710);
        wait(800);

        setBeat(4, "seen");
        named("kid", "boy2");
        setHeading(boss, "left");
        wait(800);

        setBeat(5, "the shaman");
        says("shaman1");
        armed("zared1", "shout");
        // The final false lets him walk while he speaks his next line.
        walkTo(boss, 3676, 3692, false);
        says("shaman2");
        armed("zared2", "shout");

        setBeat(6, "his power");
        raisesHisHands();
        stage.cameraShake(300);
        says("shaman3");
        startAnimation(boss, "spawn-event-down");
        shows(boss, "idle");

        setBeat(7, "the souls");
        // This point, 30 to the right of where his first run ended (3446), is where he stays for
        // the rest of the scene. finishEvent uses it again.
        runTo(player(), 3476, 3710, false);
        armed("zared3", "annoyed");
        says("shaman4");
        setHeading(boss, "right");
        says("shaman5");

        setBeat(8, "ziv laughs");
        setHeading(player(), "downleft");
        ziv("ziv1", "laugh");
        ziv("ziv2", "laugh");
        wait(800);

        setBeat(9, "the hero stands");
        setHeading(player(), "downright");
        // He puts the blade away for the talk and draws it again in beat 16, so the scene hands
        // over an armed hero.
        sheatheWeapon(player());
        setHeading(player(), "right");
        armed("zared4");
        armed("zared5");

        setBeat(10, "a djinn");
        setHeading(boss, "left");
        wait(300);
        says("shaman6");
        says("shaman7");
        ziv("ziv3", "annoyed");
        armed("zared6", "light");
        says("shaman8");
        ziv("ziv4", "cocky");
        armed("zared7", "light");
        says("shaman9");
        armed("zared8", "light");
        ziv("ziv5", "serious");

        setBeat(11, "the snakes");
        snakes[0] = addEnemy("7", "old-snake", 3231, 3601, 10, 10);
        snakes[1] = addEnemy("7", "old-snake", 3168, 3772, 10, 10);
        for (Creature* s : snakes) setHeading(s, "right");
        says("shaman10");
        armed("zared9", "light");

        setBeat(12, "the spell");
        setHeading(boss, "right");
        says("shaman11");
        raisesHisHands();
        says("shaman12");
        armed("zared10", "serious");
        startAnimation(boss, "spawn-event-down");
        shows(boss, "idle");
        setHeading(boss, "left");
        says("shaman13");
        startAnimation(boss, "ready");
        says("shaman14");

        setBeat(13, "the snakes come");
        // player() can give null, and the position is read through the pointer, so it is tested
        // first.
        if (Creature* hero = player()) stage.cameraPan(hero->getX(), hero->getY(), 100, false);
        wait(800);
        runTo(snakes[0], 3405, 3614, false);
        runTo(snakes[1], 3253, 3734);
        says("shaman15");

        setBeat(14, "the flash");
        // The white covers the snakes' jump. They must be moved after this fade and before the
        // fade in, or they would be seen to vanish.
        stage.fadeOut("white", 100, true);
        // Out of the section, so out of the picture.
        setPosition(snakes[0], 3405, 2614);
        // Both snakes keep their x and go up by 1000: 3614 becomes 2614 and 3734 becomes 2734.
        // They still exist afterwards and are only moved out of sight.
        setPosition(snakes[1], 3253, 2734);
        stage.fadeIn("white", 800, false);

        setBeat(15, "the disciples rise");
        // The first raise is started without waiting, so that both disciples get up together and
        // not one after the other.
        startAnimation(disciples[0], "raise", false, false);
        startAnimation(disciples[1], "raise");
        for (Creature* d : disciples) shows(d, "idle");

        setBeat(16, "the hero looks about");
        // Four headings with a wait of 200 each make a look about of 800 in all. It ends on
        // "right", the way he faced before.
        for (const char* h : {"downright", "right", "upright", "right"}) {
            setHeading(player(), h);
            wait(200);
        }
        drawWeapon(player());

        setBeat(17, "the fight");
        armed("zared11", "serious");
        ziv("ziv6", "cocky");
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        // Must match the hero's last place, 3476, 3710 from beat 7, and not his entry at 3226,
        // 3617; otherwise he would jump when the scene ends.
        rebuildAt("DungeonEvilShaman", Fields::SceneKind::Battle, "7", 3476, 3710, "exclude-prior");
        Event::finishEvent();
    }
};

} // namespace

const EventModule EvilShamanMeeting{"EvilShaman-Meeting", true, nullptr, &makeEvent<EvilShamanMeetingEvent>};

} // namespace Script::Game::Events
