// Jameel leads the hero into the black market on an auction night: the
// auctioneer opens the bidding, the regulars show off, and Qabul slips the
// hero the gold to bid for the scripture with.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Scene.h"

namespace Script::Game::Events {

namespace {

// Brings the hero into the black market, shows him the auction floor, and sends him to Qabul for
// gold. The setup places the crowd and keeps a handle only for jameel, whom the beats lead across
// the floor ahead of the hero. The camera moves between the floor and the hero as the talk
// changes, and the walks depend on where the previous beat left each figure. finishEvent rebuilds
// the market with the hero at the end of his last walk.
class BMTutorialEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle jameel;

    void initializeEvent() override {
        setCurrentEvent("BM-Tutorial");
        setBackground("black-market", Fields::SceneKind::City, "1");
        changeSprite(player(), "City");
        setPosition(player(), 290, 96);
        setHeading(player(), "downright");
        stage.setAvatarVisible(false);
        // Looks at the floor while the hero stands at 290, 96, so the auction is seen before he
        // is.
        stage.cameraSetPosition(451, 447);
        stage.cameraChase(nullptr);
        wait(1000);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        jameel = getNPC("jameel", cast("Jameel", "return", 244, 90, "right"));
        getNPC("qabul", cast("Ankaa", "return", 94, 223, {"left", "back"}));
        stage.playMusic("emo_light", 2000);
        // The auctioneer by the lot, and among the crowd the two regulars who bid against each other.
        getNPC("woman-4", cast("auctioneer", "return", 485, 487, {"left", "back"}));
        // "Ankaa" is the alias of several figures here, Qabul among them, so the alias alone can't
        // tell them apart.
        getNPC("man-2", cast("Ankaa", "return", 578, 484, {"left", "back"}));
        const struct {
            const char* kind;
            const char* alias;
            double x, y;
        } crowd[] = {{"man-tenda-2", "Ankaa", 442, 416}, {"man-1", "rich-man", 420, 377},  {"woman-2", "Ankaa", 455, 344},
                     {"man-3", "Ankaa", 352, 338},       {"woman-1", "gaudy-lady", 269, 415}, {"woman-3", "Ankaa", 261, 491},
                     {"man-tenda-1", "Ankaa", 333, 483}, {"man-4", "Ankaa", 392, 443}};
        // One call serves the eight entries since they share "return" and give no facing; the
        // first places "man-tenda-2" at 442, 416.
        for (const auto& c : crowd) getNPC(c.kind, cast(c.alias, "return", c.x, c.y));
        // Stays out of the table because it also passes the facing pair, which the table has no
        // column for.
        getNPC("man-tenda-3", cast("man4-BM0", "return", 515, 384, {"left", "front"}));
        Event::initializeEvent();
    }

    void jameelSays(const std::string& key, const std::string& expression = "default") {
        ally("jameel", key, expression, "right");
    }
    void ziv(const std::string& key, const std::string& expression) { djinn("ziv", key, expression, "right"); }

