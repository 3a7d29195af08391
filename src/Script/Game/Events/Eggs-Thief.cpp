// The watch in the market at night: the roof-leaping thief lands, drops and
// takes up something and is gone; Qabul, running after him, says it was no
// ordinary thief, and Ziv smells a djinn on the wind.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Scene.h"

namespace Script::Game::Events {

namespace {

// Stages a night chase through the market with two figures besides the hero: a thief added as an
// enemy and a man from the cast. initializeEvent hides the HUD, builds the map and creates both,
// and onEvent moves them by handle, so set-up has to come first. finishEvent rebuilds the market
// with the hero where the scene left him. check ties the event to a quest and one of its tasks.
class EggsThiefEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle thief;
    CreatureHandle man;

    static bool check(EventClass& cls, Fields::World& world) {
        return cls.checkOnTask(world, "see-egg", "see-egg2");
    }

    void initializeEvent() override {
        setCurrentEvent("Eggs-Thief");
        scene.dispatchEvent("displayHUD", {{"mode", "hide"}});
        setBackground("tariq-market", Fields::SceneKind::City, "1");
        changeSprite(player(), "City");
        setPosition(player(), 241, 783);
        setHeading(player(), "upright");
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(241, 783);
        stage.cameraChase(nullptr);
        stage.changePeriod("night", true);
        stage.playMusic("emo_mysterious", 2000);
        // The start lies to the right of and below the landing point 652, 551, so the later drag
        // carries him up and to the left. The handle and its stats are both tested before the note
        // is written to them.
        thief = addEnemy("1", "mayor", 840, 709, 10, 10);
        // Only the man is seen: his djinn stays hidden, and the thief's own sequences show.
        if (thief && thief->stats) thief->stats->setOther("fujOnEvent", "invisible");
        man = getNPC("qabul", cast("Guard", "return", 927, 789, "right"));
        Event::initializeEvent();
    }

    void ziv(const std::string& key, const std::string& expression) { djinn("ziv", key, expression, "right"); }

    void onEvent() override {
        setBeat(1, "the watch");
        scene.dispatchEvent("fadeOutBuilding", {{"target", "tariq2-tenda2"}});
        walkTo(player(), 442, 661);
        stage.cameraPan(600, 571, 100, false);

        setBeat(2, "the thief");
        setHeading(thief, "left");
        // The run animation is started apart from the movement: dragTo is given just a target and
        // a speed, so the figure must already be running.
        startAnimation(thief, "thief-run", true);
        scene.dispatchEvent("fadeOutBuilding", {{"target", "tariq2-rumah1"}});
        dragTo(thief, 652, 551, 120);
        startAnimation(thief, "thief-drop");
        startAnimation(thief, "thief-pick");

        setBeat(3, "gone");
        armed("zared1", "shock");
        ziv("ziv1", "annoyed");
        // Moves the thief away from the landing spot while the others talk, well above the hero at
        // 442, 661.
        setPosition(thief, 241, 392);
        // The hero's coordinates are read through the handle, so an empty one must skip the pan.
        if (player()) stage.cameraPan(player()->getX(), player()->getY(), 100, false);
        armed("zared2", "confuse");

        setBeat(4, "Ziv");
        showSoul(480, 654, "left");
        ziv("ziv2", "serious");
        setHeading(player(), "right");
        armed("zared3", "serious");

        setBeat(5, "the man who ran after him");
        setHeading(man, "left");
        startAnimation(man, "run", true);
        // The same point where the thief landed, reached from 927, 789 at the same speed of 120.
        dragTo(man, 652, 551, 120);
        setHeading(man, "right");
        startAnimation(man, "idle", true);
        // The djinn shown in beat 4 is put away before the talk with Qabul and called up again at
        // a new place in beat 8.
        hideSoul();
        setHeading(player(), "upright");
        walkTo(player(), 538, 603);
        stage.cameraPan(600, 571, 100, false);

        setBeat(6, "Qabul");
        named("qabul", "man1");
        armed("zared4", "confuse");
        named("qabul", "man2");
        armed("zared5", "serious");
        named("qabul", "man3");
        armed("zared6", "serious");

        setBeat(7, "after the thief");
        setHeading(man, "right");
        startAnimation(man, "run", true);
        dragTo(man, 1000, 430, 120);

        setBeat(8, "a djinn's trail");
        showSoul(450, 595, "right");
        setHeading(player(), "left");
        armed("zared7", "confuse");
        armed("zared8", "serious");
        ziv("ziv3", "serious");
        armed("zared9", "confuse");
        ziv("ziv4", "cocky");
        ziv("ziv5", "serious");
        armed("zared10", "serious");
        ziv("ziv6", "cocky");
        armed("zared11", "light");
        Event::onEvent();
    }

    void finishEvent() override {
        // Matches the end of the hero's walk in beat 5, his last move, so he does not jump when
        // the map is rebuilt.
        rebuildAt("tariq-market", Fields::SceneKind::City, "1", 538, 603);
        Event::finishEvent();
    }
};

} // namespace

const EventModule EggsThief{"Eggs-Thief", true, &EggsThiefEvent::check, &makeEvent<EggsThiefEvent>};

} // namespace Script::Game::Events
