// The morning after the watch, in the black market: Ankaa tells who deals in
// such wares in Tariq, the old trader and the peddler of rare goods, and Ziv
// reckons the thief will try to sell the egg to one of them.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Plays a market talk followed by a private word with the djinn, on the map that is already up.
// check makes the event depend on Eggs-Auction; onEvent then places the hero and the hidden avatar
// behind black and works through lists of line keys. The helper says turns a key into a speaker
// and expression, so the order of a list is the order of the talk.
class EggsMorningEvent final : public Event {
public:
    using Event::Event;

    static bool check(EventClass& cls, Fields::World& world) {
        cls.dependencies = {"Eggs-Auction"};
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        setCurrentEvent("Eggs-Morning");
        Event::initializeEvent();
    }

    void ziv(const std::string& key, const std::string& expression) { djinn("ziv", key, expression, "right"); }
    // The prefix decides: "zared" keys are the hero's, "ziv" keys the djinn's, and whatever is
    // left, such as "dealer1", is said under the name qabul. The expression is fixed per speaker,
    // so a line needing another one must call armed or ziv directly.
    void says(const std::string& key) {
        if (key.rfind("zared", 0) == 0) armed(key, "serious");
        else if (key.rfind("ziv", 0) == 0) ziv(key, "cocky");
        else named("qabul", key);
    }

    void onEvent() override {
        CreatureHandle avatar = stage.avatar();
        stage.fadeOut("black", 1000, true);
        setPosition(player(), 142, 237);
        setHeading(player(), "upleft");
        // The avatar is put in its place now but stays hidden until beat 2, when the hero has
        // walked to 271, 97, just below and to the right of it.
        setPosition(avatar, 240, 70);
        setHeading(avatar, "right");
        stage.setAvatarVisible(false);
        stage.fadeIn("black", 1000, true);

        setBeat(1, "Ankaa's word");
        for (const char* key : {"zared1", "dealer1", "zared2", "dealer2", "dealer3", "zared3", "zared4", "dealer4",
                                "dealer5", "zared5", "dealer6", "dealer7", "dealer8", "dealer9", "dealer10", "zared6",
                                "dealer11", "zared7", "dealer12", "dealer13", "zared8", "dealer14", "zared9",
                                "dealer15", "zared10"})
            says(key);

        setBeat(2, "aside");
        setHeading(player(), "upright");
        walkTo(player(), 271, 97);
        setHeading(player(), "right");
        startAnimation(player(), "idle-event");
        startAnimation(player(), "stand", true);
        stage.setAvatarVisible(true);
        startAnimation(avatar, "show-event");
        startAnimation(avatar, "idle", true);
        // The avatar is 31 to the left and 27 above, so up-left turns the hero towards it.
        setHeading(player(), "upleft");

        setBeat(3, "Ziv's reckoning");
        for (const char* key : {"zared11", "ziv1", "zared12", "ziv2", "ziv3", "ziv4", "zared13"}) says(key);
        // The list of keys is split around "ziv5" so that the avatar can turn away for that one
        // line and back after it.
        setHeading(avatar, "left");
        says("ziv5");
        setHeading(avatar, "right");
        for (const char* key : {"ziv6", "ziv7", "zared14"}) says(key);

        setBeat(4, "off to the sellers");
        stage.fadeOut("black", 1000, true);
        wait(800);
        stage.fadeIn("black", 1000, true);
        wait(500);
        Event::onEvent();
    }
};

} // namespace

const EventModule EggsMorning{"Eggs-Morning", false, &EggsMorningEvent::check, &makeEvent<EggsMorningEvent>};

} // namespace Script::Game::Events
