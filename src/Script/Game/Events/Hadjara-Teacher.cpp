// In Hadjara's temple the hero finds Lila with the temple's teacher: a few
// words, the teacher walks off, then Lila, and the hero is left in the hall.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/HadjaraScene.h"

namespace Script::Game::Events {

namespace {

// The hall inside the temple's gate, where the way from the valley comes in.
constexpr double kHeroX = 1380, kHeroY = 1300;
constexpr double kTeacherX = 1340, kTeacherY = 1420;
constexpr double kLilaX = 1440, kLilaY = 1420;
// Between the two, at the teacher's right: where the scene leaves the hero.
constexpr double kBetweenX = kTeacherX + 40, kBetweenY = kTeacherY;

class HadjaraTeacherEvent final : public HadjaraScene {
public:
    using HadjaraScene::HadjaraScene;
    CreatureHandle teacher;
    CreatureHandle lila;

    void initializeEvent() override {
        stageTown("Hadjara-Teacher", "hadjara-temple", "1", kHeroX, kHeroY, "downright", kHeroX + 40, kHeroY + 60);
        Event::initializeEvent();
    }

    void teacherSays(const std::string& key) { named("teacher", key); }

    void onEvent() override {
        setBeat(1, "Lila with the teacher");
        teacher = getNPC("guru", cast("teacher", "freeze", kTeacherX, kTeacherY));
        lila = getNPC("lila", cast("Lila", "freeze", kLilaX, kLilaY, nlohmann::json{"left", "front"}));
        loops(lila, "stand-uplefthoody");
        setHeading(teacher, "right");
        loops(teacher, "stand-downleft");
        for (Creature* c : {teacher, lila})
            if (c) stage.moveToTopLayer(*c);

        setBeat(2, "found her");
        walkTo(player(), kLilaX + 40, kLilaY - 40);
        setHeading(player(), "downleft");
        armed("zared1", "light");
        setHeading(lila, "right");
        loops(lila, "stand-uplefthoody");
        lilaSays("lila1", "default");
        lilaSays("lila2", "default");
        armed("zared2", "confuse");
        setHeading(lila, "upleft");
        loops(lila, "stand-uplefthoody");
        lilaSays("lila3", "default");

        setBeat(3, "the teacher");
        walkTo(player(), kBetweenX, kBetweenY);
        setHeading(player(), "left");
        armed("zared3", "confuse");
        teacherSays("guru1");
        setHeading(player(), "down");
        setHeading(lila, "upleft");
        loops(lila, "stand-uplefthoody");
        armed("zared4", "confuse");

        setBeat(4, "the teacher leaves");
        setHeading(teacher, "left");
        loops(teacher, "stand-upleft");
        wait(800);
        setPosition(teacher, 4000, kTeacherY); // gone from the hall

        setBeat(5, "what Lila wants");
        lilaSays("lila4", "serious");
        armed("zared5", "shock");
        lilaSays("lila5", "serious");

        setBeat(6, "Lila leaves");
        setHeading(lila, "left");
        loops(lila, "walk-uplefthoody");
        dragTo(lila, kTeacherX, kTeacherY, 100);
        setPosition(lila, 4000, kLilaY);
        setHeading(player(), "upleft");
        armed("zared6", "tired");
        wait(800);
        Event::onEvent();
    }

    void finishEvent() override {
        rebuildAt("hadjara-temple", Fields::SceneKind::City, "1", kBetweenX, kBetweenY);
        Event::finishEvent();
    }
};

} // namespace

const EventModule HadjaraTeacher{"Hadjara-Teacher", true, nullptr, &makeEvent<HadjaraTeacherEvent>};

} // namespace Script::Game::Events
