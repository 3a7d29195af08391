// What the hero's contacts do: hidden dialogs hide town doors until the hero
// has left all of them, also across a reset; action sensors and items under
// the hero; trigger areas.
#include "Script/Game/Creatures/Players/PlayerFixture.h"

#include "platform/Physics.h"
#include "Script/Game/Fields/ActionSensor.h"

using namespace playertest;

namespace {

// Display object and action sensor in one, so the body that make() gives it can carry it into a
// contact. The public fields set what the sensor answers, and `used` counts the calls of action(),
// which is how a test tells whether a tap reached it.
struct Sensor : platform::Rect, Script::Game::Fields::ActionSensor {
    std::string state = "talk";
    bool hidden = false, active = true;
    int used = 0;
    std::string sensorState() const override { return state; }
    std::string sensorId() const override { return "sensor"; }
    bool isHiddenDialog() const override { return hidden; }
    bool isActive() override { return active; }
    Script::Game::Fields::IndicatorPosition getPosition() const override { return {nullptr, 1, 2}; }
    void action(Script::Game::Creature&) override { ++used; }
};

// leaveOnGround() overwrites `amount`, so after a pick-up `amount` shows how much stayed on the
// ground. An untouched item holds 25.
struct Item : platform::Rect, Script::Game::Fields::PickupItem {
    std::string name = "remedy";
    std::string itemName() const override { return name; }
    double amount = 25;
    double quantity() const override { return amount; }
    void leaveOnGround(double rest) override { amount = rest; }
    bool isUsed() const override { return true; }
};

struct Trigger : platform::Rect, Script::Game::Fields::TriggerSensor {
    std::string value;
    std::string triggerValue() const override { return value; }
};

class Contacts : public PlayerFixture {
protected:
    // One entry for each object from make(). touch() finds the other side of a contact here, so an
    // object made in another way would arrive as a null body.
    std::vector<platform::BodyPtr> bodies;
    // The bodies leave the physics world before the base class destroys the hero.
    void TearDown() override {
        for (auto& b : bodies) b->remove();
        PlayerFixture::TearDown();
    }
    template <class T>
    std::shared_ptr<T> make() {
        auto t = std::make_shared<T>();
        bodies.push_back(platform::physics().addBody(t, platform::BodyKind::Static,
                                                     {platform::FixtureDef::box(10, 10)}, "test"));
        return t;
    }
    platform::BodyPtr bodyOf(const platform::DisplayObject* d) {
        for (auto& b : bodies)
            if (b->display() == d) return b;
        return nullptr;
    }
    // Hands the contact straight to the hero without a physics step. The test alone decides which
    // phases come and in which order, and a "began" stays open until the test sends its "ended".
    void touch(const platform::DisplayObject* other, const char* phase) {
        platform::ContactEvent e;
        e.phase = phase;
        e.other = bodyOf(other).get();
        e.otherElement = 1;
        player->collision(e);
    }
    Script::Game::Creatures::Players::CollisionHandler& handler() { return *player->CollisionHandler; }
};

TEST_F(Contacts, HiddenDialogsHideDoorsUntilTheHeroHasLeftThemAll) {
    world.kind = SceneKind::City;
    auto a = make<Sensor>(), b = make<Sensor>();
    // With two spots open at once, a flag cleared by whichever "ended" comes first would show the
    // doors while he still stands in the second. The count has to go back to 0 first.
    a->hidden = b->hidden = true;
    touch(a.get(), "began");
    touch(b.get(), "began");
    EXPECT_TRUE(handler().hidePortal);
    touch(a.get(), "ended");
    EXPECT_TRUE(handler().hidePortal) << "still inside the second";
    touch(b.get(), "ended");
    EXPECT_FALSE(handler().hidePortal);
    EXPECT_EQ(handler().counter, 0);
}

TEST_F(Contacts, AResetInsideAHiddenDialogLeavesTheCountAtZero) {
    world.kind = SceneKind::City;
    auto dialog = make<Sensor>();
    dialog->hidden = true;
    touch(dialog.get(), "began");
    // The reset comes while the contact is still open, so the "ended" below has nothing left to
    // count down. Were the count to fall to -1 there, the next "began" would only bring it back to
    // 0 and the doors would stay visible.
    handler().reset(*player); // a scripted move while inside
    touch(dialog.get(), "ended");
    EXPECT_EQ(handler().counter, 0) << "never above 0";
    touch(dialog.get(), "began");
    EXPECT_TRUE(handler().hidePortal) << "the next hidden dialog still hides the doors";
}

// A hero put onto a door (an arrival) is not sent back by it: on any map the door waits until he
// has walked onto it.
TEST_F(Contacts, ADoorHeIsPutOntoWaitsUntilHeWalksOntoIt) {
    for (const SceneKind kind : {SceneKind::City, SceneKind::Battle}) {
        SCOPED_TRACE(kind == SceneKind::City ? "town" : "battle");
        world.kind = kind;
        // The second pass uses the same hero, who walked in the first one. The teleport makes him
        // newly arrived again.
        player->teleport("", "", 10, 10);
        auto door = make<Sensor>();
        // A door answers with a different state on each kind of map, and both must wait for his
        // first steps.
        door->state = kind == SceneKind::City ? "door" : "foot";
        touch(door.get(), "began");
        EXPECT_TRUE(handler().actionIndicatorStack.empty()) << "put onto a door, the hero has not walked yet";
        // Walking alone does not hand over a door whose contact is already open. It takes a new
        // "began" after the step, which the "ended" and "began" below supply.
        Script::scene.dispatchEvent("movePlayer", {{"deltaX", 1}, {"deltaY", 0}, {"run", false}, {"heading", "left"}});
        EXPECT_TRUE(handler().actionIndicatorStack.empty()) << "walking on inside it does not take it";
        touch(door.get(), "ended");
        touch(door.get(), "began");
        EXPECT_EQ(handler().actionIndicatorStack.size(), 1u) << "stepped off and on again";
        // Closes the contact, so the next pass starts with an empty stack.
        touch(door.get(), "ended");
    }
}

// A town's hint spot over a door holds the door while he stands in the spot; stepping off the
// spot, still on the door, gives him the door.
TEST_F(Contacts, ATownDoorUnderAHintSpotIsHisOnceHeStepsOffTheSpot) {
    world.kind = SceneKind::City;
    player->show(10, 10);
    // He has to walk once before he touches the door. Otherwise it would be held back as a door he
    // was put onto, and the checks below would say nothing about the hint spot.
    Script::scene.dispatchEvent("movePlayer", {{"deltaX", 1}, {"deltaY", 0}, {"run", false}, {"heading", "left"}});
    auto door = make<Sensor>();
    door->state = "door";
    auto dialog = make<Sensor>();
    dialog->hidden = true;
    touch(dialog.get(), "began");
    touch(door.get(), "began");
    EXPECT_TRUE(handler().actionIndicatorStack.contains(dialog.get()));
    EXPECT_FALSE(handler().actionIndicatorStack.contains(door.get()));
    // The door sends no new contact here. It was kept waiting since its "began", and the end of
    // the spot hands it over.
    touch(dialog.get(), "ended");
    EXPECT_TRUE(handler().actionIndicatorStack.contains(door.get()));
    // Off the door first: nothing is left waiting.
    touch(dialog.get(), "began");
    // The door ends while the spot is still open. If it stayed in waiting, the "ended" of the spot
    // would give him a door he no longer touches.
    touch(door.get(), "ended");
    touch(dialog.get(), "ended");
    EXPECT_FALSE(handler().actionIndicatorStack.contains(door.get()));
}

TEST_F(Contacts, ATapUsesTheSensorButNeverADoor) {
    // The weapon must be drawn, since the second half expects the tap to start an attack.
    standOnBattleMap();
    auto npc = make<Sensor>();
    touch(npc.get(), "began");
    EXPECT_EQ(player->actionIndicator.get(), npc.get());
    tap();
    EXPECT_EQ(npc->used, 1);
    // The tap is spent on the sensor: no attack starts beside the talk.
    EXPECT_EQ(player->AttackHandler->current, 0);
    // Ends the talk contact first, so that the second tap finds the door as the one sensor under
    // him.
    touch(npc.get(), "ended");
    auto door = make<Sensor>();
    door->state = "foot";
    touch(door.get(), "began");
    tap();
    EXPECT_EQ(door->used, 0);
    EXPECT_EQ(player->AttackHandler->current, 1) << "on a battle map the tap attacks";
}

// A map rebuilt under the hero frees the sensors and items it stands on
// without a contact end; the hero must let go of them, not act on freed memory.
TEST_F(Contacts, ASensorOrItemFreedUnderTheHeroIsLetGo) {
    standOnBattleMap();
    auto npc = make<Sensor>();
    auto remedy = make<Item>();
    touch(npc.get(), "began");
    touch(remedy.get(), "began");
    // Both must be held before they are freed, or the checks for empty further down would pass
    // without testing a thing.
    ASSERT_EQ(player->actionIndicator.get(), npc.get());
    ASSERT_EQ(player->takeItem.first(), remedy.get());

    // The bodies go first, with no "ended" passed to the hero. Clearing the list and resetting
    // both pointers then gives up the test's own hold on the objects.
    for (auto& b : bodies) b->remove();
    bodies.clear();
    npc.reset();
    remedy.reset();

    EXPECT_FALSE(player->actionIndicator) << "the talk sensor is gone";
    EXPECT_TRUE(handler().actionIndicatorStack.empty());
    EXPECT_TRUE(player->takeItem.empty());
    // The next pick-up and the tap are the two paths that would reach for the freed item and
    // sensor.
    player->checkNextItem();
    tap();
    EXPECT_EQ(player->AttackHandler->current, 1) << "with nothing to talk to, the tap attacks";
}

TEST_F(Contacts, GoldIsTakenOnContactAndItemsWaitForThePickUp) {
    std::vector<json> gold, quick;
    // The listeners write into local vectors by reference, so they have to be removed before the
    // test returns. The one for "acquireItem" plays the bag and answers that it took the item.
    int a = Script::scene.addEventListener("acquireGold", [&](json& e) { gold.push_back(e); });
    int b = Script::scene.addEventListener("displayQuickMessage", [&](json& e) { quick.push_back(e); });
    int c = Script::scene.addEventListener("acquireItem", [&](json& e) { e["result"] = true; });
    auto coins = make<Item>();
    coins->name = "gold";
    auto remedy = make<Item>();
    // The remedy is touched first. A queue of one after both contacts then shows that the coins
    // never entered it.
    touch(remedy.get(), "began");
    touch(coins.get(), "began");
    ASSERT_EQ(gold.size(), 1u);
    EXPECT_EQ(gold[0]["quantity"], 25);
    EXPECT_EQ(player->takeItem.size(), 1u) << "the remedy waits";
    player->getItem();
    EXPECT_TRUE(player->takeItem.empty());
    ASSERT_EQ(quick.size(), 1u) << "one text at a time";
    // The text of the remedy is held back until the delay has passed. The extra 20 ms cover more
    // than one frame of 16.7 ms.
    runMs(Player::ITEM_TEXT_DELAY + 20);
    ASSERT_EQ(quick.size(), 2u);
    EXPECT_EQ(quick[1]["text"], "remedy");
    EXPECT_EQ(quick[1]["mode"], "item");
    Script::scene.removeEventListener("acquireGold", a);
    Script::scene.removeEventListener("displayQuickMessage", b);
    Script::scene.removeEventListener("acquireItem", c);
}

TEST_F(Contacts, APickUpTheBagTakesOnlyPartOfLeavesTheRestLying) {
    // `stored` is what the bag says it took of the 25, and `left` is what must remain: 25 - 10 =
    // 15. `released` tells whether the hero lets go of the item, which he does only when nothing
    // is left.
    struct Case {
        const char* what;
        double stored;
        double left;
        bool released;
        size_t fullMessages;
    } cases[] = {
        {"all of it", 25, 25, true, 0},
        {"part of it", 10, 15, false, 1},
        {"none of it", 0, 25, false, 1},
    };
    for (auto& c : cases) {
        std::vector<json> asked, full;
        int a = Script::scene.addEventListener("acquireItem", [&](json& e) {
            asked.push_back(e);
            // The answer goes back in the event itself. With 10 of 25 taken, `stored` is 10 and
            // `result` is false, so the hero has to read both to leave 15 behind.
            e["stored"] = c.stored;
            e["result"] = c.stored >= e.value("count", 1.0);
        });
        int b = Script::scene.addEventListener("displayQuickMessage", [&](json& e) {
            // Other quick messages are let through uncounted; just this one text is the notice
            // under test.
            if (e.value("text", "") == Text::D().longText("Equip1")) full.push_back(e);
        });
        auto pots = make<Item>();
        pots->name = "red-pot1";
        touch(pots.get(), "began");
        player->getItem();
        ASSERT_EQ(asked.size(), 1u) << c.what;
        EXPECT_EQ(asked[0]["count"], 25) << c.what << ": the whole drop is asked for";
        EXPECT_EQ(pots->amount, c.left) << c.what;
        EXPECT_EQ(player->takeItem.empty(), c.released) << c.what;
        EXPECT_EQ(full.size(), c.fullMessages) << c.what;
        // Both listeners refer to vectors that end with this pass, so they must go before the next
        // one begins.
        Script::scene.removeEventListener("acquireItem", a);
        Script::scene.removeEventListener("displayQuickMessage", b);
        // After a partial pick-up the pots are still queued and would spoil the next case's check
        // of the queue.
        touch(pots.get(), "ended");
        player->takeItem.clear();
    }
}

TEST_F(Contacts, AQuestAreaThatActivatesAQuestCountsNoGotoStep) {
    auto area = make<Trigger>();
    area->name = "questTrigger";
    area->value = "oasis";
    // Answers as if the area had just activated a quest. Such a contact must not also count as
    // reaching a place.
    int a = Script::scene.addEventListener("activeQuestTrigger", [](json& e) { e["result"] = true; });
    touch(area.get(), "began");
    EXPECT_TRUE(sent["taskQuestTrigger"].empty());
    // With nobody answering, the same area touched again is reported as a "goto" step with its
    // value as the area.
    Script::scene.removeEventListener("activeQuestTrigger", a);
    touch(area.get(), "began");
    ASSERT_EQ(sent["taskQuestTrigger"].size(), 1u);
    EXPECT_EQ(sent["taskQuestTrigger"][0]["category"], "goto");
    EXPECT_EQ(sent["taskQuestTrigger"][0]["area"], "oasis");
}

} // namespace
