// The last dune in a sandstorm: the wind lets the hero on, holds him and blows
// him back while the sand over the screen thickens and thins, until he falls;
// ziv shows himself for a moment and the hero wakes in the rebels' camp, where
// Lila tells him what the Sultan's men did to the other camp.
#include <memory>

#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/StorySandstorm.h"
#include "Script/Scene.h"

namespace Script::Game::Events {

namespace {

// The run's line on the last dune and its end point, which the hero never reaches.
constexpr double kRunX = 2635, kRunY = 4460, kRunEnd = kRunX + 1165;
// The hero's talking spot in the camp.
constexpr double kCampX = 580, kCampY = 600;

// Plays the hero's struggle on the last dune and his waking in the camp, as one event over two
// fields. The storm is made in initialize, before initializeEvent may tint it, and finishEvent
// lets it go. On the dune, onEvent sets a speed with wind and a pose with holds or walksOn, and
// the waits decide how long each lasts; gust and letGo bundle the steps that repeat. In the camp
// the scene runs on lines and short walks, and finishEvent rebuilds that camp around the hero.
class GreatSandmanEnd2Event final : public Event {
public:
    using Event::Event;
    // Owned by the event from initialize until finishEvent. The three storm helpers use it without
    // a check, so they may be called only between those two.
    std::unique_ptr<StorySandstorm> storm;

    void initialize() override {
        Event::initialize();
        // Over the field and the back cover, under every part of the HUD.
        storm = std::make_unique<StorySandstorm>(world.hud().behindHUD(), 0);
    }
    void heavySandStorm() { storm->heavySandStorm(); }
    void lightSandStorm() { storm->lightSandStorm(); }
    void stopSandStorm() { storm->stopSandStorm(); }

    // ---- the scene --------------------------------------------------------------------------
    void initializeEvent() override {
        // The same event name as in GreatSandman-End.cpp, so both draw on one set of lines: that
        // scene stops at zared3 and ziv3, this one goes on with zared5 and ziv4.
        setCurrentEvent("GreatSandman-End", 2);
        // The old track falls silent, and the storm's rises in its place.
        stage.playMusic("battle_sandstorm", 4000);
        stage.fadeOutMusic(2000);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        setBackground("DungeonSandman", Fields::SceneKind::Battle, "11");
        changeSprite(player(), "Event-NewRabab");
        setPosition(player(), kRunX, kRunY);
        setHeading(player(), "right");
        // The smaller scale and the faint shadow are meant for the dune only; beat 3 sets both
        // back to 1 under the black.
        setFigureScale(player(), 0.8);
        if (stage.noonOrNightPeriod() == "night") storm->tintForNight();
        if (player() && player()->shadow) player()->shadow->alpha = 0.3;
        stage.cameraSetPosition(kRunX, kRunY);
        stage.cameraChase(nullptr);
        stage.setAvatarVisible(false);
        Event::initializeEvent();
    }

    // The wind's hold on the hero: his animation stopped or running.
    void frozen(bool stop) {
        // Without a player or a sprite there is nothing to hold, and the scene simply goes on.
        if (!player() || !player()->sprite) return;
        if (stop) player()->sprite->pause();
        else player()->sprite->play();
    }
    // The end point stays at 3800 and only the speed changes: 20 carries him on, 0 holds him in
    // place, and -20 drives him back. The drag is not waited for, so it lasts until the next call
    // of wind, and the caller's wait sets its length.
    void wind(double speed) { dragTo(player(), kRunEnd, kRunY, speed, false); }
    void holds() {
        // The row is started first and paused after, so that it is the hold pose he freezes in.
        startAnimation(player(), "hold", true, false);
        frozen(true);
    }
    void walksOn() {
        startAnimation(player(), "idle", true, false);
        // Takes back the pause left by holds.
        frozen(false);
    }
    // Blown back and held, then let go: the same four rows after each heavy gust.
    void gust(double backMs) {
        // The commas run the steps from left to right. gust(3000) takes 6000 ms: three seconds
        // held on the spot, then three blown back.
        wind(0), holds(), wait(3000);
        wind(-20), wait(backMs);
    }
    void letGo() {
        // The sand thins first, but he is still pushed back for one more second before he walks on
        // at 5, a quarter of his first speed.
        lightSandStorm(), wind(-20), wait(1000);
        wind(5), walksOn(), wait(4000);
    }

