// In the black market the hero overhears the regulars fight over a stolen
// giant egg; Jameel reads a djinn in it and sends him home to rest before the
// night's watch for the roof-leaping thief, and Azalea hears a heartbeat in it.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Plays a long overheard conversation in a room filled with cast figures, then puts the hero down
// on another map. initializeEvent places everyone and keeps handles only for Jameel and the
// avatar, the two that are animated or moved later. onEvent sends plain runs of dialogue through
// talk, which picks the speaker from each key, and calls the single speakers directly where a line
// needs another face. Headings and walks between the runs depend on the places given at setup.
class EggsClueEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle jameel;
    CreatureHandle avatar;

    static bool check(EventClass& cls, Fields::World& world) {
        // Replaces the whole list, so this one entry is the only dependency in place when
        // baseCheck runs on the same object.
        cls.dependencies = {"Scripture-Binder"};
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        setCurrentEvent("Eggs-Clue");
        setBackground("black-market", Fields::SceneKind::City, "1");
        changeSprite(player(), "City");
        setPosition(player(), 369, 360);
        setHeading(player(), "downright");
        avatar = stage.avatar();
        // 31 units left of the hero and 10 above him. Jameel is cast at 369, 334, straight above
        // the hero, so he turns "up" for Jameel and "left" for Ziv.
        setPosition(avatar, 338, 350);
        setHeading(avatar, "right");
        stage.cameraChase(nullptr);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        jameel = getNPC("jameel", cast("Jameel", "return", 369, 334, "right"));
        // From here on the handles are dropped, since these figures only stand in the room. Some
        // of their aliases, such as "gaudy-lady", "rich-man" and "auctioneer", are also the
        // speaker names used in beats 1 and 2.
        getNPC("qabul", cast("Ankaa", "return", 94, 223, {"left", "back"}));
        getNPC("smoker", cast("auction-guard", "return", 632, 378, {"left", "front"}));
        getNPC("woman-4", cast("auctioneer", "return", 485, 487, {"left", "back"}));
        getNPC("woman-1", cast("gaudy-lady", "return", 467, 406, {"left", "front"}));
        getNPC("man-tenda-1", cast("bm-4", "return", 548, 313, {"left", "front"}));
        getNPC("man-1", cast("rich-man", "return", 284, 487, {"left", "front"}));
        getNPC("man-3", cast("bm-2", "return", 264, 526, {"right", "back"}));
        getNPC("man-sit-1", cast("bm-1", "sit", 202, 400));
        Event::initializeEvent();
    }

    void jameelSays(const std::string& key, const std::string& expression = "default") {
        ally("jameel", key, expression, "right");
    }
    void ziv(const std::string& key, const std::string& expression) { djinn("ziv", key, expression, "right"); }
    // Line by line in the order given, the hero's with the dagger, Jameel's and Ziv's with their portraits.
    void talk(std::initializer_list<const char*> keys) {
        // rfind with position 0 matches only at the start of the key, so this is a prefix test.
        // "zared6", "ziv2", "zared7" gives hero, Ziv, hero. A key with any other prefix falls
        // through to Jameel, so "lea1" must not be passed here. Each key becomes a std::string, so
        // none may be null.
        for (const std::string k : keys) {
            if (k.rfind("zared", 0) == 0) armed(k, "serious");
            else if (k.rfind("ziv", 0) == 0) ziv(k, "cocky");
            else jameelSays(k, "serious");
        }
    }

    void onEvent() override {
        setBeat(1, "the regulars");
        stage.cameraSetPosition(451, 447);
        named("gaudy-lady", "woman1");
        named("rich-man", "man1");
        setHeading(player(), "left");
        // His position is read through the handle, so the pan is left out when there is no player.
        // Otherwise the view moves from the room's middle at 451, 447 to him.
        if (player()) stage.cameraPan(player()->getX(), player()->getY(), 100, false);
        wait(800);

        setBeat(2, "the egg");
        armed("zared1", "confuse");
        ziv("ziv1", "annoyed");
        armed("zared2", "confuse");
        wait(1000);
        named("rich-man", "man2");
        setHeading(player(), "downleft");
        named("gaudy-lady", "woman2");
        setHeading(player(), "downright");
        named("auctioneer", "dealer1");
        named("auctioneer", "dealer2");
        named("gaudy-lady", "woman3");
        named("auctioneer", "dealer3");
        named("auctioneer", "dealer4");

        setBeat(3, "Jameel's reading");
        startAnimation(jameel, "down", true);
        setHeading(player(), "up");
        talk({"zared3", "jameel1", "zared4", "jameel2", "jameel3", "zared5", "jameel4"});
        startAnimation(jameel, "idle", true);
        // Called directly because talk would give Jameel the "serious" face; "jameel18" is kept
        // out of the list below for the same reason.
        jameelSays("jameel5", "troubled");
        wait(1200);

        setBeat(4, "Ziv's nose");
        setHeading(player(), "left");
        talk({"zared6", "ziv2", "zared7"});

        setBeat(5, "the plan");
        startAnimation(jameel, "down", true);
        setHeading(player(), "up");
        talk({"zared8", "jameel6", "zared9", "ziv3", "jameel7", "zared10", "jameel8", "zared11", "jameel9", "jameel10",
              "jameel11", "jameel12", "zared12", "jameel13", "jameel14", "zared13", "zared14", "jameel15", "jameel16",
              "zared15", "jameel17", "zared16", "zared17"});
        startAnimation(jameel, "idle", true);
        jameelSays("jameel18", "light");

        setBeat(6, "djinn eggs");
        setHeading(player(), "downleft");
        // First leg of a detour. The straight way from 369, 360 to 259, 358 would pass within 10
        // units of the avatar at 338, 350, so he goes down and left first, then up and left.
        walkTo(player(), 330, 395);
        setHeading(player(), "upleft");
        setHeading(avatar, "left");
        // Ends 50 units right of the hero's final place and 12 above it, which is why he turns
        // "upright" to speak with Ziv.
        dragTo(avatar, 309, 346, 60, false);
        walkTo(player(), 259, 358);
        setHeading(player(), "upright");
        talk({"zared18", "ziv4", "zared19"});

        setBeat(7, "Azalea hears it");
        setHeading(player(), "downright");
        startAnimation(player(), "show-dagger");
        // The dagger stays out for Azalea's line and the hero's answer to it. "put-dagger" and
        // "stand" then end the pose before he turns back to Ziv.
        startAnimation(player(), "hold-dagger", true);
        djinn("azalea", "lea1");
        armed("zared20", "shock");
        startAnimation(player(), "put-dagger");
        startAnimation(player(), "stand", true);
        setHeading(player(), "upright");
        armed("zared21", "troubled");
        ziv("ziv5", "annoyed");
        wait(1000);
        Event::onEvent();
    }

    void finishEvent() override {
        // The scene played in "black-market", so this position belongs to another map and does not
        // follow from his last walk.
        rebuildAt("tariq-residential", Fields::SceneKind::City, "2", 1286, 200);
        Event::finishEvent();
    }
};

} // namespace

const EventModule EggsClue{"Eggs-Clue", true, &EggsClueEvent::check, &makeEvent<EggsClueEvent>};

} // namespace Script::Game::Events
