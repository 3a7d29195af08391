// Back from the snake den, the hero tells Dunia of the shaman; she asks him to
// look into the evil shaman her father fears. Played where they stand.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Plays a conversation in the place that is already loaded: it sets no background and casts
// nobody, and only moves the hero and the avatar behind a black screen. initializeEvent does no
// more than name the event, so onEvent fetches both handles itself before the first beat. The talk
// then runs line by line, with headings changed between lines to show who is being addressed.
// There is no finishEvent here, so the scene adds no rebuilding of its own at the end.
class DuniaRequestEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle dunia;

    void initializeEvent() override {
        setCurrentEvent("Dunia-Request");
        Event::initializeEvent();
    }

    void ziv(const std::string& key, const std::string& expression) { djinn("ziv", key, expression); }

    void onEvent() override {
        CreatureHandle avatar = stage.avatar();
        // Only a name is given, without a cast as in scenes that place their own figures. Dunia is
        // never given a position here; she is only turned.
        dunia = getNPC("Dunia-req");
        setBeat(1, "Dunia");
        stage.fadeOut("black", 1000, true);
        setPosition(avatar, 1860, 890);
        // Both moves fall between the fade out and the fade in, so the jump is not seen. The
        // avatar ends up 30 units left of the hero and 21 below him, which is why he turns
        // "downleft" whenever he speaks with ziv.
        setPosition(player(), 1890, 869);
        setHeading(avatar, "right");
        setHeading(player(), "right");
        stage.fadeIn("black", 1000, true);
        setHeading(dunia, "left");

        setBeat(2, "the news");
        armed("zared1");
        duniaSays("dunia1", "default");
        armed("zared2", "confuse");
        duniaSays("dunia2", "shock");
        duniaSays("dunia3", "default");
        duniaSays("dunia4", "troubled");
        armed("zared3", "confuse");
        duniaSays("dunia5", "troubled");

        setBeat(3, "ziv");
        setHeading(dunia, "right");
        setHeading(player(), "downleft");
        ziv("ziv1", "cocky");
        armed("zared4", "serious");
        ziv("ziv2", "cocky");
        setHeading(player(), "right");
        armed("zared5", "serious");

        setBeat(4, "her father");
        setHeading(dunia, "left");
        duniaSays("dunia6", "troubled");
        duniaSays("dunia7", "default");
        armed("zared6", "serious");
        duniaSays("dunia8", "troubled");
        armed("zared7", "light");
        duniaSays("dunia9", "shock");
        armed("zared8", "light");

        setBeat(5, "the request");
        setHeading(dunia, "right");
        duniaSays("dunia10", "shy");
        armed("zared9", "confuse");
        setHeading(dunia, "left");
        duniaSays("dunia11", "shy");
        duniaSays("dunia12", "mad");
        setHeading(dunia, "right");
        armed("zared10", "confuse");

        setBeat(6, "ziv again");
        setHeading(player(), "downleft");
        ziv("ziv3", "annoyed");
        armed("zared11", "troubled");

        setBeat(7, "the end");
        // Nothing is moved during this second fade, so everyone reappears where the talk left
        // them.
        stage.fadeOut("black", 800, true);
        wait(200);
        stage.fadeIn("black", 1000, true);
        wait(100);
        Event::onEvent();
    }
};

} // namespace

const EventModule DuniaRequest{"Dunia-Request", false, nullptr, &makeEvent<DuniaRequestEvent>};

} // namespace Script::Game::Events
