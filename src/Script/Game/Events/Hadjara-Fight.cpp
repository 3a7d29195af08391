// The storm's last night. In the town the captain sends his troop up after the
// escaped prisoners; in the hall of the temple top the cardinal tears his ice
// djinn Zima out of the boy who held it for the storm engine, and the snowstorm
// dies away over Hadjara. The boy dies at the cardinal's hand, the cardinal
// speaks, and with Zima at his side the fight begins on the temple top.
#include <string>
#include <utility>
#include <vector>

#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/HadjaraScene.h"

namespace Script::Game::Events {

namespace {

// The town's square: the troop, in the order they are called up, and the
// captain's place in its middle.
const std::pair<const char*, std::pair<double, double>> kTroop[] = {
    {"swordman", {560, 2060}}, {"rider", {560, 2150}},   {"swordman", {760, 2040}}, {"archer", {640, 2060}},
    {"swordman", {820, 2110}}, {"archer", {640, 2150}},  {"rider", {760, 2170}},    {"cavalry", {920, 2100}}};
constexpr double kCaptainMidX = 720, kCaptainMidY = 2100, kSquareX = 720, kSquareY = 2100;
// The hall of the temple top: its lower entrance, its middle, its head, and the
// outside of the temple top below the hall.
constexpr double kEntranceX = 1530, kEntranceY = 1500, kMiddleX = 1530, kMiddleY = 900;
constexpr double kHeadX = 1530, kHeadY = 430, kBoyX = 1480, kBoyY = 450, kLilaX = 1680, kLilaY = 900;
constexpr double kZimaX = 1480, kZimaY = 520, kOutsideX = 620, kOutsideY = 760;
// The half of the troop sent to the temple stairs, climbing the outside towards the hall's door
// while the storm dies: where each sets out and where he stops.
struct Climber {
    double fromX, fromY, toX, toY;
};
constexpr Climber kClimbers[] = {{420, 890, 840, 760}, {380, 915, 800, 790}, {455, 930, 875, 800}};
constexpr double kClimb = 55; // they arrive as the snow stops

class HadjaraFightEvent final : public HadjaraScene {
public:
    using HadjaraScene::HadjaraScene;
    std::vector<CreatureHandle> troop;
    CreatureHandle cardinal;
    CreatureHandle boy;
    CreatureHandle lila;
    CreatureHandle zima;

    void initializeEvent() override {
        useSection("Hadjara-Fight");
        wait(100);
        setBackground("hadjara", Fields::SceneKind::City, "1");
        changeSprite(player(), "Battle");
        setPosition(player(), 0, 0);
        setHeading(player(), "up");
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(kSquareX, kSquareY);
        wait(1000);
        Event::initializeEvent();
    }

    void captainSays(const std::string& key) { named("captain", key); }
    void cardinalSays(const std::string& key) { named("cardinal", key); }
    Creature* captain() const { return troop.empty() ? nullptr : troop.back(); }

    void onEvent() override {
        theTroop();
        theHall();
        theStormDies();
        theBoysDeath();
        Event::onEvent();
    }

    void theTroop() {
        setBeat(1, "the troop in the square");
        for (const auto& [kind, at] : kTroop) troop.push_back(addEnemy("1", kind, at.first, at.second, 5, 5));
        setHeading(captain(), "left");
        stage.weather(std::string("snowstorm"));
        for (const char* key : {"guarda1", "guarda2", "guarda3"}) captainSays(key);
        startAnimation(captain(), "attack");
        loops(captain(), "idle");
        captainSays("guarda4");
        walkTo(captain(), kCaptainMidX, kCaptainMidY);
        for (size_t i : {size_t(2), size_t(4), size_t(6)}) setHeading(troop[i], "left");
        captainSays("guarda5");
        named("guard", "guardb1");
        captainSays("guarda6");
        captainSays("guarda7");
        setHeading(captain(), "right");
        captainSays("guarda8");
        captainSays("guarda9");
        stage.fadeOut("black", 1000, true);
        stage.weather(std::nullopt);
    }

    void theHall() {
        setBeat(2, "the hall of the temple top");
        setBackground("hadjara-top", Fields::SceneKind::City, "2");
        changeSprite(player(), "Battle");
        setPosition(player(), kEntranceX, kEntranceY);
        setHeading(player(), "up");
        stage.cameraSetPosition(kMiddleX, kMiddleY);
        sectionScale(1);
        cardinal = addEnemy("1", "kardinal", kHeadX, kHeadY, 5, 5);
        if (cardinal && cardinal->stats) cardinal->stats->setOther("zimaOnEvent", "invisible");
        boy = getNPC("sacrifice-kid", cast("NPC", "freeze", kBoyX, kBoyY));
        loops(boy, "stand");
        lila = getNPC("lila", cast("Lila", "freeze", kLilaX, kLilaY, nlohmann::json{"left", "front"}));
        loops(lila, "stand-uplefthoody");
        CreatureHandle soul = stage.avatar();
        stage.setAvatarVisible(true);
        setPosition(soul, kEntranceX + 30, kEntranceY);
        setHeading(soul, "right");
        wait(1000);
        stage.fadeIn("black", 1000, true);
        dragTo(soul, kMiddleX + 30, kMiddleY, 200, false);
        runTo(player(), kMiddleX, kMiddleY);
        armed("zared1", "serious");
        stage.cameraPan(kHeadX, kHeadY, 100, false);
        wait(4000);

        setBeat(3, "Zima torn out of the boy");
        startAnimation(boy, "break");
        loops(boy, "shock");
        zima = getNPC("zima", cast("Zima", "freeze", kZimaX, kZimaY, nlohmann::json{"left", "front"}));
        if (zima) stage.moveToLayer(*zima, "upper");
        if (zima && zima->group) zima->group->alpha = 0;
        fadeFigure(zima, 1, 1000);
        zivSays("ziv1", "serious");
        startAnimation(zima, "event", false, false);
        wait(800);
        stage.fadeOut("white", 60, true);
        wait(200);
        stage.fadeIn("white", 200, false);
        stage.cameraPan(kHeadX, kHeadY - 600, 200, false);
        wait(700);
        stage.fadeOut("black", 1000, true);
    }

