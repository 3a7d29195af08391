// With the scorpion dead its seal wakes: temiz, buried under the beast to
// still the ground, marks Goltas, who flees; Azalea talks her old friend round
// and the hero breaks the seal.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Text/Dictionary.h"

namespace Script::Game::Events {

namespace {

// Plays the scene after the fight, from Goltas on the ground to the broken seal. initializeEvent
// places Goltas and also casts temiz and Azalea, both invisible, so that onEvent only has to
// reveal them at their beats through the shared handles. onEvent ends with both hidden again, and
// finishEvent leaves for the world map and unlocks the djinn on the way.
class SideQuest172Event final : public Event {
public:
    using Event::Event;
    CreatureHandle goltas;
    CreatureHandle temiz;
    CreatureHandle azalea;

    // Uses the same quest name as Side-Quest-17, so both events are checked against one quest.
    static bool check(EventClass& cls, Fields::World& world) {
        cls.onQuest = "side-quest-17";
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        sideQuestScene("side-quest-17", "DungeonQuake", "6", 3400, 2430, "right");
        stage.cameraSetPosition(3460, 2430);
        goltas = getNPC("goltas", cast("Goltas", "freeze", 3560, 2430, {"left", "front"}));
        temiz = getNPC("temiz", cast("Temiz", "freeze", 3620, 2380, {"left", "front"}));
        setVisible(temiz, false);
        azalea = getNPC("avatar", cast("Azalea", "freeze", 3340, 2400));
        setVisible(azalea, false);
        Event::initializeEvent();
    }

    void goltasSays(const std::string& key) { named("goltas", key); }
    void temizSays(const std::string& key) { named("temiz", key); }
    // Builds the dialog by hand with Azalea's own portrait and name, always on the left, the side
    // on which she stands from the hero.
    void azaleaSays(const std::string& key) {
        showDialog(portrait("azalea", "default"), Text::D().name("azalea"), line(key), "left", true);
    }
    void heroTo(const std::string& side) { setHeading(player(), side); }

    void onEvent() override {
        wait(1000);
        setBeat(1, "Goltas down");
        // Goltas falls behind the black, so he is already lying there when the picture returns.
        stage.fadeOut("black", 100, true);
        startAnimation(goltas, "die");
        stage.fadeIn("black", 1000, true);
        heroTo("left");
        wait(500);
        heroTo("right");
        sheatheWeapon(player());
        walkTo(player(), 3500, 2430);

        setBeat(2, "the glow");
        armed("zared5", "troubled");
        goltasSays("goltas9");
        wait(500);
        goltasSays("goltas10");
        // The soul is shown for ziv's lines and hidden at the end of the beat; beat 6 shows it
        // again and beat 7 hides it.
        showSoul(3460, 2380, "right");
        armed("zared6", "default");
        djinn("ziv", "ziv1", "cocky", "right");
        changeSprite(player(), "Battle");
        startAnimation(player(), "half-die", false, false);
        armed("zared7", "troubled");
        djinn("ziv", "ziv2", "cocky", "right");
        hideSoul();

        setBeat(3, "temiz");
        temizSays("temiz1");
        armed("zared8", "troubled");
        stage.fadeOut("white", 100, true);
        setVisible(temiz, true);
        // Visibility and opacity are separate: the figure is switched on under the white flash but
        // held at 0, so it can rise to 1 as the white clears. Without this line temiz would be
        // there at full strength at once.
        fadeFigure(temiz, 0, 0);
        if (temiz) stage.moveToTopLayer(*temiz);
        stage.fadeIn("white", 500, false);
        fadeFigure(temiz, 1, 1000);
        startAnimation(temiz, "attack-loop", true);
        wait(1000);
        startAnimation(temiz, "attack-end");
        sheatheWeapon(player());
        wait(1000);

        setBeat(4, "Goltas flees");
        setHeading(goltas, "right");
        wait(300);
        setHeading(goltas, "left");
        goltasSays("goltas11");
        // Takes temiz back from the top layer, where the reveal had put the figure, into the
        // sorted one.
        if (temiz) stage.moveToLayer(*temiz, "sorted");
        runTo(goltas, 2500, 2430, false);
        stage.cameraChase(nullptr);

        setBeat(5, "Azalea");
        armed("zared9", "troubled");
        azaleaSays("azalea1");
        setVisible(azalea, true);
        startAnimation(azalea, "azalea-show");
        startAnimation(azalea, "azalea-idle", true);
        for (const char* key : {"temiz2", "azalea2", "temiz3", "azalea3", "temiz4", "azalea4", "temiz5"}) {
            // The first letter of the key picks the speaker: azalea2 turns the hero left to Azalea
            // at 3340, temiz2 turns him right to temiz at 3620. A key with any other first letter
            // would go to temiz.
            const bool hers = key[0] == 'a';
            heroTo(hers ? "left" : "right");
            if (hers) azaleaSays(key);
            else temizSays(key);
        }

        setBeat(6, "the human");
        changeSprite(player(), "Event-NewRabab");
        startAnimation(player(), "preclimb-a", true);
        armed("zared10", "troubled");
        showSoul(3460, 2380, "right");
        djinn("ziv", "ziv3", "cocky", "right");
        // The climbing pose belongs to the sprite set above, so the City sprite has to be back
        // before stand is played.
        changeSprite(player(), "City");
        startAnimation(player(), "stand", true);
        armed("zared11", "serious");
        temizSays("temiz6");
        armed("zared12", "default");
        temizSays("temiz7");

        setBeat(7, "the release");
        hideSoul();
        startAnimation(azalea, "azalea-hide");
        setVisible(azalea, false);
        setPosition(azalea, 1, 1);
        releaseDjinn("temiz", "right");
        fadeFigure(temiz, 0, 1000);
        wait(500);
        armed("zared13", "default");
        Event::onEvent();
    }

    void finishEvent() override {
        // The unlock is handed over as a callback, so leaveForWorldMap decides when it runs. It
        // captures this, so the event must still exist at that moment.
        leaveForWorldMap("DungeonQuake", [this] { unlockDjinn("temiz"); });
        Event::finishEvent();
    }
};

} // namespace

const EventModule SideQuest17_2{"Side-Quest-17-2", true, &SideQuest172Event::check, &makeEvent<SideQuest172Event>};

} // namespace Script::Game::Events
