// Back at the temple after the valley falls quiet, the hooded Lila waits for the
// hero in the back room; the teacher speaks from the shadows above them, tells
// what the trials were paid for and offers the cardinal's coin, which the hero
// leaves where it lies; then Lila sends him on to the inventor's house.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/HadjaraScene.h"

namespace Script::Game::Events {

namespace {

// The back room where the temple's sleepers wake.
constexpr double kHeroX = 5464, kHeroY = 545;
// The teacher stands 164 left of and 215 above the hero's starting point, so the scene has to
// bring the hero and Lila up to him in beat 4.
constexpr double kTeacherX = 5300, kTeacherY = 330;
constexpr double kLilaX = 5404, kLilaY = 545;
// Lila at the hero's side, then at the teacher's; the hero below the teacher.
constexpr double kBesideX = 5430, kBesideY = 515;
constexpr double kBelowX = 5310, kBelowY = 400;
constexpr double kByTeacherX = 5360, kByTeacherY = 360;
// The townsman at prayer: near the teacher by day, farther off and turned away at night.
constexpr double kManNoonX = 5250, kManNoonY = 420, kManNightX = 5220, kManNightY = 380;
// The hall the scene leaves the hero in.
constexpr double kHallX = 850, kHallY = 1212;

// The order of calls is the timing here. A pose set with loops returns at once and holds under the
// lines that follow, while a plain startAnimation, dragTo or walkTo keeps the scene until it is
// done.
class HadjaraTemplePaymentEvent final : public HadjaraScene {
public:
    using HadjaraScene::HadjaraScene;
    // Both handles are filled at the start of onEvent; the helpers that use lila must not run
    // before that.
    CreatureHandle teacher;
    CreatureHandle lila;

    void initializeEvent() override {
        // Plays in section "3" of the temple map, while finishEvent rebuilds in section "1". The
        // camera starts at (5447, 479), up and left of the hero, before it is told to chase him.
        stageTown("Hadjara-Temple-Payment", "hadjara-temple", "3", kHeroX, kHeroY, "upleft", kHeroX - 17, kHeroY - 66);
        stage.cameraChase(player());
        Event::initializeEvent();
    }

    // Speaks a guru line without giving the name away; used for guru1 only, while the teacher is
    // still unseen.
    void voiceSays(const std::string& key) { named("???", key); }
    void teacherSays(const std::string& key) { named("teacher", key); }
    void lilaTo(const std::string& heading, const std::string& state) {
        setHeading(lila, heading);
        loops(lila, state);
    }
    // The walk loop has to start before the drag and the stand loop after it, or she would glide
    // in a standing pose. She keeps the walk's heading on arrival, so a caller who wants her
    // turned sets it afterwards.
    void lilaSlides(const std::string& heading, const std::string& walk, double x, double y, const std::string& stand) {
        lilaTo(heading, walk);
        dragTo(lila, x, y, 80);
        loops(lila, stand);
    }

