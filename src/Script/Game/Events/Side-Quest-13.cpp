// Below his old house Hamid loses his temper and storms off; the voice he
// could never hear is zelen's, sealed down there, and the hero sets her free.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/HamidHallTalk.h"
#include "Text/Dictionary.h"

namespace Script::Game::Events {

namespace {

// Stages a talk below the house in five beats, with the hero between Hamid, who comes from the
// left, and zelen, who waits unseen on the right. initializeEvent casts both and fills the two
// handles, so it must run before onEvent, which moves them and speaks through the small helpers.
// The closing is left to closeHall from the base class.
class SideQuest13Event final : public HamidHallTalk {
public:
    using HamidHallTalk::HamidHallTalk;
    CreatureHandle hamid;
    CreatureHandle zelen;

    // Static because it is registered as a plain function pointer and needs no event object. The
    // quest name is set before baseCheck so that the check runs with it in place.
    static bool check(EventClass& cls, Fields::World& world) {
        cls.onQuest = "side-quest-13";
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        sideQuestScene("side-quest-13", "DungeonHamid", "6", 5400, 2400, "upright");
        stage.cameraSetPosition(5470, 2400);
        hamid = getNPC("hamid", cast("Hamid", "freeze", 4900, 2400, {"right", "front"}));
        zelen = getNPC("zelen", cast("zelen", "freeze", 5484, 2400, {"left", "front"}));
        // A fade to 0 in no time hides zelen at once; the figure stays on stage until beat 4
        // brings it up to 1.
        fadeFigure(zelen, 0, 0);
        for (Creature* c : {hamid, zelen})
            if (c) stage.moveToTopLayer(*c);
        Event::initializeEvent();
    }

    void hamidSays(const std::string& key) { named("hamid", key); }
    void heroSays(const std::string& key, const std::string& expression) { armed(key, expression, "right"); }
    void zivSays(const std::string& key) { djinn("ziv", key, "cocky", "right"); }
    // Turns hero and soul together, right, left, right, with 700 after each turn, so it takes 2100
    // and leaves both facing right, towards zelen.
    void lookAround(Creature* avatar) {
        for (const char* side : {"right", "left", "right"}) {
            setHeading(player(), side);
            setHeading(avatar, side);
            wait(700);
        }
    }

    void onEvent() override {
        CreatureHandle avatar = stage.avatar();
        wait(1000);
        setBeat(1, "below the house");
        wait(1000);
        stage.setAvatarVisible(true);
        setPosition(avatar, 5400, 2314);
        setHeading(avatar, "right");
        startAnimation(avatar, "show-event");
        startAnimation(avatar, "idle", true, false);
        zivSays("ziv1");
        heroSays("zared3", "light");

        setBeat(2, "Hamid's temper");
        walkTo(hamid, 5220, 2400);
        setHeading(player(), "left");
        setHeading(avatar, "left");
        hamidSays("man4");
        walkTo(hamid, 5330, 2400);
        startAnimation(hamid, "pre-angry");
        // The pre-angry animation runs once, then this loop starts without holding the script, so
        // the next line is spoken over it until idle takes its place.
        startAnimation(hamid, "angry", true, false);
        hamidSays("man5");
        startAnimation(hamid, "idle", true, false);
        startAnimation(hamid, "pre-rebut2");
        startAnimation(hamid, "rebuttal", true, false);
        hamidSays("man6");
        startAnimation(hamid, "idle", true, false);
        hamidSays("man7");
        setHeading(hamid, "left");
        // Hamid has 1000 to walk and the script waits a fixed 2000 instead of for his arrival, so
        // the voice does not depend on where he is.
        walkTo(hamid, 4330, 2400, false);
        wait(2000);

        setBeat(3, "the voice");
        showDialog(nullptr, Text::D().name("???"), line("zelen1"), "left", true);
        heroSays("zared4", "confuse");
        lookAround(avatar);
        walkTo(player(), 5340, 2400, false);

        setBeat(4, "zelen");
        fadeFigure(zelen, 1, 1000);
        wait(700);
        zivSays("ziv2");
        heroSays("zared5", "shock");
        showDialog(nullptr, "/d[zelen]", line("zelen2"), "left", true);
        heroSays("zared6", "light");

        setBeat(5, "the artefact");
        releaseDjinn("zelen", "right");
        setHeading(player(), "right");
        fadeFigure(zelen, 0, 1000);
        wait(600);
        Event::onEvent();
    }

    void finishEvent() override { closeHall(); }
};

} // namespace

const EventModule SideQuest13{"Side-Quest-13", true, &SideQuest13Event::check, &makeEvent<SideQuest13Event>};

} // namespace Script::Game::Events
