// The ruby revive: 7 rubies for the hero, 3.5 for an ally, and on either
// offer the wallet must hold at least 7; half rubies stay in the wallet.
#include "../FieldFixture.h"
#include "Script/Game/Fields/DungeonManager.h"
#include "Script/Game/Fields/ItemManager.h"
#include "Script/PlatformSpecific/IAPPManager.h"
#include "Script/Game/LoadingScreen.h"
#include "platform/DataModules.h"

namespace fieldtest {
namespace {

using Script::Game::Fields::DungeonManager;

TEST_F(FieldTest, ARubyReviveCostsSevenOrHalfOfThatAndNeedsSevenInTheWallet) {
    ASSERT_TRUE(enter("Tutorial"));
    Script::scene.IAPPManager = std::make_shared<Script::PlatformSpecific::IAPPManager>();
    struct Case {
        bool ally;
        double wallet, left;
    } cases[] = {
        {false, 7, 0}, {false, 10, 3}, {false, 6.5, 6.5},
        {true, 7, 3.5}, {true, 10.5, 7}, {true, 6.5, 6.5}, {true, 4, 4},
    };
    for (auto& c : cases) {
        auto& dm = *field->DungeonManager;
        Script::scene.IAPPManager->ruby = c.wallet;
        Script::scene.usedRuby = 0; // a spending waits for the next save: each case starts with none
        dm.allyOffer = c.ally;
        dm.offerCost = DungeonManager::reviveCost(c.ally);
        dm.answerOffer("ruby");
        EXPECT_DOUBLE_EQ(field->ItemManager->getRuby(), c.left) << (c.ally ? "ally" : "hero") << " with " << c.wallet;
        EXPECT_EQ(dm.offerState == "reviving", c.left < c.wallet) << "revived only when paid";
        dm.offerState.clear();
    }
}

// What the player did about a death reaches analytics: "revive" for the hero's
// paid revive (never an ally's, never an unpaid one), "load" when a load clears up.
TEST_F(FieldTest, TheHerosReviveAndALoadAfterADeathAreReportedToAnalytics) {
    ASSERT_TRUE(enter("Tutorial"));
    Script::scene.IAPPManager = std::make_shared<Script::PlatformSpecific::IAPPManager>();
    std::vector<std::string> actions;
    const int id = Script::scene.addEventListener("trackDeathAction", [&](nlohmann::json& e) {
        actions.push_back(e.value("action", ""));
    });
    auto& dm = *field->DungeonManager;
    struct Case {
        bool ally;
        double wallet;
        std::vector<std::string> reported;
    } cases[] = {{false, 10, {"revive"}}, {true, 10, {}}, {false, 3, {}}};
    for (auto& c : cases) {
        actions.clear();
        Script::scene.IAPPManager->ruby = c.wallet;
        Script::scene.usedRuby = 0;
        dm.allyOffer = c.ally;
        dm.offerCost = DungeonManager::reviveCost(c.ally);
        dm.answerOffer("ruby");
        EXPECT_EQ(actions, c.reported) << (c.ally ? "ally" : "hero") << " with " << c.wallet;
        dm.offerState.clear();
    }
    actions.clear();
    dm.allyOffer = false;
    dm.answerOffer("load");
    EXPECT_TRUE(actions.empty()) << "reported when the load happens, not when it is offered";
    ASSERT_TRUE(dm.cleanUpAfterLoad);
    dm.cleanUpAfterLoad();
    EXPECT_EQ(actions, std::vector<std::string>{"load"});
    Script::scene.removeEventListener("trackDeathAction", id);
}

} // namespace
} // namespace fieldtest

namespace fieldtest {
namespace {

// A revive's rubies are paid on the arrival in a town or on the world map,
// with no slot save between: a quit after the walk keeps them paid.
TEST_F(FieldTest, RubiesSpentOnARevivePayOnTheArrivalInATown) {
    Script::scene.LoadingScreen = Script::Game::LoadingScreen::load();
    platform::data().put("Image.City.TestTown.TestTown", *platform::data().get("Image.Battle.Tutorial.Tutorial"));
    ASSERT_TRUE(enter("Tutorial"));
    Script::scene.IAPPManager = std::make_shared<Script::PlatformSpecific::IAPPManager>();
    Script::scene.IAPPManager->ruby = 10;
    Script::scene.usedRuby = 0;
    auto& dm = *field->DungeonManager;
    dm.offerCost = DungeonManager::reviveCost(false);
    dm.answerOffer("ruby");
    ASSERT_DOUBLE_EQ(field->ItemManager->getRuby(), 3);
    EXPECT_DOUBLE_EQ(Script::scene.IAPPManager->ruby, 10) << "not paid inside the dungeon";
    auto reply = Script::scene.dispatchEvent("changeMap", {{"target", "TestTown"}, {"type", "City"}});
    ASSERT_FALSE(reply.value("refused", true));
    frames(30);
    ASSERT_EQ(Script::scene.current, "TestTown");
    EXPECT_DOUBLE_EQ(Script::scene.IAPPManager->ruby, 3);
    EXPECT_DOUBLE_EQ(Script::scene.usedRuby, 0);
    EXPECT_DOUBLE_EQ(field->ItemManager->getRuby(), 3);
    platform::data().clearCache();
}

} // namespace
} // namespace fieldtest
