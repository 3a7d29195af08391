// By day the captain and his guards take Jamal, the exotic-goods merchant,
// before a crowd by the well: the scorpion that killed Achmed was his.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/TariqScene.h"

namespace Script::Game::Events {

namespace {

// Plays the arrest in the square: the player walks up, the camera goes to the merchant, the crowd
// and the captain speak, and the guards close in as the screen goes black. The last two lines are
// spoken in the dark, and onEvent ends without lifting it. finishEvent has to follow, since it
// rebuilds the square first and fades in afterwards. The handles kept as fields are those of the
// figures that onEvent moves or turns.
class ScorpionCatchEvent final : public TariqScene {
public:
    using TariqScene::TariqScene;
    CreatureHandle jamal;
    CreatureHandle guards[2];

    // Only by day: the merchant's stall is shut at night.
    static bool check(EventClass& cls, Fields::World& world) {
        return startsIn(cls, world, "NightScorpion-End", "noon");
    }

    void initializeEvent() override {
        setCurrentEvent("Scorpion-Catch");
        stageTheSquare();
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        stage.playMusic("emo_mysterious", 2000);
        jamal = getNPC("exotic", cast("Jamal", "return", 834, 798, {"left", "front"}));
        getNPC("swordman", cast("Capt", "return", 694, 798, {"left", "front"}));
        // Three swordmen share the alias Capt. The one above stands still throughout, so his
        // handle is dropped; these two are kept because beat 4 walks them, one from each side of
        // the merchant's y 798.
        guards[0] = getNPC("swordman", cast("Capt", "return", 724, 740, {"left", "front"}));
        guards[1] = getNPC("swordman", cast("Capt", "return", 724, 861, {"left", "front"}));
        const struct {
            const char* kind;
            const char* alias;
            double x, y;
            const char* side;
            const char* face;
        } crowd[] = {{"man-1", "Man", 764, 760, "right", "front"},   {"man-2", "Man", 764, 825, "right", "back"},
                     {"woman-1", "Woman", 906, 860, "left", "back"}, {"man-2", "Man", 926, 820, "left", "front"},
                     {"man-3", "Man", 906, 760, "left", "front"}};
        for (const auto& c : crowd) getNPC(c.kind, cast(c.alias, "return", c.x, c.y, {c.side, c.face}));
        getNPC("woman-4", cast("NPC", "freeze", 246, 996));
        getNPC("masha", cast("NPC-end", "freeze", 347, 962));
        getNPC("misha", cast("NPC", "freeze", 318, 958));
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "a crowd by the well");
        startAnimation(jamal, "angry", true);
        setHeading(jamal, "left");
        walkTo(player(), 307, 851);
        setHeading(player(), "right");
        // The handle is dereferenced for its position, so it is tested first; without the merchant
        // the camera stays where it is.
        if (jamal) stage.cameraPan(jamal->getX(), jamal->getY(), 100, false);
        wait(1000);

        setBeat(2, "the merchant");
        named("jamal", "exotic1");
        named("jamal", "exotic2");
        named("jamal", "exotic3");
        named("young-man", "man1");
        named("fine-guy", "male1");
        named("ugly-guy", "man2");
        named("girl", "male2");

        setBeat(3, "the captain");
        setHeading(jamal, "right");
        named("jamal", "exotic4");
        named("captain", "captain1");
        setHeading(jamal, "left");
        named("guard", "guard1");

        setBeat(4, "taken");
        // Both guards go from x 724 to 800 and stop 34 units short of the merchant at 834. The
        // seizing itself is not animated: the fade follows at once and covers it.
        walkTo(guards[0], 800, 740, false);
        walkTo(guards[1], 800, 861, false);
        stage.fadeOutToBlack(1000, true);

        setBeat(5, "in the dark");
        named("guard", "guard2");
        named("jamal", "exotic5");
        Event::onEvent();
    }

    void finishEvent() override {
        // The player is rebuilt at 307, 851, where beat 1 walked him, and this comes before the
        // fade so that the change of figures stays hidden.
        rebuildAt("tariq", Fields::SceneKind::City, "1", 307, 851);
        stage.fadeInFromBlack(1000, false);
        Event::finishEvent();
    }
};

} // namespace

const EventModule ScorpionCatch{"Scorpion-Catch", true, &ScorpionCatchEvent::check, &makeEvent<ScorpionCatchEvent>};

} // namespace Script::Game::Events
