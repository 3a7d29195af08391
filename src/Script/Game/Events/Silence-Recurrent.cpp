// The silent ruins' way down: with the three halls behind the entrance cleared,
// Ziv hops ahead to the fallen trunk, the hero follows and drops through the
// floor into the hall below. It plays on every run of the ruins.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/HadjaraScene.h"
#include "Script/Scene.h"

namespace Script::Game::Events {

namespace {

constexpr double kHeroX = 450, kHeroY = 1046;
// Where he lands in the hall below, out of sight of the entrance.
constexpr double kLandX = 2125, kLandY = 2763;

class SilenceRecurrentEvent final : public HadjaraScene {
public:
    using HadjaraScene::HadjaraScene;

    void initializeEvent() override {
        useSection("Silence-Recurrent");
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        setBackground("DungeonSilence", Fields::SceneKind::Battle, "1");
        changeSprite(player(), "Battle");
        setPosition(player(), kHeroX, kHeroY);
        setHeading(player(), "downleft");
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(kHeroX + 60, kHeroY + 27);
        wait(1000);
        stage.cameraChase(player());
        Event::initializeEvent();
    }

    // Ziv gone into a puff and out again at the next spot.
    void hop(Creature* ziv, const std::string& heading, double x, double y) {
        startAnimation(ziv, "hide-event");
        wait(10);
        setHeading(ziv, heading);
        setPosition(ziv, x, y);
        startAnimation(ziv, "show-event");
        loops(ziv, "idle");
    }

    void onEvent() override {
        setBeat(1, "the halls are quiet");
        startAnimation(player(), "idle");
        changeSprite(player(), "City");
        setHeading(player(), "downleft");
        loops(player(), "stand");
        armed("zared1");

        setBeat(2, "Ziv comes out");
        CreatureHandle ziv = zivComesOut(kHeroX - 40, kHeroY - 10, "left");
        setHeading(player(), "downright");
        zivSays("ziv1", "confuse");
        wait(1000);

        setBeat(3, "looking on");
        setHeading(player(), "upright");
        stage.cameraPan(kHeroX + 260, kHeroY + 27, 20, false);
        wait(2000);

        setBeat(4, "Ziv hops ahead");
        hop(ziv, "right", 560, 1010);
        wait(1500);
        hop(ziv, "left", 700, 990);
        wait(1500);
        hop(ziv, "right", 640, 1000);
        zivSays("ziv2", "serious");

        setBeat(5, "after him");
        walkTo(player(), 600, 1020);
        wait(1500);
        setHeading(player(), "right");
        walkTo(player(), 680, 1020);
        stage.cameraChase(player());
        setHeading(player(), "upleft");
        wait(1500);
        setHeading(player(), "upright");
        walkTo(player(), 680, 975);
        setHeading(player(), "left");
        wait(10);
        walkTo(player(), 640, 975);

        setBeat(6, "the hollow trunk");
        changeSprite(player(), "Event-NewRabab");
        setHeading(player(), "down");
        startAnimation(player(), "looking", false, false);
        armed("zared2", "shock");

        setBeat(7, "the trunk gives way");
        stage.fadeOut("black", 1000, true);
        stage.setObjectAlpha("silence1-kayu-turun", 0);
        setPosition(player(), 660, 975);
        stage.fadeIn("black", 1000, true);
        armed("zared3");

        setBeat(8, "the fall");
        heroShadow(false);
        stage.cameraPan(660, 1025, 10, false);
        startAnimation(player(), "tree-fall");
        setPosition(player(), kLandX, kLandY);
        wait(1500);

        setBeat(9, "Ziv follows");
        zivGoesBack();
        wait(1000);
        stage.fadeOut("black", 1000, true);

        // No video player in this build: the fall's cut-away is skipped, as where none can play.
        setBeat(10, "down into the dark");
        Event::onEvent();
    }

    void finishEvent() override {
        rebuildAt("DungeonSilence", Fields::SceneKind::Battle, "6", kLandX, kLandY, "exclude-prior");
        stage.fadeIn("black", 1000, false);
        heroShadow(true);
        Event::finishEvent();
    }
};

// The three halls behind the entrance hold no one left standing and no pack still to spring.
bool hallsCleared(EventClass&, Fields::World&) {
    for (const char* section : {"2", "3", "4"}) {
        const auto left = scene.dispatchEvent("noEnemiesLeft", {{"section", section}, {"isDead", false}});
        if (left.value("count", 1) != 0) return false;
    }
    return true;
}

} // namespace

const EventModule SilenceRecurrent{"Silence-Recurrent", true, &hallsCleared, &makeEvent<SilenceRecurrentEvent>};

} // namespace Script::Game::Events
