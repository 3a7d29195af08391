// The hero brings the scripture won at the auction to Goltas the trader, who
// reads what he can of it, keeps it to have it read, and gives the hero a
// bound book in return: from now on the pause menu has its Book. Played
// where Goltas stands.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Scene.h"
#include "Text/Dictionary.h"

namespace Script::Game::Events {

namespace {

// Plays the talk with Goltas on the field that is already up, then settles what it changes in the
// game. check ties the event to its quest; onEvent finds Goltas, places the hero and the avatar,
// and sends most lines through says, which picks the speaker from the key. The character unlock,
// the loss of the scripture and the notice wait for finishEvent, after the base class has
// finished.
class ScriptureBinderEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle goltas;

    static bool check(EventClass& cls, Fields::World& world) {
        // The quest name is written into the event class before baseCheck is called with it; the
        // answer is baseCheck's own, passed on unchanged.
        cls.onQuest = "scripture-appraise";
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        setCurrentEvent("Scripture-Binder");
        Event::initializeEvent();
    }

    void heroSays(const std::string& key, const std::string& expression = "default") { armed(key, expression, "right"); }
    void goltasSays(const std::string& key) { named("goltas", key); }

    void onEvent() override {
        goltas = getNPC("Goltas");
        CreatureHandle avatar = stage.avatar();
        setBeat(1, "to Goltas");
        stage.fadeOut("black", 1000, true);
        wait(800);
        setPosition(player(), 1411, 564);
        setHeading(player(), "upright");
        setPosition(avatar, 1370, 566);
        setHeading(avatar, "right");
        stage.fadeIn("black", 1000, true);
        setHeading(goltas, "left");

        setBeat(2, "the scripture");
        heroSays("zared1");
        goltasSays("goltas1");
        wait(1000);
        // The order of this list is the order of the talk. "goltas3" goes to Goltas and "zared2"
        // to the hero with a "serious" face, while "zared1" above calls heroSays directly and so
        // keeps "default".
        for (const char* key : {"goltas2", "goltas3", "zared2", "zared3", "goltas4", "zared4", "goltas5", "goltas6",
                                "zared5", "goltas7", "zared6", "goltas8", "goltas9", "zared7", "goltas10", "zared8",
                                "goltas11", "goltas12", "goltas13"})
            says(key);

        setBeat(3, "the book");
        setHeading(goltas, "right");
        wait(800);
        setHeading(goltas, "left");
        for (const char* key : {"goltas14", "goltas15", "zared9", "zared10", "goltas16", "goltas17"}) says(key);
        setHeading(player(), "downleft");
        heroSays("zared11", "light");
        djinn("ziv", "ziv1", "cocky", "right");

        setBeat(4, "the end");
        stage.fadeOut("black", 1000, true);
        wait(800);
        stage.fadeIn("black", 1000, true);
        wait(100);
        Event::onEvent();
    }

    void says(const std::string& key) {
        // rfind with start 0 can match only at the front, so this is a prefix test. Any key that
        // doesn't begin with "zared" is spoken by Goltas, so a third speaker can't go through
        // here; "ziv1" calls djinn directly.
        if (key.rfind("zared", 0) == 0) heroSays(key, "serious");
        else goltasSays(key);
    }

    void finishEvent() override {
        Event::finishEvent();
        unlockChar("goltas");
        scene.dispatchEvent("discardItem", {{"itemName", "scripture"}, {"num", 1}});
        scene.dispatchEvent("displayAlertMessage", {{"text", Text::D().longText("Event-Scripture-Binder")},
                                                    {"mode", "notification"},
                                                    {"hideDelay", 3000}});
    }
};

} // namespace

const EventModule ScriptureBinder{"Scripture-Binder", false, &ScriptureBinderEvent::check,
                                  &makeEvent<ScriptureBinderEvent>};

} // namespace Script::Game::Events
