// In the sand dungeon's deepest hall a sandstorm drives the hero back until
// Ziv blows it away; the storm was hashiba, who shows itself and attacks, and
// the hall is rebuilt for the fight against it.
#include <memory>

#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/StorySandstorm.h"

namespace Script::Game::Events {

namespace {

// Runs a sandstorm, its sudden end and the djinn's attack as one scene. The storm has two parts,
// the StorySandstorm object and the stage's own weather, which are started together and stopped
// together behind a white flash. The hero is still being dragged when the talk begins, so later
// steps measure from his current x instead of a fixed one. finishEvent ends the camera shake that
// onEvent leaves running and rebuilds the hall for battle.
class SideQuest26Event final : public Event {
public:
    using Event::Event;
    // Owned by the event and destroyed with it. initializeEvent and onEvent use it without a null
    // test, so initialize must have run before them.
    std::unique_ptr<StorySandstorm> storm;
    CreatureHandle hashiba;

    static bool check(EventClass& cls, Fields::World& world) {
        cls.onQuest = "side-quest-26";
        return cls.baseCheck(world);
    }

    // The base version runs first here, unlike in the other overrides, which call it last.
    void initialize() override {
        Event::initialize();
        // Over the field, under the HUD and its dialog box.
        storm = std::make_unique<StorySandstorm>(world.hud().behindHUD(), 0.8);
    }

    void initializeEvent() override {
        sideQuestScene("side-quest-26", "DungeonSandman", "8", 2400, 2600, "left");
        changeSprite(player(), "Event-NewRabab");
        stage.cameraSetPosition(2400, 2600);
        // The tint is applied just for "night"; in other periods the storm keeps its own colours.
        if (stage.noonOrNightPeriod() == "night") storm->tintForNight();
        wait(1000);
        Event::initializeEvent();
    }

    void hashibaSays(const std::string& key) { showDialog(nullptr, "/d[hashiba]", line(key)); }
    void heroAside(const std::string& key, const std::string& expression) { armed(key, expression, "right"); }
    void ziv(const std::string& key, const std::string& side = "right") { djinn("ziv", key, "cocky", side); }

    void onEvent() override {
        setBeat(1, "the storm");
        hashiba = addEnemy("9", "hashiba", 1950, 2600, 5, 5);
        wait(10);
        setVisible(hashiba, false);
        storm->heavySandStorm();
        stage.weather("sandstorm");
        startAnimation(player(), "idle", true, false);
        // The false lets the script go on while he is dragged, so the talk starts during the push.
        dragTo(player(), 1900, 2600, 20, false);
        wait(3000);
        heroAside("zared8", "serious");
        showSoul(2440, 2560, "left");
        ziv("ziv1");

        setBeat(2, "Ziv clears the air");
        // The white covers the picture while weather, storm and sprite change below; they must all
        // be done before the fadeIn, or the switch is seen.
        stage.fadeOut("white", 100, true);
        wait(200);
        stage.weather(std::nullopt);
        storm->stopSandStorm();
        changeSprite(player(), "City");
        startAnimation(player(), "stand", true, false);
        stage.fadeIn("white", 1000, false);
        wait(500);
        setHeading(player(), "right");
        heroAside("zared9", "shock");
        ziv("ziv2");
        heroAside("zared10", "shock");
        setHeading(player(), "left");
        ziv("ziv3");

        setBeat(3, "hashiba");
        hideSoul();
        // Measured from where the storm left him: a hero at x 2200 gives 1950, the very x of
        // hashiba. The test is needed because getX is called through the handle.
        if (player()) stage.cameraPan(player()->getX() - 250, 2600, 50, false);
        wait(500);
        setVisible(hashiba, true);
        fadeFigure(hashiba, 0, 0);
        fadeFigure(hashiba, 1, 1000);
        wait(1000);
        if (player()) {
            showSoul(player()->getX() - 40, 2560, "left");
            // Both offsets count from the same x, since he has not moved yet: at 2200, Ziv appears
            // at 2160 and the hero walks to 2140.
            walkTo(player(), player()->getX() - 60, 2600);
        }
        djinn("ziv", "ziv4", "cocky");
        startAnimation(hashiba, "attack-2-e");
        startAnimation(hashiba, "idle", true, false);
        hashibaSays("hashiba1");
        djinn("ziv", "ziv5", "cocky");
        startAnimation(hashiba, "walk", true, false);
        startAnimation(player(), "walk", true, false);
        // The hero's drag does not hold the script, so hashiba's starts alongside it. He is pushed
        // 120 and hashiba advances 150, gaining 30 on him.
        if (player()) dragTo(player(), player()->getX() + 120, 2600, 80, false);
        if (hashiba) dragTo(hashiba, hashiba->getX() + 150, 2600, 40);
        startAnimation(hashiba, "idle", true, false);
        startAnimation(player(), "stand", true, false);
        armed("zared11", "troubled");
        djinn("ziv", "ziv6", "serious");
        startAnimation(hashiba, "attack-2-e", false, false);
        // Far longer than the scene needs, so the shaking lasts however long the player reads
        // hashiba2. finishEvent cuts it off with cameraShake(0).
        stage.cameraShake(60000);
        hashibaSays("hashiba2");
        wait(500);
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        stage.cameraShake(0);
        // Back to his starting place at 2400, 2600, not to where the scene left him.
        rebuildAt("DungeonSandman", Fields::SceneKind::Battle, "8", 2400, 2600, "exclude-prior");
        Event::finishEvent();
    }
};

} // namespace

const EventModule SideQuest26{"Side-Quest-26", true, &SideQuest26Event::check, &makeEvent<SideQuest26Event>};

} // namespace Script::Game::Events