    void onEvent() override {
        setBeat(1, "Lila waiting");
        teacher = getNPC("guru", cast("teacher", "freeze", kTeacherX, kTeacherY, nlohmann::json{"left", "front"}));
        lila = getNPC("lila", cast("Lila", "freeze", kLilaX, kLilaY));
        // Asked once, so that place and facing agree: "night" gives (5220, 380) and right/back,
        // any other period (5250, 420) and left/front.
        const bool night = stage.noonOrNightPeriod() == "night";
        getNPC("man-2", cast("NPC", "return", night ? kManNightX : kManNoonX, night ? kManNightY : kManNoonY,
                             night ? nlohmann::json{"right", "back"} : nlohmann::json{"left", "front"}));
        loops(teacher, "idle");
        lilaTo("right", "stand-downlefthoody");
        armed("zared1");
        setHeading(lila, "right");
        startAnimation(lila, "idle-downlefthoody1");
        loops(lila, "idle-downlefthoody2");
        lilaSays("lila1", "default");
        armed("zared2");
        lilaSays("lila2", "default");

        setBeat(2, "someone listening");
        setHeading(lila, "left");
        loops(teacher, "payment-hear");
        lilaSays("lila3", "default");
        setHeading(lila, "right");
        loops(teacher, "idle");
        lilaSays("lila4", "default");
        armed("zared3", "troubled");
        voiceSays("guru1");
        // Three looks of a second each; the last leaves him facing up, towards the voice.
        for (const char* look : {"right", "downleft", "up"}) {
            setHeading(player(), look);
            wait(1000);
        }

        setBeat(3, "the teacher above");
        stage.cameraPan(kTeacherX + 60, kTeacherY + 80, 80, false);
        wait(1000);
        loops(teacher, "payment-explain");
        teacherSays("guru2");
        loops(teacher, "idle");
        setHeading(player(), "upleft");
        wait(1000);
        armed("zared4", "shock", "right");

        setBeat(4, "what the trials cost");
        setHeading(player(), "upright");
        // From (5404, 545) to (5430, 515), facing right all the way; the next line turns her back.
        lilaSlides("right", "walk-uplefthoody", kBesideX, kBesideY, "stand-downlefthoody");
        setHeading(lila, "left");
        stage.cameraPan(kTeacherX + 30, kTeacherY + 40, 80, false);
        walkTo(player(), kBelowX, kBelowY);
        setHeading(player(), "up");
        setHeading(teacher, "left");
        loops(teacher, "payment-explain");
        teacherSays("guru3");
        wait(800);
        setHeading(teacher, "right");
        loops(teacher, "payment-hear");
        teacherSays("guru4");
        setHeading(player(), "upleft");
        armed("zared5", "confuse");
        // moveToLayer takes a reference, so an empty handle must be stopped here. She changes
        // layer before the slide that brings her up beside the teacher.
        if (lila) stage.moveToLayer(*lila, "upper");
        lilaSlides("left", "walk-uplefthoody", kByTeacherX, kByTeacherY, "stand-uplefthoody");
        lilaSays("lila5", "serious");

        setBeat(5, "where the gold goes");
        teacherSays("guru5");
        setHeading(player(), "up");
        teacherSays("guru6");
        loops(teacher, "payment-explain");
        teacherSays("guru7");
        armed("zared6", "shock");
        armed("zared7", "annoyed");
        loops(teacher, "idle");
        teacherSays("guru8");
        armed("zared8", "annoyed");
        lilaSays("lila6", "default");
        lilaSays("lila7", "default");

        setBeat(6, "the cardinal's coin");
        loops(teacher, "payment-money");
        teacherSays("guru9");
        armed("zared9", "confuse");
        lilaSays("lila8", "default");
        // Played once and waited for, so guru10 is spoken only after the gesture has ended and he
        // idles again.
        startAnimation(teacher, "payment-jaim");
        loops(teacher, "idle");
        teacherSays("guru10");
        lilaSays("lila9", "default");
        setHeading(player(), "upright");
        armed("zared10", "annoyed");
        setHeading(lila, "left");
        // His last pose: nothing changes it again, so the coin loop runs on behind beats 7 and 8.
        loops(teacher, "payment-money");
        lilaSays("lila10", "default");
        wait(800);

        setBeat(7, "to the inventor");
        lilaSlides("down", "walk-downlefthoody", kByTeacherX, kByTeacherY + 100, "stand-downhoody");
        setHeading(player(), "down");
        walkTo(player(), kBelowX, kBelowY + 40);
        setHeading(player(), "downright");
        startAnimation(player(), "idle-event");
        loops(player(), "stand");
        armed("zared11");
        // The hero now stands at (5310, 440), up and left of her at (5360, 460). Her heading stays
        // left through this talk; only the pose alternates.
        lilaTo("left", "stand-uplefthoody");
        lilaSays("lila11", "default");
        armed("zared12");
        lilaTo("left", "stand-downlefthoody");
        lilaSays("lila12", "default");
        lilaTo("left", "stand-uplefthoody");
        armed("zared13");
        lilaSays("lila13", "default");
        armed("zared14");
        lilaSays("lila14", "default");
        armed("zared15");

        setBeat(8, "he walks off");
        setHeading(player(), "down");
        // Not waited for: the hero heads for (5310, 700) while Lila turns after him. The scene may
        // end before he arrives, since finishEvent places him in the hall anyway.
        walkTo(player(), kBelowX, kBelowY + 300, false);
        lilaTo("left", "stand-downlefthoody");
        wait(1000);
        lilaTo("down", "stand-downhoody");
        Event::onEvent();
    }

    void finishEvent() override {
        rebuildAt("hadjara-temple", Fields::SceneKind::City, "1", kHallX, kHallY);
        Event::finishEvent();
    }
};

} // namespace

const EventModule HadjaraTemplePayment{"Hadjara-Temple-Payment", true, nullptr, &makeEvent<HadjaraTemplePaymentEvent>};

} // namespace Script::Game::Events
