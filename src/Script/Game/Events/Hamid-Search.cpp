// In the northern caves the hero finds Hamid, who wants nothing more to do
// with Jameel's plans, but lets slip where the trail goes on: the oasis inn.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Plays the hero's meeting with Hamid as a fixed script and then leaves for the world map.
// initializeEvent builds the room, places the figures and fills the two handles; onEvent moves
// those same figures through five beats, each step written in the order it is to be seen.
// finishEvent changes the map only after the script is over. The small helpers shorten the
// repeated calls for Hamid's lines and for looping animations.
class HamidSearchEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle hamid, dunia;

    void initializeEvent() override {
        setCurrentEvent("Hamid-Search");
        setBackground("DungeonHamid", Fields::SceneKind::Battle, "7");
        changeSprite(player(), "City");
        setPosition(player(), 2470, 1400);
        setHeading(player(), "right");
        CreatureHandle avatar = stage.avatar();
        setPosition(avatar, 2825, 1373);
        stage.setAvatarVisible(false);
        // The view rests on Hamid's own spot, 460 to the right of the hero, so the hero and Dunia
        // walk towards it.
        stage.cameraSetPosition(2930, 1400);
        stage.fadeOutMusic(2000);
        // A single-word heading: both start at the default facing.
        hamid = getNPC("hamid", cast("Hamid", "freeze", 2930, 1400, "left"));
        dunia = getNPC("dunia-city", cast("Dunia", "freeze", 2450, 1460, "left"));
        Event::initializeEvent();
    }

    void hamidSays(const std::string& key) { named("hamid", key); }
    void loop(Creature* c, const std::string& state) { startAnimation(c, state, true, false); }

    void onEvent() override {
        setBeat(1, "the hunter");
        loop(dunia, "walk-right");
        hamidSays("hamid1");
        startAnimation(hamid, "kick");
        loop(hamid, "idle");
        // Both cover the same 370, the hero from 2470 to 2840 and Dunia from 2450 to 2820, so she
        // stays 20 behind him and 60 lower.
        walkTo(player(), 2840, 1400, false);
        dragTo(dunia, 2820, 1460, 100);
        loop(dunia, "idle-upright");

        setBeat(2, "Jameel's friend");
        armed("zared1", "serious");
        setHeading(hamid, "left");
        hamidSays("hamid2");
        armed("zared2", "confuse");
        hamidSays("hamid3");
        hamidSays("hamid4");
        setHeading(hamid, "right");
        hamidSays("hamid5");
        armed("zared3", "serious");
        duniaSays("dunia1", "troubled");

        setBeat(3, "his refusal");
        setHeading(hamid, "left");
        // The lead-in has to come before the loop that holds the pose; the same pairing returns
        // for pre-rebut2 and pre-angry.
        startAnimation(hamid, "pre-rebut1");
        loop(hamid, "rebuttal");
        hamidSays("hamid6");
        hamidSays("hamid7");
        startAnimation(hamid, "pre-rebut2");
        loop(hamid, "rebuttal");
        hamidSays("hamid8");
        hamidSays("hamid9");
        hamidSays("hamid10");
        wait(1000);
        startAnimation(hamid, "pre-angry");
        loop(hamid, "angry");
        hamidSays("hamid11");

        setBeat(4, "he goes");
        setHeading(hamid, "right");
        loop(hamid, "walk");
        // Hamid leaves 430 to the right of his starting place, and the wait after it leaves time
        // for his walk before the hero turns to Dunia.
        dragTo(hamid, 3360, 1400, 100, false);
        wait(1500);
        setHeading(player(), "downleft");
        duniaSays("dunia2", "default");
        armed("zared5", "serious");

        setBeat(5, "to the inn");
        wait(100);
        Event::onEvent();
    }

    // Back to the world map, the walker at the caves; the arrival saves the game.
    void finishEvent() override {
        reset();
        stage.changeMap({{"target", "Dulshara"}, {"type", "Places"}, {"lastScene", "DungeonHamid"}});
        Event::finishEvent();
    }
};

} // namespace

const EventModule HamidSearch{"Hamid-Search", true, nullptr, &makeEvent<HamidSearchEvent>};

} // namespace Script::Game::Events
