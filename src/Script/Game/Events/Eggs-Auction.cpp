// Still that night, by the black market's building: a man paid to stand
// watch lets slip that the egg is to be sold there, and Ziv and the hero
// settle on coming back at first light.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Scene.h"

namespace Script::Game::Events {

namespace {

// Plays a night scene in the market section and then returns the hero to a different map, so the
// finishing coordinates have nothing to do with those used in the talk. The first three beats
// belong to the paid man, whose handle is kept for his animations; the fourth moves the hero aside
// and brings in the avatar for Ziv's part. The small speaking helpers all fix the side to "right",
// so a line added through them keeps the layout.
class EggsAuctionEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle man;

    void initializeEvent() override {
        setCurrentEvent("Eggs-Auction");
        setBackground("tariq-market", Fields::SceneKind::City, "1");
        changeSprite(player(), "City");
        setPosition(player(), 1472, 640);
        setHeading(player(), "downleft");
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(1472, 740);
        stage.changePeriod("night", true);
        man = getNPC("smoker", cast("Man", "return", 1410, 683, {"right", "front"}));
        Event::initializeEvent();
    }

    // Every line of this scene stands on the right.
    void says(const std::string& key, const std::string& expression) { armed(key, expression, "right"); }
    // The speaker is "paid-man" although the figure is cast as "Man" and the keys begin with
    // "dealer". The nullptr fills the third place so that the side can be given as the fourth.
    void dealer(const std::string& key) { named("paid-man", key, nullptr, "right"); }
    void ziv(const std::string& key, const std::string& expression) { djinn("ziv", key, expression, "right"); }

    void onEvent() override {
        setBeat(1, "the paid man");
        scene.dispatchEvent("fadeOutBuilding", {{"target", "tariq2-bm"}});
        says("zared1", "serious");
        dealer("dealer1");
        says("zared2", "confuse");

        setBeat(2, "a price");
        startAnimation(man, "idle", true);
        startAnimation(man, "idle-alternate", false, false);
        // Leaves the animation time on screen before the next line; the huff in beat 3 gets 3400
        // for the same reason. Changing either animation means checking its pause.
        wait(2600);
        dealer("dealer2");
        says("zared3", "serious");
        dealer("dealer3");
        says("zared4", "light");

        setBeat(3, "the huff");
        startAnimation(man, "idle", true);
        startAnimation(man, "huff", false, false);
        wait(3400);
        dealer("dealer4");

        setBeat(4, "at first light");
        setHeading(player(), "upleft");
        walkTo(player(), 1440, 591);
        CreatureHandle avatar = stage.avatar();
        stage.setAvatarVisible(true);
        // The hero has just walked to 1440, 591, so the avatar stands 39 units to his right and 30
        // above. That is why it looks "left" and he turns "upright".
        setPosition(avatar, 1479, 561);
        setHeading(avatar, "left");
        startAnimation(avatar, "show-event");
        startAnimation(avatar, "idle", true);
        setHeading(player(), "upright");
        says("zared5", "serious");
        ziv("ziv1", "cocky");
        says("zared6", "confuse");
        ziv("ziv2", "serious");
        says("zared7", "serious");
        says("zared8", "light");
        ziv("ziv3", "cocky");
        says("zared9", "confuse");
        ziv("ziv4", "annoyed");
        ziv("ziv5", "cocky");
        says("zared10", "light");
        wait(800);
        Event::onEvent();
    }

    void finishEvent() override {
        stage.changePeriod("night", true);
        // Loads "tariq" instead of the "tariq-market" map of the scene, with night set just before
        // it.
        rebuildAt("tariq", Fields::SceneKind::City, "1", 858, 350);
        Event::finishEvent();
    }
};

} // namespace

const EventModule EggsAuction{"Eggs-Auction", true, nullptr, &makeEvent<EggsAuctionEvent>};

} // namespace Script::Game::Events
