// The man with the watch beaten: he passes out, Balir, wounded on the bridge,
// rises as the last gate opens and leads the charge across it as it burns; at
// the meeting point Dunia and Lila tell of the prince taken to the palace,
// Jameel holds off the riders, and the hero goes on alone into the palace park.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/SiegeScene.h"
#include "Text/Dictionary.h"

namespace Script::Game::Events {

namespace {

// Plays the end of the siege as a chain of scenes and leaves the hero at these coordinates.
// initializeEvent sets up the night room, onEvent runs four scene methods in story order and then
// a closing text, and finishEvent builds the park. Each scene method returns with the screen
// black, and the next one sets its stage before fading in, so a reordered or shortened scene would
// show the change of set. Figures are held in local handles, so a scene can't reach the figures of
// the one before.
constexpr double kParkStartX = 1033, kParkStartY = 586.5; // the palace park's start

class ShammasInvasion9Event final : public SiegeScene {
public:
    using SiegeScene::SiegeScene;

    void initializeEvent() override {
        // This stays the current event for the first three scene methods; theMeetingPoint and the
        // last beat each switch to another before their own lines.
        setCurrentEvent("Shammas-Invasion", 3);
        stage.changePeriod("night", true);
        setBackground("DungeonLever", Fields::SceneKind::Battle, "7", std::nullopt, std::nullopt, "night");
        stage.setAvatarVisible(false);
        heroAt("Battle", "left", 824, 3350);
        stage.cameraSetPosition(790, 3340);
        Event::initializeEvent();
    }

    void mystery(const std::string& key) { named("masked-man", key); }
    // Passes "lila" in the place where Shammas-Invasion-7 passes an expression such as "happy", so
    // callers here choose only the key and the side.
    void dunia(const std::string& key, const std::string& side = "left") { duniaSays(key, "lila", side); }

    void onEvent() override {
        theManFalls();
        theBridge();
        theBurningBridge();
        theMeetingPoint();

        setBeat(6, "alone to the palace");
        showTransitionText(Text::D().longText("TransitionText19"), 1000, 3000);
        wait(1000);
        // The keys zared1 and zared2 were already used at the meeting point under a different
        // current event, so this switch has to come before the two lines below.
        setCurrentEvent("In-Front-of-The-Throne", 3);
        armed("zared1", "serious");
        armed("zared2", "serious");
        Event::onEvent();
    }

    void theManFalls() {
        setBeat(1, "the man with the watch falls");
        CreatureHandle j = jameelAt(870, 3320, "left");
        standAs(j, "jameel", "angry");
        CreatureHandle man = addEnemy("7", "mysteryman", 740, 3350, 10, 10);
        // The dying loop carries on under his next lines until pass-out replaces it.
        loop(man, "dying");
        mystery("mystery4");
        mystery("mystery5");
        armed("zared14", "shout");
        startAnimation(man, "pass-out");
        mystery("mystery6");
        startAnimation(j, "draw-weapon-left");
        jameel("jameel10", "angry");
        stage.fadeOutToBlack(1000, true);
    }

    void theBridge() {
        setBeat(2, "Balir on the bridge");
        // The soldiers are picked by index below, up to soldiers[6], so the second list must keep
        // its seven positions and their order. The rebels are only walked through as a whole,
        // which leaves the length of the first list free.
        const Bridge bridge = stageTheBridge(360, {{262, 200}, {188, 258}, {800, 240}, {520, 240}, {215, 360}},
                                             {{190, 205}, {118, 263}, {140, 365}, {50, 205}, {50, 300}, {800, 270}, {580, 245}});
        CreatureHandle leader = bridge.balir;
        const auto& rebels = bridge.rebels;
        const auto& soldiers = bridge.swordmen;
        // No handle is kept for these two riders, because nothing later in the scene moves them.
        addEnemy("1", "rider", 50, 263, 10, 10);
        addEnemy("1", "rider", 50, 365, 10, 10);
        stage.fadeInFromBlack(1000, true);
        startAnimation(soldiers[6], "attack", false, false);
        wait(200);
        stage.fadeOut("white", 100, true);
        stage.fadeIn("white", 300, true);
        // The second false means the script does not wait for the animation, so the three fall
        // together while Balir's own animation begins.
        for (int i = 0; i < 3; ++i) startAnimation(soldiers[i], "die", false, false);
        startAnimation(leader, "sit-dying");
        startAnimation(leader, "sit-wakeup");
        startAnimation(leader, "sit-fall");
        balir("balir12");
        // Nothing on the bridge changes between these two fades; the black only marks a pause
        // before Balir rises.
        stage.fadeOutToBlack(1000, true);
        stage.fadeInFromBlack(1000, true);
        startAnimation(soldiers[3], "die", false, false);
        rebel("member9");
        startAnimation(leader, "sit-wakeup");
        balir("balir12_2");
        startAnimation(leader, "warcry-wakeup");
        loop(leader, "warcry-point");
        balir("balir13");

        setBeat(3, "the charge");
        // Rebels and leader are all sent to the same point, 900, 270, without waiting for one
        // another, so the charge moves as one body and is still under way when the fade begins.
        for (Creature* r : rebels) {
            loop(r, "run");
            dragTo(r, 900, 270, 160, false);
        }
        loop(leader, "run");
        dragTo(leader, 900, 270, 160, false);
        stage.fadeOutToBlack(1000, true);
        wait(2000);
    }