    void theStormDies() {
        setBeat(4, "the storm dies away");
        setBackground("hadjara-top", Fields::SceneKind::City, "1", std::nullopt, std::string("pintu1"));
        wait(1000);
        stage.weather(std::string("snowstorm"));
        setPosition(player(), kMiddleX, kMiddleY);
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(kOutsideX, kOutsideY);
        std::vector<CreatureHandle> climbers;
        for (const auto& c : kClimbers) {
            CreatureHandle soldier = getNPC("swordman", cast("Soldier", "freeze", c.fromX, c.fromY, nlohmann::json{"right", "front"}));
            loops(soldier, "walk");
            dragTo(soldier, c.toX, c.toY, kClimb, false);
            climbers.push_back(soldier);
        }
        stage.fadeIn("black", 1000, true);
        wait(2000);
        weatherFadesOut(4000);
        wait(5000);
        stage.weather(std::nullopt);
        // The snow gone, the climbers stand and look about them.
        for (auto& soldier : climbers) loops(soldier, "idle");
        if (climbers.size() > 1) setHeading(climbers[1], "left");
        wait(2000);
        stage.fadeOut("black", 1000, true);
    }

    void theBoysDeath() {
        setBeat(5, "the boy's death");
        setBackground("hadjara-top", Fields::SceneKind::City, "2", std::nullopt, std::string("pintu1"));
        wait(1000);
        setPosition(player(), kMiddleX, kMiddleY);
        // His djinn beside him again, where the climb up the hall left it.
        CreatureHandle soul = stage.avatar();
        stage.setAvatarVisible(true);
        setPosition(soul, kMiddleX + 30, kMiddleY);
        setHeading(soul, "right");
        stage.cameraChase(player());
        if (zima && zima->group) zima->group->alpha = 0;
        setPosition(zima, 0, 0);
        setHeading(boy, "left");
        loops(boy, "dying");
        stage.fadeIn("black", 1000, true);
        setHeading(player(), "upright");
        wait(700);
        setHeading(player(), "upleft");
        wait(700);
        lilaSays("lila1", "serious");
        setHeading(player(), "up");
        stage.cameraPan(kHeadX, kHeadY, 100, false);
        wait(3000);

        setBeat(6, "the cardinal's speech");
        startAnimation(cardinal, "attack", false, false);
        startAnimation(boy, "die", false, false);
        dragTo(boy, kBoyX + 120, kBoyY + 20, 300);
        loops(cardinal, "idle");
        wait(1000);
        runTo(cardinal, kZimaX, kZimaY);
        cardinalSays("cardinal1");
        cardinalSays("cardinal2");
        lilaSays("lila1a", "worried");
        loops(cardinal, "city-walk-down");
        stage.cameraPan(kMiddleX, (kMiddleY + kHeadY) / 2 + 100, 100, false);
        dragTo(cardinal, kZimaX, kZimaY + 120, 40);
        loops(cardinal, "idle");
        cardinalSays("cardinal3");
        zivSays("ziv2", "confuse");
        armed("zared1a", "shock");
        zivSays("ziv3", "cocky");
        zivSays("ziv4", "confuse");
        zivSays("ziv5", "confuse");
        stage.cameraShake(200);
        cardinalSays("cardinal3a");
        armed("zared1b", "shout");
        armed("zared1c", "serious");
        for (const char* key : {"cardinal3b", "cardinal3c", "cardinal3d"}) cardinalSays(key);

        setBeat(7, "Zima at his side");
        startAnimation(lila, "idle-downlefthoody1");
        loops(lila, "idle-downlefthoody2");
        lilaSays("lila1b", "worried");
        loops(lila, "stand-uplefthoody");
        lilaSays("lila1c", "serious");
        lilaSays("lila1d", "mad");
        if (cardinal && cardinal->stats) cardinal->stats->setOther("zimaOnEvent", "appear");
        cardinalSays("cardinal3e");
        wait(100);
    }

    // The fight on the temple top: the hero at the dungeon's start, near where the hall's scene left him.
    void finishEvent() override {
        reset();
        stage.rebuildField({"DungeonEnlightment", Fields::SceneKind::Battle, std::string("1"), "exclude-prior"});
        Event::finishEvent();
    }
};

} // namespace

const EventModule HadjaraFight{"Hadjara-Fight", true, nullptr, &makeEvent<HadjaraFightEvent>};

} // namespace Script::Game::Events
