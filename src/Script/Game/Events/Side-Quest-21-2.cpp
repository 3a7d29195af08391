// With the letter cave's deep hall cleared the peddler is waiting there: he
// was the box's djinn all along, levant, who wanted someone to walk him home.
// The hero breaks his seal. The clear's trigger waits for the hall's first
// scene; by then the quest may already be done, so there is no quest test.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

class SideQuest212Event final : public Event {
public:
    using Event::Event;
    CreatureHandle peddler;
    CreatureHandle levant;

    void initializeEvent() override {
        sideQuestScene("side-quest-21", "DungeonLetter", "8", 2600, 2554, "left");
        changeSprite(player(), "Battle");
        peddler = getNPC("man-6", cast("Merchant", "freeze", 2300, 2554));
        setVisible(peddler, false);
        levant = getNPC("levant", cast("Levant", "freeze", 2300, 2554));
        setVisible(levant, false);
        wait(1000);
        Event::initializeEvent();
    }

    void levantSays(const std::string& key) { named("levant", key); }

    void onEvent() override {
        setBeat(1, "the hall is quiet");
        sheatheWeapon(player());
        showSoul(2640, 2500, "left");
        armed("zared20", "default", "right");
        djinn("ziv", "ziv5", "cocky", "right");
        drawWeapon(player());
        wait(1000);

        setBeat(2, "the peddler");
        setVisible(peddler, true);
        if (peddler) stage.moveToLayer(*peddler, "upper");
        stage.cameraPan(2300, 2554, 100, false);
        runTo(player(), 2460, 2554);
        sheatheWeapon(player());
        walkTo(player(), 2400, 2554);
        armed("zared21", "serious");
        levantSays("merchant18");
        armed("zared22", "troubled");

        setBeat(3, "levant");
        stage.fadeOut("white", 100, true);
        fadeFigure(peddler, 0, 100);
        setVisible(levant, true);
        if (levant) stage.moveToLayer(*levant, "upper");
        fadeFigure(levant, 0, 0);
        fadeFigure(levant, 1, 1000);
        stage.fadeIn("white", 500, false);
        wait(500);
        changeSprite(player(), "Battle");
        startAnimation(player(), "hit");
        changeSprite(player(), "City");
        startAnimation(player(), "stand", true, false);
        levantSays("levant1");
        armed("zared23", "troubled");
        djinn("ziv", "ziv6", "cocky", "right");
        levantSays("levant2");
        levantSays("levant3");

        setBeat(4, "the seal");
        hideSoul();
        releaseDjinn("levant", "left");
        fadeFigure(levant, 0, 1000);
        wait(500);
        showSoul(2440, 2500, "left");
        armed("zared24", "default");
        djinn("ziv", "ziv7", "cocky", "right");
        armed("zared25", "default");
        hideSoul();
        walkTo(player(), 2100, 2554, false);
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        leaveForWorldMap("DungeonLetter", [this] { unlockDjinn("levant"); });
        Event::finishEvent();
    }
};

} // namespace

const EventModule SideQuest21_2{"Side-Quest-21-2", true, nullptr, &makeEvent<SideQuest212Event>};

} // namespace Script::Game::Events
