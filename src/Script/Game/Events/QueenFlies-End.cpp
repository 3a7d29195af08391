// The queen beaten, ziv speaks of what they saw; in the room beyond the hero hides
// and overhears Behran with a stranger, then slips away to the world map.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Plays the aftermath of the fight in section 12 and then, behind a black fade, moves to section
// 13 for the overheard talk. The avatar is kept hidden throughout, so ziv is shown through
// showSoul in the first beat. Behran and the other man are made once the second room is up, and
// beat 6 moves Behran through the handle kept from beat 3. onEvent ends with the screen still
// black, and finishEvent depends on that when it lifts the cover on the way to the world map.
class QueenFliesEndEvent final : public Event {
public:
    using Event::Event;

    void initializeEvent() override {
        setCurrentEvent("QueenFlies-End");
        stage.fadeOutMusic(2000);
        setBackground("DungeonFlies", Fields::SceneKind::Battle, "12");
        // The hero comes in his "Battle" sprite, and the first beat has him sheathe his weapon
        // before he speaks.
        changeSprite(player(), "Battle");
        setPosition(player(), 689, 4111);
        setHeading(player(), "downright");
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(689, 4111);
        stage.cameraChase(nullptr);
        Event::initializeEvent();
    }

    // The flags that make a state repeat without holding up the scene are kept in this one place.
    void loop(Creature* c, const std::string& state) { startAnimation(c, state, true, false); }
    void ziv(const std::string& key, const std::string& expression = "serious") { djinn("ziv", key, expression); }

    void onEvent() override {
        setBeat(1, "ziv");
        sheatheWeapon(player());
        setHeading(player(), "downright");
        wait(1000);
        // It stands 51 left of the hero at 689, which is why he turns "left" to talk. hideSoul
        // ends it before he walks off.
        showSoul(638, 4100, "right");
        armed("zared1", "troubled");
        wait(1000);
        setHeading(player(), "upright");
        wait(1000);
        setHeading(player(), "left");
        armed("zared2", "serious");
        ziv("ziv1");
        ziv("ziv2", "troubled");
        armed("zared3", "serious");
        ziv("ziv3");
        hideSoul();
        armed("zared4", "serious");

        setBeat(2, "the room beyond");
        setHeading(player(), "upright");
        // Started without waiting, so the hero is still on his way when the screen goes black.
        walkTo(player(), 764, 4041, false);
        stage.fadeOut("black", 1000, true);
        changeSection("13", "pintu1");
        stage.changePeriod("noon", true);
        stage.playMusic("emo_mysterious", 2000);
        setPosition(player(), 4000, 745);
        stage.cameraSetPosition(4000, 745);
        stage.cameraChase(nullptr);
        setHeading(player(), "right");
        stage.setAvatarVisible(false); // the door shows ziv again; he stays in
        stage.fadeIn("black", 1000, true);

        setBeat(3, "voices");
        // Made here and not in initializeEvent, because they belong to section 13, which is put up
        // in beat 2.
        CreatureHandle behran = getNPC("behran", cast("Behran", "return", 4787, 770, "left"));
        CreatureHandle man = getNPC("rebel-1", cast("man", "return", 4888, 770, "left"));
        setHeading(man, "left");

        setBeat(4, "listening");
        walkTo(player(), 4190, 745);
        wait(800);
        setHeading(player(), "upright");
        wait(1000);
        setHeading(player(), "downright");
        armed("zared5", "serious");
        armed("zared6", "troubled");
        armed("zared7", "serious");
        wait(800);
        stage.cameraShake(200);
        named("???", "behran1");

        setBeat(5, "out of sight");
        setHeading(player(), "upright");
        runTo(player(), 4245, 705, false);
        startAnimation(stage.avatar(), "hide-event");
        setHeading(player(), "down");
        // The camera goes to 4830, between Behran at 4787 and the man at 4888.
        stage.cameraPan(4830, 725, 200, false);
        wait(1000);

        setBeat(6, "the bargain");
        named("rough-man", "behran2");
        wait(500);
        named("dark-man", "man1");
        named("rough-man", "behran3");
        named("rough-man", "behran4");
        wait(500);
        named("dark-man", "man2");
        wait(1500);
        named("rough-man", "behran5");
        setHeading(behran, "left");
        // dragTo shifts him 47 to the left, from 4787 to 4740. The walk loop makes that look like
        // steps, and without the idle after it he would go on walking on the spot.
        loop(behran, "walk");
        dragTo(behran, 4740, 770, 100);
        loop(behran, "idle");
        named("dark-man", "man3");
        wait(800);
        stage.cameraPan(4245, 705, 100, false);
        wait(2000);

        setBeat(7, "away");
        armed("zared8", "serious");
        setHeading(player(), "left");
        // The run to 3900 is not waited for; after 300 the fade closes over it. The last line is
        // then read on black.
        runTo(player(), 3900, 705, false);
        wait(300);
        stage.fadeOut("black", 1000, true);
        wait(1000);
        named("rough-man", "behran6");
        Event::onEvent();
    }

    // The callback holds a plain pointer to this event in order to reach the stage, so the event
    // must still exist when it runs.
    void finishEvent() override {
        // The last line was read on black: the cover lifts as the world map comes.
        leaveForWorldMap("DungeonFlies", [this] { stage.fadeIn("black", 1000, false); });
        Event::finishEvent();
    }
};

} // namespace

const EventModule QueenFliesEnd{"QueenFlies-End", true, nullptr, &makeEvent<QueenFliesEndEvent>};

} // namespace Script::Game::Events
