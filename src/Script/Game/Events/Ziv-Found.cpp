// Deep in the hideout the hero finds Ziv and is cut off by Behran's men; Behran
// comes down, sizes the boy up and keeps the djinn until they meet in the
// storeroom. The djinn are his only for the length of the scene.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/ZivScene.h"

namespace Script::Game::Events {

namespace {

// Plays the hero's capture in section 2 of the hideout. initializeEvent gives the djinn back for
// the scene and parks Behran and four men at their waiting places; onEvent then brings them in by
// jumps and drags. A black screen in the middle hides the regrouping around the hero. From beat 6
// the camera follows Behran, who does most of the moving. The djinn are marked missing again
// before the beats end, and finishEvent rebuilds the same section.
class ZivFoundEvent final : public ZivScene {
public:
    using ZivScene::ZivScene;
    CreatureHandle behran, blocker, left, watcher, back;

    void initializeEvent() override {
        // Ziv-Infiltrate sets this same name and uses zared1 and zared2, which is why the hero's
        // keys here begin at zared3. Keep the numbering apart when adding lines to either scene.
        setCurrentEvent("Ziv-Found");
        backInTheHideout("2", 2222, 375, "left");
        stage.cameraSetPosition(2222, 320);
        behran = getNPC("behran", cast("Behran", "return", 1550, 785, "left"));
        // The list gives two headings at once, a side and a front or back. In onEvent the same
        // pair is set by two calls in a row.
        blocker = getNPC("rebel-3", cast("NPC", "return", 1250, 785, {"left", "front"}));
        left = getNPC("rebel-1", cast("NPC", "return", 1833, 265, {"right", "front"}));
        watcher = getNPC("rebel-2", cast("NPC", "return", 1883, 285, {"left", "back"}));
        back = getNPC("rebel-8", cast("NPC", "return", 1883, 785, {"left", "back"}));
        Event::initializeEvent();
    }

    // Every line of the scene stands on the right but Behran's first.
    void says(const std::string& key, const std::string& expression) { hero(key, expression, "right"); }
    void man(const std::string& key) { named("dark-man", key, nullptr, "right"); }
    void bald(const std::string& key) { named("bald-man", key, nullptr, "right"); }
    void boss(const std::string& key) { named("behran", key, nullptr, "right"); }

