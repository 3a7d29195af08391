// In the rebels' hall Lila tells the hero of the living desert beyond the
// town, where the sand itself hunts; it waits until the letter is home, the
// young man of the square has talked and the swarm's quest is handed in.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Scene.h"

namespace Script::Game::Events {

namespace {

// The hero's spot in the hall, where the scene leaves him.
constexpr double kSpotX = 165, kSpotY = 550;

class LivingDesertStartEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle lila;

    void initializeEvent() override {
        setCurrentEvent("Living-Desert", 2);
        setBackground("rebellion-HQ", Fields::SceneKind::City, "1", std::nullopt, std::nullopt, stage.noonOrNightPeriod());
        changeSprite(player(), "City");
        stage.fadeOutMusic(2000);
        setPosition(player(), kSpotX, kSpotY);
        setHeading(player(), "downleft");
        stage.cameraSetPosition(kSpotX, kSpotY + 30);
        stage.setAvatarVisible(false);
        wait(1000);
        Event::initializeEvent();
    }

    void lilaSays(const std::string& key, const std::string& expression) {
        showDialog(portrait("lila", expression), "/a[lila]", line(key), "left", true);
    }
    void lilaSay(std::initializer_list<const char*> keys, const std::string& expression) {
        for (const char* k : keys) lilaSays(k, expression);
    }
    void loop(Creature* c, const std::string& state) { startAnimation(c, state, true, false); }
    void lilaStands() {
        setHeading(lila, "right");
        loop(lila, "stand-upleft");
    }
    void lilaSits() {
        startAnimation(lila, "idle-downleft1");
        loop(lila, "idle-downleft2");
    }
    // The hero turns to `way`, plays `state` once, and stands facing down-left again.
    void heroTurns(const std::string& way, const std::string& state) {
        setHeading(player(), way);
        startAnimation(player(), state);
        loop(player(), "stand");
        setHeading(player(), "downleft");
    }

    void onEvent() override {
        setBeat(1, "Lila at the table");
        lila = getNPC("lila", cast("Lila", "freeze", kSpotX - 35, kSpotY + 12));
        getNPC("woman-rebel-3", cast("NPC", "return", kSpotX + 70, kSpotY - 30, nlohmann::json{"right", "back"}));
        getNPC("man-3", cast("NPC", "freeze", kSpotX + 60, kSpotY + 40, nlohmann::json{"right", "back"}));
        getNPC("rebel-4", cast("NPC", "freeze", kSpotX + 110, kSpotY + 30, nlohmann::json{"right", "back"}));
        stage.showObject({{"name", "reb1-meja01"}, {"kind", "random-object"}, {"layer", "upper"},
                          {"x", kSpotX - 20}, {"y", kSpotY + 30}, {"width", 122}, {"height", 107}});
        lilaStands();
        lilaSays("lila1", "default");
        heroTurns("upleft", "idle");
        armed("zared1");
        lilaSays("lila2", "default");

        setBeat(2, "the living desert");
        for (const char* way : {"upright", "right", "upright"}) {
            setHeading(player(), way);
            wait(800);
        }
        setHeading(player(), "downleft");
        armed("zared2");
        lilaSays("lila3", "happy");
        stage.cameraShake(200);
        armed("zared3", "shock");
        lilaSays("lila4", "happy");
        setHeading(player(), "downright");
        armed("zared4", "serious");
        setHeading(player(), "downleft");
        lilaSays("lila5", "happy");
        lilaSits();
        lilaSays("lila6", "default");
        armed("zared5", "serious");
        lilaSays("lila7", "serious");
        lilaStands();
        lilaSay({"lila8", "lila9"}, "serious");

        setBeat(3, "the sand that hunts");
        heroTurns("downright", "idle-event");
        armed("zared6");
        lilaSay({"lila10", "lila11", "lila12"}, "serious");
        armed("zared7", "shock");
        lilaSays("lila13", "serious");
        armed("zared8", "light");
        setHeading(player(), "upright");
        wait(1500);
        setHeading(player(), "downleft");
        lilaSays("lila13a", "happy");
        armed("zared8a");
        lilaSays("lila13b", "default");
        armed("zared8b", "light");
        lilaSays("lila13c", "default");

        setBeat(4, "she will go with him");
        lilaSits();
        wait(2000);
        loop(lila, "stand-upleft");
        lilaSays("lila13d", "happy");
        lilaSays("lila13e", "default");
        armed("zared8c", "light");
        lilaSay({"lila14", "lila15", "lila16"}, "default");
        setHeading(player(), "upright");
        armed("zared9");
        wait(1000);
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        // Nothing else in the story opens the desert on the world map: without it the hero could not go.
        scene.dispatchEvent("openPlace", {{"place", "DungeonSandman"}});
        rebuildAt("rebellion-HQ", Fields::SceneKind::City, "1", kSpotX, kSpotY);
        Event::finishEvent();
    }
};

// The letter home and the young man's talk behind the hero, and the swarm's quest handed in.
bool afterTheTownsErrands(EventClass& cls, Fields::World& world) {
    cls.dependencies = {"Letter-Quest-End", "Easy-One"};
    cls.finishQuest = "mini-boss";
    return cls.baseCheck(world);
}

} // namespace

const EventModule LivingDesertStart{"Living-Desert-Start", true, &afterTheTownsErrands, &makeEvent<LivingDesertStartEvent>};

} // namespace Script::Game::Events
