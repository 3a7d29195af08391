// The rebels' talk in the hideout of Zuhal: Balir, Behran and Lila with a
// rebel at the door round the hero; the player is then left in Zuhal at noon.
#include "Script/Game/Creature.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Each line of the talk: its key, its speaker and the portrait's expression.
struct Said {
    // The pointers refer to string literals, which live as long as the program, so the table can
    // be constexpr and own nothing. An empty expression marks a speaker shown without a portrait.
    const char *key, *who, *expression;
};
// The rows are played from top to bottom, so their order is the order of the talk. The numbers in
// the keys count separately for each speaker.
constexpr Said kTalk[] = {
    {"guard1", "rebel", ""},        {"balir1", "balir", "serious"}, {"guard2", "rebel", ""},
    {"balir2", "balir", "cool"},    {"balir3", "balir", "cool"},    {"behran1", "behran", "serious"},
    {"balir4", "balir", "cool"},    {"balir5", "balir", "cool"},    {"behran2", "behran", "serious"},
    {"balir6", "balir", "cool"},    {"lila1", "lila", "happy"},     {"balir7", "balir", "serious"},
    {"lila2", "lila", "happy"},     {"lila3", "lila", "happy"},     {"behran3", "behran", "serious"},
    {"behran4", "behran", "serious"}, {"lila4", "lila", "happy"},   {"zared1", "zared", "shock"},
    {"zared2", "zared", "shock"},   {"lila5", "lila", "happy"},     {"lila6", "lila", "happy"},
    {"behran5", "behran", "cool"},  {"behran6", "behran", "cool"},  {"balir8", "balir", "serious"},
    {"behran7", "behran", "serious"}, {"behran8", "behran", "serious"}, {"lila7", "lila", "default"},
    {"balir9", "balir", "serious"}, {"balir10", "balir", "serious"}, {"balir11", "balir", "serious"},
    {"balir12", "balir", "serious"}, {"balir13", "balir", "serious"}, {"lila8", "lila", "default"},
    {"behran9", "behran", "serious"}, {"balir14", "balir", "serious"}, {"lila9", "lila", "serious"},
    {"lila10", "lila", "serious"},  {"balir15", "balir", "serious"}, {"lila11", "lila", "serious"},
    {"balir16", "balir", "serious"}, {"balir17", "balir", "serious"}, {"balir18", "balir", "serious"},
    {"guard3", "rebel", ""},        {"balir19", "balir", "serious"}};

// The scene is driven by the table: onEvent walks kTalk and say turns a row into the right dialog
// call. The cast only stands in place, so a change to the talk is made in the table, while a new
// kind of speaker needs a look at say.
class RebelJoinEvent final : public Event {
public:
    using Event::Event;

    void initializeEvent() override {
        setCurrentEvent("Rebel-Join", 2);
        stage.changePeriod("noon", true);
        setBackground("hideout", Fields::SceneKind::City, "3");
        changeSprite(player(), "City");
        setPosition(player(), 90, 1650);
        setHeading(player(), "right");
        stage.setAvatarVisible(false);
        // This gives x = 1701, far to the right of the hero at 90 and the cast between 150 and
        // 330.
        stage.cameraSetPosition(90 + 1611, 1650);
        // Two plain strings in braces make a JSON array, here ["right", "front"], not an object
        // with a key and a value.
        getNPC("rebel-3", cast("Rebel", "freeze", 150, 1560, nlohmann::json{"right", "front"}));
        getNPC("balir", cast("Balir", "freeze", 330, 1610, nlohmann::json{"left", "front"}));
        getNPC("behran", cast("Behran", "freeze", 300, 1720, nlohmann::json{"left", "front"}));
        getNPC("lila", cast("Lila", "freeze", 200, 1720, nlohmann::json{"right", "front"}));
        Event::initializeEvent();
    }

    void say(const Said& s) {
        // Copied into a string so that == compares the text and not the pointers. The rebel's row
        // drops its expression, and speakers without a branch of their own are named with a
        // portrait: {"balir2", "balir", "cool"} becomes named("balir", "balir2", portrait("balir",
        // "cool")).
        const std::string who = s.who;
        if (who == "zared") armed(s.key, s.expression);
        else if (who == "lila") showDialog(portrait("lila", s.expression), "/a[lila]", line(s.key));
        else if (who == "rebel") named("rebel", s.key);
        else named(who, s.key, portrait(who, s.expression));
    }

    void onEvent() override {
        setBeat(1, "the talk");
        for (const auto& s : kTalk) {
            // The shake is tied to the key "guard3", the last row but one, and comes before its
            // line is shown. Renaming that key in the table alone would lose the shake.
            if (std::string(s.key) == "guard3") stage.cameraShake(300);
            say(s);
        }
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        // Noon is set again before Zuhal is built, so the hero arrives there at that hour.
        stage.changePeriod("noon", true);
        rebuildAt("zuhal", Fields::SceneKind::City, "1", 100, 500);
        Event::finishEvent();
    }
};

} // namespace

const EventModule RebelJoin{"Rebel-Join", true, nullptr, &makeEvent<RebelJoinEvent>};

} // namespace Script::Game::Events
