// With the swarm's pack beaten Masha comes to where she fell: the voice she
// followed lent her its strikes to keep Misha safe. Its djinn, odgovor, shows
// himself, the hero breaks his seal, and Masha goes home with him.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Text/Dictionary.h"

namespace Script::Game::Events {

namespace {

// Carries the talk after the fight from Masha's waking to the release of odgovor, then leaves for
// the world map. Both figures are made in initializeEvent, odgovor hidden, so onEvent has only to
// animate and reveal them. The hero starts on the Battle sprite and turns to City as the first
// beat opens. The djinn is released in the last beat, but the unlocking is left to finishEvent.
class SideQuest203Event final : public Event {
public:
    using Event::Event;
    CreatureHandle masha;
    CreatureHandle odgovor;

    // onQuest must hold this quest's name before baseCheck is called; it stays set on cls even
    // when the answer is false.
    static bool check(EventClass& cls, Fields::World& world) {
        cls.onQuest = "side-quest-20";
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        sideQuestScene("side-quest-20", "DungeonBigSwarm", "5", 2620, 1412, "downright");
        changeSprite(player(), "Battle");
        stage.cameraChase(nullptr);
        masha = getNPC("masha", cast("Masha", "freeze", 2720, 1465));
        odgovor = getNPC("odgovor", cast("Odgovor", "freeze", 2780, 1400, {"left", "front"}));
        setVisible(odgovor, false);
        wait(1000);
        Event::initializeEvent();
    }

    void mashaSays(const std::string& key) { showDialog(nullptr, Text::D().name("masha"), line(key), "left", true); }
    void odgovorSays(const std::string& key) { showDialog(nullptr, "/d[odgovor]", line(key), "right"); }

    void onEvent() override {
        wait(2000);
        setBeat(1, "Masha wakes");
        changeSprite(player(), "City");
        walkTo(player(), 2670, 1450);
        startAnimation(masha, "wake");
        armed("zared6", "shock");
        mashaSays("masha1");
        armed("zared12", "confuse");
        mashaSays("masha2");
        armed("zared13", "troubled");

        setBeat(2, "her fear");
        // The screen goes black before the crying starts and masha3 is spoken before it clears
        // again, so the change of pose is hidden.
        stage.fadeOut("black", 1000, true);
        startAnimation(masha, "cry", true, false);
        mashaSays("masha3");
        stage.fadeIn("black", 1000, true);
        armed("zared14", "troubled");
        armed("zared15", "light");
        mashaSays("masha4");
        armed("zared16", "default");
        armed("zared17", "light");
        mashaSays("masha5");

        setBeat(3, "the voice");
        walkTo(player(), 2600, 1430);
        setHeading(player(), "right");
        stage.cameraPan(2700, 1430, 40, false);
        armed("zared8", "serious");
        showSoul(2640, 1380, "right");
        djinn("ziv", "ziv3", "serious", "right");
        armed("zared9", "serious");

        setBeat(4, "odgovor");
        setVisible(odgovor, true);
        // A fade to 0 in no time makes him fully transparent first, so the next fade has the whole
        // way to go: 0 to 1 over 1000 ms. The wait of 1000 matches it, and he speaks once he is
        // fully there.
        fadeFigure(odgovor, 0, 0);
        fadeFigure(odgovor, 1, 1000);
        wait(1000);
        odgovorSays("odgovor1");
        armed("zared10", "default");
        odgovorSays("odgovor2");
        hideSoul();
        releaseDjinn("odgovor", "right");
        fadeFigure(odgovor, 0, 1000);
        wait(500);
        setHeading(player(), "right");
        armed("zared18", "light");
        mashaSays("masha6");
        Event::onEvent();
    }

    void finishEvent() override {
        // The unlocking travels as a callback that captures this, so the event has to be alive
        // when leaveForWorldMap calls it.
        leaveForWorldMap("DungeonBigSwarm", [this] { unlockDjinn("odgovor"); });
        Event::finishEvent();
    }
};

} // namespace

const EventModule SideQuest20_3{"Side-Quest-20-3", true, &SideQuest203Event::check, &makeEvent<SideQuest203Event>};

} // namespace Script::Game::Events