    void onEvent() override {
        setBeat(1, "the storm");
        lightSandStorm();
        wind(20);
        walksOn();
        // The camera creeps towards the end point at speed 1 by itself, through all the gusts,
        // instead of following the hero.
        stage.cameraPan(kRunEnd, kRunY, 1, false);
        wait(15000);
        // The weather is set once, with the first heavy gust, and stays on until the end of beat
        // 2; the later gusts change only the storm.
        heavySandStorm(), stage.weather("sandstorm"), wait(1000);
        gust(3000);
        letGo();
        wind(20), wait(25000);
        heavySandStorm(), wait(1000);
        gust(3000);
        letGo();
        wind(10), wait(2000);
        heavySandStorm(), wait(1000);
        // The last gust is written out because it ends differently: he is driven back for ten
        // seconds and never let go. The closing wind(0) stops the drag, so that he falls where he
        // stands.
        wind(0), holds(), wait(3000);
        wind(-20), wait(10000);
        wind(0);
        // Where he stands is the sum of all the drags, so the camera asks him for his place
        // instead of using a fixed point.
        if (player()) stage.cameraPan(player()->getX(), player()->getY(), 0, false);

        setBeat(2, "the fall");
        startAnimation(player(), "fall-1");
        startAnimation(player(), "fall-2-5", true);
        armed("zared5", "hurt");
        wait(4000);
        startAnimation(player(), "fall-3", true);
        CreatureHandle ziv = showSoul(kRunX + 915, kRunY, "left");
        djinn("ziv", "ziv4", "serious");
        startAnimation(player(), "fall-4-8", false, false);
        startAnimation(player(), "fall-2-5", true, false);
        // The hiding is played to its end before the avatar is switched off; the other way round
        // nobody would see it.
        startAnimation(ziv, "hide-event");
        stage.setAvatarVisible(false);
        wait(1000);
        startAnimation(player(), "fall-6");
        startAnimation(player(), "fall-7", true);
        wait(1000);
        armed("zared6", "hurt");
        startAnimation(player(), "fall-4-8");
        wait(100);
        startAnimation(player(), "fall-9");
        startAnimation(player(), "fall-10", true);
        stopSandStorm();
        stage.weather(std::nullopt);
        // The fade is not waited for, but the three seconds after it outlast its 1000 ms, so the
        // camp is set up under full black.
        stage.fadeOut("black", 1000, false);
        wait(3000);

        setBeat(3, "the camp");
        stage.changePeriod("noon", true);
        stage.fadeOutMusic(2000);
        setBackground("alliance-camp", Fields::SceneKind::City, "2", std::nullopt, std::nullopt, "noon");
        CreatureHandle fineGuy = getNPC("rebel-12", cast("NPC", "freeze", kCampX - 30, kCampY - 27, nlohmann::json{"left", "front"}));
        CreatureHandle youngMan = getNPC("rebel-20", cast("NPC", "freeze", kCampX - 40, kCampY + 80, nlohmann::json{"left", "back"}));
        getNPC("rebel-sit-3", cast("NPC", "freeze", kCampX - 110, kCampY - 75, nlohmann::json{"right", "front"}));
        // The camp is laid out from the hero's talking spot at 580, 600: Lila stands 80 to the
        // left of it, at 500.
        CreatureHandle lila = getNPC("lila", cast("Lila", "freeze", kCampX - 80, kCampY));
        // Spoken while the screen is still black, before the hero is even placed in the camp.
        named("???", "camel1");
        setHeading(lila, "left");
        startAnimation(lila, "stand-downleft", true, false);
        wait(2000);
        // He wakes at 900, 600 and later walks the 320 to his talking spot.
        setPosition(player(), kCampX + 320, kCampY);
        setHeading(player(), "downleft");
        stage.cameraSetPosition(kCampX + 320, kCampY);
        setFigureScale(player(), 1);
        if (player() && player()->shadow) player()->shadow->alpha = 1;
        stage.fadeIn("black", 1000, false);
        showAreaName();
        startAnimation(player(), "idle-event");
        startAnimation(player(), "stand", true, false);
        wait(1000);
        setHeading(player(), "right");
        wait(800);
        setHeading(player(), "left");
        // The camera goes to 540, halfway between Lila at 500 and the hero's spot at 580.
        stage.cameraPan(kCampX - 40, kCampY, 50, false);
        wait(800);
        walkTo(player(), kCampX, kCampY);

        setBeat(4, "awake among the rebels");
        setHeading(fineGuy, "right");
        setHeading(youngMan, "right");
        named("fine-guy", "manA1");
        setHeading(player(), "upleft");
        wait(1000);
        setHeading(player(), "left");
        lilaStands(lila);
        armed("zared7", "confuse");
        startAnimation(lila, "walk-downleft", true, false);
        // A step towards him and back: from 500 to 530 and again to 500. Both drags are waited
        // for, and lilaStands then ends the walking row, which would otherwise go on looping.
        dragTo(lila, kCampX - 50, kCampY, 100);
        wait(100);
        dragTo(lila, kCampX - 80, kCampY, 100);
        lilaStands(lila);
        lilaSays({"lila1", "lila2"}, "happy");
        setHeading(player(), "downleft");
        named("young-man", "manB1");
        setHeading(player(), "upleft");
        named("fine-guy", "manA2");
        setHeading(fineGuy, "left");
        named("fat-guy", "manC1");
        named("fat-guy", "manC2");
        setHeading(fineGuy, "right");

        setBeat(5, "the other camp");
        setHeading(player(), "left");
        lilaSays({"lila3", "lila4"}, "default");
        armed("zared8", "confuse");
        lilaSays({"lila5"}, "default");
        for (const char* way : {"upright", "down", "left"}) {
            setHeading(player(), way);
            wait(1000);
        }
        armed("zared9", "troubled");
        lilaSays({"lila6", "lila7"}, "happy");
        wait(800);
        armed("zared10", "serious");
        lilaSays({"lila8", "lila9"}, "default");
        lilaSays({"lila9a"}, "serious");
        stage.fadeOut("black", 1000, true);
        wait(1000);
        lilaSays({"lila9b"}, "serious");
        wait(500);
        // The burnt camp is shown over the black screen.
        wait(3000);
        wait(500);
        lilaSays({"lila9c"}, "serious");
        // Her new pose is started under the black, so she is already in it when the camp returns.
        startAnimation(lila, "idle-downleft2", true, false);
        stage.fadeIn("black", 1000, true);
        lilaSays({"lila9d", "lila10"}, "serious");
        startAnimation(lila, "stand-downleft", true, false);
        lilaSays({"lila11"}, "default");

        setBeat(6, "thanks");
        setHeading(player(), "upleft");
        startAnimation(player(), "idle");
        startAnimation(player(), "stand", true, false);
        setHeading(player(), "left");
        armed("zared11");
        lilaSays({"lila12"}, "happy");
        armed("zared12", "light");
        lilaSays({"lila13"}, "happy");
        startAnimation(lila, "walk-downleft", true, false);
        // This time she stays close to him, at 560, only 20 from his spot.
        dragTo(lila, kCampX - 20, kCampY, 100);
        lilaStands(lila);
        lilaSays({"lila14"}, "default");
        wait(1000);
        lilaSays({"lila15", "lila16"}, "default");
        wait(1000);
        lilaSays({"lila17"}, "default");
        lilaSays({"lila18"}, "happy");
        wait(800);
        // The music was faded out at the start of beat 3 and comes back only here.
        stage.fadeInMusic();
        Event::onEvent();
    }
    void lilaStands(Creature* lila) {
        setHeading(lila, "right");
        startAnimation(lila, "stand-downleft", true, false);
    }
    void lilaSays(std::initializer_list<const char*> keys, const std::string& expression) {
        // One expression serves all the keys of a call, shown in the order given. A change of face
        // within a speech therefore needs a second call, as between lila9 and lila9a.
        for (const char* k : keys) showDialog(portrait("lila", expression), "/a[lila]", line(k), "left", true);
    }

    void finishEvent() override {
        // Long cleared by now: the sand leaves with the scene.
        storm.reset();
        reset();
        // The same field and the same spot as in the talk, so the hero stands where the scene left
        // him.
        rebuildAt("alliance-camp", Fields::SceneKind::City, "2", kCampX, kCampY);
        Event::finishEvent();
    }
    void postEvent() override {
        scene.dispatchEvent("achievementEvent", {{"params", {{"achievementName", "STY_5_CLEAR_RABAB"}}}});
        Event::postEvent();
    }
};

} // namespace

const EventModule GreatSandmanEnd2{"GreatSandman-End-2", true, nullptr, &makeEvent<GreatSandmanEnd2Event>};

} // namespace Script::Game::Events
