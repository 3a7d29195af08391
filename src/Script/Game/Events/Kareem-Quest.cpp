// In the market the hero overhears two guards question a pale stranger; when
// they leave, his grandfather Kareem finds him and sends him after a toad's
// tongue.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Scene.h"

namespace Script::Game::Events {

namespace {

// Stages a market scene and plays it in twelve beats, steering the view between the hero and the
// guards he listens to. The setup places the cast and keeps handles to the two guards and Kareem,
// which the beats then move about; the other townsfolk are only set dressing. Kareem waits at the
// far left until beat 9 brings him in from the right. The finish unlocks him as a character and
// rebuilds the market.
class KareemQuestEvent final : public Event {
public:
    using Event::Event;
    // Index 0 is the guard the camera follows and who starts at 737, 508; index 1 starts at 331,
    // 421. The beats rely on this order.
    CreatureHandle guards[2];
    CreatureHandle kareem;

    void initializeEvent() override {
        setCurrentEvent("Kareem-Quest");
        setBackground("tariq-market", Fields::SceneKind::City, "1");
        changeSprite(player(), "City");
        setPosition(player(), 241, 783);
        stage.cameraSetPosition(241, 783);
        stage.cameraChase(nullptr);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        guards[0] = getNPC("swordman", cast("Guard", "freeze", 737, 508));
        guards[1] = getNPC("swordman", cast("Guard", "freeze", 331, 421));
        kareem = getNPC("kareem", cast("Kareem", "freeze", 96, 343));
        getNPC("man-1", cast("Observer", "return", 764, 525, {"left", "back"}));
        CreatureHandle smith = getNPC("blacksmith-1", cast("tariq-weapon", "freeze", 805, 436));
        getNPC("beggar-3", cast("Beggar", "freeze", 213, 713, {"left", "front"}));
        getNPC("woman-5", cast("woman", "freeze", 503, 685));
        setHeading(smith, "left");
        // Each handle converts to a plain Creature pointer for the loop, which only borrows the
        // guards; the array keeps the handles for the beats.
        for (Creature* g : guards) setHeading(g, "right");
        setHeading(kareem, "left");
        setHeading(player(), "upright");
        Event::initializeEvent();
    }

    void kareemSays(const std::string& key, const std::string& expression) { ally("kareem", key, expression, "left"); }

    void onEvent() override {
        setBeat(1, "the market");
        stage.cameraSetPosition(241, 783);
        stage.cameraChase(nullptr);
        stage.fadeIn("black", 1000, true);
        showAreaName();
        wait(1000);

        setBeat(2, "voices");
        walkTo(player(), 398, 664);
        named("guard-a", "guard1");
        wait(1000);

        setBeat(3, "out of sight");
        // A short slip of 24 left and 24 down from 398, 664, back along the way he came, before he
        // turns and runs to his hiding place at 507, 745.
        dragTo(player(), 374, 688, 300);
        wait(10);
        setHeading(player(), "downright");
        runTo(player(), 507, 745);
        wait(10);
        setHeading(player(), "upleft");

        setBeat(4, "the stranger");
        // The test is needed because the position is read through the handle; the calls that
        // merely pass the handle on go without one. Once the pan has reached the guard, the chase
        // keeps the view on him through his walks in beat 5.
        if (guards[0]) stage.cameraPan(guards[0]->getX(), guards[0]->getY(), 100, true);
        stage.cameraChase(guards[0]);
        named("pale-guy", "guy1");
        named("guard-a", "guard2");

        setBeat(5, "the guards move");
        setHeading(guards[0], "left");
        walkTo(guards[0], 606, 564);
        wait(10);
        setHeading(player(), "downleft");
        scene.dispatchEvent("fadeOutBuilding", {{"target", "tariq2-tenda2"}});
        walkTo(guards[0], 504, 624, false);
        wait(10);
        walkTo(guards[1], 451, 612, false);

        setBeat(6, "orders");
        named("guard-b", "otherGuard1");
        named("guard-a", "guard3");
        named("guard-b", "otherGuard2");

        setBeat(7, "they leave");
        // Pins the second guard to the end point of his walk in beat 5, so he sets off from 451,
        // 612 however far that walk had come. Both guards then head for the same exit at 42, 901.
        setPosition(guards[1], 451, 612);
        walkTo(guards[1], 42, 901, false);
        walkTo(guards[0], 42, 901, false);
        if (player()) stage.cameraPan(player()->getX(), player()->getY(), 100, false);
        setHeading(player(), "left");
        wait(10);
        setHeading(player(), "downleft");
        wait(3000);
        // Drops the guard as the camera's target, which he has been since beat 4; the pan above
        // has already brought the view back to the hero.
        stage.cameraChase(nullptr);

        setBeat(8, "what was that");
        armed("zared1", "serious");
        armed("zared2", "serious");

        setBeat(9, "Kareem");
        setHeading(player(), "upleft");
        walkTo(player(), 406, 647, false);
        // Moves Kareem from his waiting place at 96, 343 over to the right side, so that he walks
        // in leftwards to 514, 604, behind the hero, who is facing up-left.
        setPosition(kareem, 802, 472);
        walkTo(kareem, 514, 604, false);
        wait(800);

        setBeat(10, "found");
        kareemSays("kareem1", "cool");
        // Turns the hero in steps towards Kareem, who ends up 108 to the right of him and 43
        // higher (514 - 406, 647 - 604), hence "upright". The last step skips the pause because
        // his line follows at once.
        for (const char* h : {"upleft", "up", "upright"}) {
            setHeading(player(), h);
            if (std::string(h) != "upright") wait(100);
        }
        armed("zared3", "annoyed");
        kareemSays("kareem2", "angry");

        setBeat(11, "scolded");
        walkTo(player(), 460, 627);
        armed("zared4", "annoyed");
        kareemSays("kareem3", "furious");
        kareemSays("kareem4", "furious");
        armed("zared5", "shock");

        setBeat(12, "the errand");
        walkTo(kareem, 500, 620, false);
        kareemSays("kareem5", "furious");
        setHeading(player(), "downleft");
        armed("zared6", "tired");
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        unlockChar("kareem");
        // The hero resumes play at 355, 560, a point of its own and not the 460, 627 where beat 11
        // left him.
        rebuildAt("tariq-market", Fields::SceneKind::City, "1", 355, 560);
        Event::finishEvent();
    }
};

} // namespace

const EventModule KareemQuest{"Kareem-Quest", true, nullptr, &makeEvent<KareemQuestEvent>};

} // namespace Script::Game::Events