    void theBurningBridge() {
        setBeat(4, "the burning bridge");
        setBackground("burning-bridge", Fields::SceneKind::City, "1");
        // The hero has no part in this picture, so he is put far from the view, which the next
        // line sets by hand.
        setPosition(player(), 1950, 2185);
        stage.cameraSetPosition(400, 270);
        // Balir's men press the palace guard back over the burning bridge.
        const double rebelsAt[3][2] = {{150, 235}, {195, 250}, {240, 240}}, guardsAt[3][2] = {{340, 235}, {385, 250}, {430, 240}};
        // Each guard below stands 190 to the right of the rebel with the same index and at the
        // same height, for example 150, 235 against 340, 235, so the two lines face each other.
        for (const auto& [x, y] : rebelsAt) setHeading(getNPC("rebel-army", cast("Rebel", "return", x, y)), "right");
        for (const auto& [x, y] : guardsAt) setHeading(getNPC("soldier-stand", cast("NPC", "return", x, y)), "left");
        // This line and the next are spoken before the fade-in, over the black left by the charge.
        balir("balir14");
        rebel("member10");
        stage.playMusic("battle_fire", 500);
        stage.fadeInFromBlack(1000, true);
        rebel("member11");
        guard("guard13");
        guard("leader1");
        stage.fadeOutToBlack(1000, true);
        // The stage is black again here, so these two lines are heard without a picture and lead
        // over to the meeting point.
        jameel("jameel11");
        armed("zared15", "troubled");
    }

    void theMeetingPoint() {
        setBeat(5, "the meeting point");
        setCurrentEvent("Prince-Got-Kidnapped", 3);
        setBackground("meeting-point", Fields::SceneKind::City, "1");
        wait(1000);
        heroAt("Battle", "up", 253, 917);
        stage.cameraSetPosition(400, 768);
        CreatureHandle held = getNPC("duniaxlila", cast("Dunia", "return", 447, 264));
        loop(held, "hold");
        const double fallenAt[6][2] = {{210, 300}, {380, 520}, {600, 700}, {900, 300}, {1047, 852}, {700, 259}};
        // Even indexes lay down a soldier and odd ones a rebel, while the cast names count from
        // one: index 0 is corpse-1 at 210, 300, and index 1 is corpse-2, a rebel, at 380, 520.
        for (int i = 0; i < 6; ++i)
            getNPC(i % 2 ? "rebel-army" : "soldier-corpse",
                   cast("corpse-" + std::to_string(i + 1), "return", fallenAt[i][0], fallenAt[i][1]));
        const double ridersAt[4][2] = {{1273, 410}, {1300, 440}, {1373, 410}, {1400, 440}};
        // The handles are kept because the riders come on in pairs: 0 and 1 first, then 2 and 3.
        CreatureHandle riders[4];
        for (int i = 0; i < 4; ++i) {
            riders[i] = addEnemy("1", "rider", ridersAt[i][0], ridersAt[i][1], 5, 5);
            setHeading(riders[i], "left");
        }
        CreatureHandle j = jameelAt(400, 768, "up");
        stage.fadeInFromBlack(1000, true);
        stage.cameraPan(447, 300, 25, false);
        wait(4000);
        runTo(player(), 435, 844, false);
        walkTo(j, 530, 768, false);
        runTo(player(), 400, 300);
        walkTo(j, 530, 360);
        armed("zared1", "shout");
        dunia("dunia1");
        dunia("dunia2");
        jameel("jameel1", "angry");
        dunia("dunia3");
        armed("zared2", "serious");

        stage.cameraPan(810, 410, 100, false);
        // Only the second walk is waited for. Rider 1 has the longer way, 280 against 253, so at
        // equal speed his companion has arrived by then too.
        walkTo(riders[0], 1020, 410, false);
        walkTo(riders[1], 1020, 440);
        runTo(player(), 829, 410, false);
        walkTo(j, 900, 440);
        startAnimation(j, "draw-weapon-left");
        jameel("jameel2", "serious", "right");
        startAnimation(j, "djinn");
        wait(500);
        stage.fadeOut("white", 60, false);
        guard("soldier1");
        // This fade does not hold the script, so the two riders are removed while the white is
        // still clearing. Each handle is tested first because kill needs a real creature.
        stage.fadeIn("white", 500, false);
        for (int i = 0; i < 2; ++i)
            if (riders[i]) stage.kill(*riders[i]);
        walkTo(riders[2], 1000, 410, false);
        walkTo(riders[3], 1000, 440);
        startAnimation(j, "draw-weapon-left");
        jameel("jameel3", "serious", "right");
        armed("zared3", "troubled", "right");
        jameel("jameel4");
        jameel("jameel5");
        jameel("jameel6", "serious", "right");
        startAnimation(j, "djinn");
        stage.fadeIn("white", 500, false);
        jameel("jameel7", "default");

        setHeading(player(), "left");
        wait(500);
        runTo(player(), 1400, 410);
        // Moves the hero well beyond the end of his run, so that he is gone from the road while
        // the picture fades.
        setPosition(player(), 3000, 410);
        stage.fadeOutToBlack(1000, true);
        wait(1000);
    }

    void finishEvent() override {
        // The screen has been black since the meeting point, so the park must be built before the
        // fade-in that follows.
        rebuildAt("palace-park", Fields::SceneKind::Battle, "1", kParkStartX, kParkStartY);
        stage.fadeInFromBlack(1000, true);
        Event::finishEvent();
    }
};

} // namespace

// The side quests pass their own check where this entry has nullptr. The class is hidden in the
// unnamed namespace, so other files reach it through this entry.
const EventModule ShammasInvasion9Recurrent{"Shammas-Invasion-9-Recurrent", true, nullptr,
                                            &makeEvent<ShammasInvasion9Event>};

} // namespace Script::Game::Events
