// At night in the raided encampment a captain's soldiers hold Ziba tied; an
// informer points her out and runs, and the hero rushes in with his weapon drawn.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Shows Ziba held in the camp and brings the hero in up to the moment the fight begins.
// initializeEvent places the captive, the informer and five soldiers, with the hero waiting out of
// the picture; onEvent then moves them by soldier number, through soldier(). finishEvent swaps the
// camp for a battle field with the hero at the place he ran to.
class AzaleaFightEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle informer;
    CreatureHandle ziba;
    CreatureHandle soldiers[5];

    void initializeEvent() override {
        setCurrentEvent("Azalea-Fight");
        setBackground("encampment", Fields::SceneKind::City, "5");
        changeSprite(player(), "City");
        // Below the map's bottom edge: he comes into the picture only when he runs in.
        setPosition(player(), 2610, 4000);
        stage.cameraSetPosition(2610, 3600);
        setHeading(player(), "up");
        stage.setAvatarVisible(false);
        stage.changePeriod("night", true);
        informer = getNPC("spy", cast("Informer", "return", 2766, 3581));
        ziba = getNPC("ziba", cast("Ziba", "return", 2474, 3565));
        // The order gives the soldiers their numbers: the pikeman is 1, and number 4, at x 2440,
        // is the only one to the left of Ziba. Reordering the rows would send the wrong men about
        // in onEvent.
        const struct { const char* kind; double x, y; } guard[5] = {
            {"pikeman", 2690, 3565}, {"swordman", 2720, 3535}, {"swordman", 2720, 3600}, {"swordman", 2440, 3530},
            {"swordman", 2665, 3640}};
        for (int i = 0; i < 5; ++i) soldiers[i] = addEnemy("5", guard[i].kind, guard[i].x, guard[i].y, 5, 5);
        Event::initializeEvent();
    }

    // Numbers run from 1 to 5, so soldier(4) is soldiers[3]. Nothing checks the range; 0 or 6
    // would read outside the array.
    Creature* soldier(int n) const { return soldiers[n - 1]; }
    void shows(Creature* c, const std::string& state) { startAnimation(c, state, true); }
    void captain(const std::string& key) { named("captain", key); }

    void onEvent() override {
        setBeat(1, "Ziba held");
        shows(ziba, "tied-tired");
        for (int n : {2, 3, 5}) setHeading(soldier(n), "left");
        setHeading(informer, "left");
        wait(100);
        shows(soldier(4), "stand");

        setBeat(2, "the informer");
        captain("guard1");
        setHeading(informer, "right");
        shows(informer, "point");
        named("informer", "tariqman1");
        setHeading(soldier(3), "right");
        // Soldier 3 turns to the informer for his answer and is turned back to the left once the
        // man has run.
        setHeading(informer, "left");
        shows(informer, "stand");
        named("guard", "guard2");

        setBeat(3, "he runs");
        setHeading(soldier(1), "left");
        setHeading(informer, "right");
        startAnimation(informer, "turn");
        shows(informer, "run");
        dragTo(informer, 3030, 3581, 100, false);
        wait(400);
        setHeading(soldier(3), "left");

        setBeat(4, "the captain's threat");
        captain("guard2_1");
        // The walking state is set before the drag and idle after it, so his pose fits the move
        // from 2440 to 2660.
        shows(soldier(4), "walking");
        wait(100);
        dragTo(soldier(4), 2660, 3500, 100);
        setHeading(soldier(4), "left");
        shows(soldier(4), "idle");
        shows(ziba, "tied-protest");
        named("ziba", "ziba1");
        shows(ziba, "tied-tired");
        captain("guard3");

        setBeat(5, "the hero rushes in");
        // He comes in two legs: straight up from y 4000 to 3671, then up and left to 2510, which
        // puts him 36 to the right of Ziba, between her and the men on that side.
        runTo(player(), 2610, 3671);
        wait(10);
        setHeading(player(), "upleft");
        runTo(player(), 2510, 3565);
        setHeading(player(), "right");
        drawWeapon(player());
        setHeading(player(), "right");

        setBeat(6, "let her go");
        armed("zared1", "shout");
        shows(ziba, "tied-protest");
        named("ziba", "ziba2");
        captain("guard4");

        setBeat(7, "the fight");
        const double to[4][2] = {{2670, 3535}, {2670, 3600}, {2610, 3500}, {2615, 3640}};
        // The table begins with soldier 2, hence n - 2: soldier 5 takes to[3], which is (2615,
        // 3640). Soldier 1 has no row and keeps his place at (2690, 3565).
        for (int n = 2; n <= 5; ++n) runTo(soldier(n), to[n - 2][0], to[n - 2][1], false);
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        // Section and coordinates stay as they were while the field changes from the encampment to
        // Camp-Battle, so the hero starts the fight where the scene left him.
        rebuildAt("Camp-Battle", Fields::SceneKind::Battle, "5", 2510, 3565, "exclude-prior");
        Event::finishEvent();
    }
};

} // namespace

const EventModule AzaleaFight{"Azalea-Fight", true, nullptr, &makeEvent<AzaleaFightEvent>};

} // namespace Script::Game::Events