    void onEvent() override {
        setBeat(1, "looking");
        walkTo(player(), 2035, 375);
        // The camera looks ahead to 1788 and then returns to 2035, the x where the hero stopped.
        // Each pan passes false and is followed by a wait that gives it time.
        stage.cameraPan(1788, 320, 100, false);
        wait(1000);
        setHeading(player(), "upleft");
        stage.cameraPan(2035, 320, 100, false);
        wait(1000);
        setHeading(player(), "right");
        wait(800);
        runTo(player(), 2200, 375);

        setBeat(2, "cut off");
        // Put on 2222, 375, the very point where the hero was staged, so the way he came is
        // closed. The hero has just run to 2200 and is pulled back 50 to 2150.
        setPosition(blocker, 2222, 375);
        dragTo(player(), 2150, 375, 100, false);
        wait(100);
        setHeading(watcher, "right");
        setHeading(watcher, "front");

        setBeat(3, "ziv");
        // Kept in a local because only this beat turns the figure; the second zivShows, in beat 8,
        // drops its result.
        CreatureHandle soul = zivShows(2031, 324);
        wait(1000);
        setHeading(player(), "left");
        setHeading(soul, "left");
        wait(800);
        setHeading(player(), "right");
        wait(800);
        setHeading(soul, "right");
        wait(1000);
        drawWeapon(player());
        wait(2500);

        setBeat(4, "surrounded");
        ziv("ziv1", "cocky", "right");
        stage.fadeOut("black", 1000, true);
        // From here to the fade-in the screen is black, and all the places change unseen: the hero
        // goes to 2100, 265 with left, back and blocker close around him.
        stage.setAvatarVisible(false);
        setPosition(player(), 2100, 265);
        setHeading(player(), "downright");
        setPosition(left, 2150, 295);
        setHeading(left, "left");
        setHeading(left, "back");
        setPosition(back, 2060, 295);
        setHeading(back, "right");
        setHeading(back, "back");
        setPosition(blocker, 2020, 310);
        setHeading(blocker, "right");
        setHeading(blocker, "back");
        // Sent away to y 760: he is not one of the three who surround the hero.
        setPosition(watcher, 2020, 760);

        setBeat(5, "the men");
        // Spoken before the fade-in, so the voice is heard on black.
        man("man1");
        stage.fadeIn("black", 1000, true);
        says("zared3", "shout");
        says("zared4", "serious");
        man("man2");
        says("zared5", "mad");
        says("zared6", "serious");
        man("man3");
        says("zared7", "serious");
        bald("male1");
        setHeading(player(), "downleft");
        says("zared8", "serious");
        says("zared9", "shout");
        bald("male2");
        says("zared10", "confuse");
        says("zared11", "serious");

        setBeat(6, "the boss");
        stage.cameraPan(1880, 300, 100, false);
        wait(1000);
        setPosition(behran, 1878, 220);
        loop(behran, "idle-down");
        setHeading(player(), "left");
        named("behran", "behran1");
        setHeading(blocker, "left");
        setHeading(back, "left");
        // Only the second half of each heading changes here, from back to front, for the three men
        // around the hero.
        for (Creature* c : {blocker, left, back}) setHeading(c, "front");
        // Stays on Behran through all his drags below, so no further pan is needed.
        stage.cameraChase(behran);

        setBeat(7, "behran comes down");
        loop(behran, "walk-down");
        // Each leg sets its walk loop before the drag. He goes from 1878, 220 by way of 1913 and
        // 1970 to 2100, 320, which is 55 below the hero.
        dragTo(behran, 1913, 389, 30);
        setHeading(player(), "downleft");
        loop(behran, "walk-right");
        setHeading(behran, "right");
        dragTo(behran, 1970, 389, 30);
        loop(behran, "walk");
        setHeading(player(), "down");
        setHeading(blocker, "right");
        setHeading(back, "right");
        dragTo(behran, 2100, 320, 30);
        setHeading(blocker, "back");
        setHeading(back, "back");
        loop(behran, "idle-up");
        wait(1200);

        setBeat(8, "the cupboard");
        man("man4");
        zivShows(2050, 265);
        boss("behran2");
        man("man5");
        loop(behran, "idle-right");
        wait(2000);
        boss("behran3");
        boss("behran4");
        wait(1500);
        man("man6");
        boss("behran5");
        boss("behran6");

        setBeat(9, "the pledge");
        setHeading(player(), "downright");
        // Ends the state begun by drawWeapon in beat 3; he has stood armed through all the talk
        // between.
        sheatheWeapon(player());
        setHeading(player(), "down");
        says("zared12", "mad");
        loop(behran, "idle-up");
        boss("behran7");
        loop(behran, "idle-down");
        boss("behran8");
        says("zared13", "serious");
        loop(behran, "idle-up");
        boss("behran9");
        boss("behran10");
        wait(2000);
        loop(behran, "idle-down");
        boss("behran11");

        setBeat(10, "taken again");
        // Takes away the figure zivShows brought out in beat 8. The djinn themselves are marked
        // missing only at the end of this beat.
        hideSoul();
        loop(behran, "walk-down");
        dragTo(behran, 2100, 362, 60);
        loop(behran, "idle-down");
        man("man7");
        boss("behran12");
        man("man8");
        loop(behran, "walk-down");
        dragTo(behran, 2100, 385, 60);
        loop(behran, "walk-right");
        // Passes false where the earlier drags of this beat do not; the wait of 800 below leaves
        // time for his way out.
        dragTo(behran, 2222, 385, 60, false);
        // Undoes the setMissing(false) that backInTheHideout made at the start. Without it the
        // hero would leave the scene with the djinn.
        setMissing(true);
        wait(800);
        Event::onEvent();
    }

    void finishEvent() override {
        // The hero has stood at 2100, 265 since beat 4; the rebuild sets him 65 lower, near where
        // Behran stood to talk.
        rebuildAt("hideout", Fields::SceneKind::City, "2", 2100, 330);
        Event::finishEvent();
    }
};

} // namespace

const EventModule ZivFound{"Ziv-Found", true, nullptr, &makeEvent<ZivFoundEvent>};

} // namespace Script::Game::Events
