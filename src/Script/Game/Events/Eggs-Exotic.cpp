// Jamal the peddler of rare goods was offered the egg at dawn by a man who
// leaps over roofs, and turned it down; the seller said he would hide it where
// the rocs nest, beyond the trembling dunes. The hero and Ziv set out.
#include <set>

#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Runs a long talk with a peddler on the map that is already up: it sets no background and has no
// finishEvent of its own. check ties the event to Eggs-Morning, and onEvent fetches its two
// figures, places the hero and avatar behind a black screen and plays four beats. Spoken lines go
// through says, which picks the speaker from the key, while two sets of keys drive the peddler's
// gestures.
class EggsExoticEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle jamal;

    static bool check(EventClass& cls, Fields::World& world) {
        cls.dependencies = {"Eggs-Morning"};
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        setCurrentEvent("Eggs-Exotic");
        Event::initializeEvent();
    }

    void ziv(const std::string& key, const std::string& expression) { djinn("ziv", key, expression, "right"); }
    // rfind with position 0 tests the start of the key and nothing further: "zared12" goes to the
    // hero, "exotic1" to Jamal. A key with any other prefix also ends up with Jamal.
    void says(const std::string& key) {
        if (key.rfind("zared", 0) == 0) armed(key, "serious");
        else named("jamal", key);
    }

    void onEvent() override {
        jamal = getNPC("tariq-rare");
        CreatureHandle avatar = stage.avatar();
        // The screen goes black before the two are moved and comes back after, so their jump to
        // new places is hidden.
        stage.fadeOut("black", 1000, true);
        startAnimation(jamal, "idle", true);
        setPosition(player(), 1000, 478);
        setPosition(avatar, 950, 478);
        setHeading(player(), "right");
        setHeading(avatar, "right");
        stage.fadeIn("black", 1000, true);

        setBeat(1, "to Jamal");
        armed("zared1", "serious");
        ziv("ziv1", "cocky");
        setHeading(player(), "upright");
        startAnimation(avatar, "hide-event");
        stage.setAvatarVisible(false);
        walkTo(player(), 1146, 400);
        setHeading(player(), "upleft");

        setBeat(2, "Jamal's tale");
        // Jamal talks with his hands on some lines and stands still on others.
        const std::set<std::string> talks{"exotic1", "exotic6", "exotic8", "zared7", "exotic13", "zared12", "exotic18", "exotic23"};
        const std::set<std::string> idles{"exotic4", "exotic7", "exotic9", "exotic12", "exotic14", "exotic17", "exotic21"};
        for (const char* key : {"zared2", "exotic1", "zared3", "exotic2", "exotic3", "exotic4", "zared4", "exotic5",
                                "exotic6", "zared5", "exotic7", "exotic8", "zared6", "exotic9", "zared7", "exotic10",
                                "zared8", "exotic11", "zared9", "exotic12", "zared10", "exotic13", "zared11", "exotic14",
                                "zared12", "exotic15", "exotic16", "exotic17", "zared13", "zared14", "exotic18",
                                "exotic19", "exotic20", "exotic21", "exotic22", "zared15", "exotic23"}) {
            if (talks.count(key)) startAnimation(jamal, "talk", true);
            if (idles.count(key)) startAnimation(jamal, "idle", true);
            // The key is a const char*, so it is made a string first; a bare == would compare
            // addresses, not text. The shake comes before the line is spoken.
            if (std::string(key) == "zared12") stage.cameraShake(300);
            says(key);
        }
        // The last key, "exotic23", leaves Jamal in his talk animation, so he is put back to idle
        // here.
        startAnimation(jamal, "idle", true);

        setBeat(3, "the roc's nest");
        setHeading(player(), "upright");
        walkTo(player(), 1288, 300);
        stage.setAvatarVisible(true);
        // Again 50 to the left of the hero and level with him, as at the opening (950 against
        // 1000).
        setPosition(avatar, 1238, 300);
        startAnimation(avatar, "show-event");
        startAnimation(avatar, "idle", true);
        setHeading(player(), "downleft");
        armed("zared16", "serious");
        ziv("ziv2", "serious");
        setHeading(player(), "down");
        armed("zared17", "troubled");
        ziv("ziv3", "cocky");
        setHeading(player(), "downleft");
        armed("zared18", "light");

        setBeat(4, "on the way");
        stage.fadeOut("black", 1000, true);
        wait(600);
        stage.fadeIn("black", 1000, true);
        Event::onEvent();
    }
};

} // namespace

const EventModule EggsExotic{"Eggs-Exotic", false, &EggsExoticEvent::check, &makeEvent<EggsExoticEvent>};

} // namespace Script::Game::Events