    void onEvent() override {
        setBeat(1, "in the dark");
        stage.cameraSetPosition(451, 447);
        // The black goes up before the first line and is lifted right after it, so "zared1" is
        // spoken in the dark.
        stage.fadeOut("black", 100, true);
        armed("zared1", "confuse");
        stage.fadeIn("black", 1000, true);
        showAreaName();
        wait(2000);
        // Moves from the floor to the hero; with an empty player handle the camera simply stays on
        // the floor.
        if (player()) stage.cameraPan(player()->getX(), player()->getY(), 40, false);

        setBeat(2, "the black market");
        jameelSays("jameel1", "light");
        armed("zared2", "confuse");
        wait(1000);
        jameelSays("jameel2", "light");
        setHeading(player(), "left");
        armed("zared3", "confuse");
        jameelSays("jameel3");
        armed("zared4", "serious");
        jameelSays("jameel4", "light");

        setBeat(3, "to the floor");
        stage.cameraChase(nullptr);
        setHeading(player(), "downleft");
        setHeading(jameel, "left");
        startAnimation(jameel, "walk-front-left", true);
        // First of three legs: left and down from 244, 90 to 127, 234, then right and down to 337,
        // 397, then 30 further right. The turn to the right belongs between the first two, where
        // the direction changes.
        dragTo(jameel, 127, 234, 100);
        wait(10);
        setHeading(jameel, "right");
        dragTo(jameel, 337, 397, 100);
        wait(10);
        dragTo(jameel, 367, 397, 100);
        startAnimation(jameel, "idle-downleft", true);
        // Moves Jameel's group to the "upper" layer once he has arrived. The tests run left to
        // right, so group is read only when both the layer and the handle are there; if one is
        // missing he stays in his present layer.
        if (auto* upper = world.layer("upper"); upper && jameel && jameel->group) upper->insert(jameel->group);

        setBeat(4, "the hero follows");
        setHeading(player(), "downleft");
        // The hero takes nearly the same corner as Jameel, 127, 244 against 127, 234, and stops at
        // 313, 375, a little up and left of him.
        walkTo(player(), 127, 244);
        setHeading(player(), "downright");
        wait(10);
        walkTo(player(), 313, 375);
        setHeading(player(), "downright");
        stage.cameraPan(510, 417, 100, false);
        wait(1000);

        setBeat(5, "the auctioneer");
        named("auctioneer", "dealer1");
        named("auctioneer", "dealer2");
        CreatureHandle avatar = stage.avatar();
        // Shown beside the hero, at 266, 353, while the auctioneer is still speaking, ready for
        // the talk in beat 6.
        stage.setAvatarVisible(true);
        setPosition(avatar, 266, 353);
        startAnimation(avatar, "show-event");
        setHeading(avatar, "right");
        startAnimation(avatar, "idle", true);
        named("auctioneer", "dealer3");
        named("auctioneer", "dealer4");
        named("gaudy-lady", "woman1");
        named("rich-man", "man1");

        setBeat(6, "what to bid for");
        // Brings the view back from 510, 417 to the hero, since the next lines are his, the
        // avatar's and Jameel's.
        if (player()) stage.cameraPan(player()->getX(), player()->getY(), 100, false);
        wait(1000);
        setHeading(player(), "left");
        armed("zared5", "confuse");
        ziv("ziv1", "cocky");
        ziv("ziv2", "cocky");
        armed("zared6", "troubled");
        setHeading(jameel, "left");
        startAnimation(jameel, "idle", true);
        setHeading(player(), "downright");
        jameelSays("jameel5");
        armed("zared7", "confuse");
        jameelSays("jameel6", "light");
        jameelSays("jameel7");
        jameelSays("jameel8", "light");

        setBeat(7, "Qabul's gold");
        // The hiding animation is started while the avatar is still visible, and only then is it
        // switched off.
        startAnimation(avatar, "hide-event");
        stage.setAvatarVisible(false);
        setHeading(player(), "upleft");
        stage.cameraChase(nullptr);
        // Ends 26 to the right of Qabul, who was placed at 94, 223, and 17 below him, before Qabul
        // speaks.
        walkTo(player(), 120, 240);
        named("qabul", "man2");
        // Sent once in the scene, after Qabul's line, with a quantity of 300; the pause that
        // follows comes before the event closes.
        scene.dispatchEvent("acquireGold", {{"quantity", 300}});
        wait(1000);
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        wait(1000);
        // The same 120, 240 as the last walk, so the rebuilt market finds the hero beside Qabul;
        // change both together.
        rebuildAt("black-market", Fields::SceneKind::City, "1", 120, 240);
        Event::finishEvent();
    }
};

} // namespace

const EventModule BMTutorial{"BM-Tutorial", true, nullptr, &makeEvent<BMTutorialEvent>};

} // namespace Script::Game::Events
