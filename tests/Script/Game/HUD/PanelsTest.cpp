// The player panel's bars, the status icon rows, the ally panels and the
// alert displays: trailing bars, the dying pulse, quick messages, the portal bar.
#include "HUDFixture.h"

#include "Script/Game/HUD/AlertMessage.h"
#include "Script/Game/HUD/AllyHUD.h"
#include "Script/Game/HUD/PlayerHUD.h"
#include "Script/Game/HUD/StatusIcons.h"
#include "Script/Game/HUD/WorldSide.h"
#include "Script/Game/HUD/PopUp.h"
#include "Script/PlatformSpecific/AdsManager.h"
#include "Script/PlatformSpecific/IAPPManager.h"
#include "Script/PlatformSpecific/IndependentSave.h"
#include "Text/Dictionary.h"
#include "Script/PlatformSpecific/RubyDispenser.h"
#include "Text/Dictionary.h"
#include "platform/Files.h"
#include <filesystem>
#include <unistd.h>

namespace {

using hudtest::HUDTest;
using json = nlohmann::json;
using Script::scene;
namespace HP = Script::Game::HUDParts;

// Drives a built HUD through scene events and direct calls, lets time pass with wait, and reads
// the outcome from the panels' fields or their probe(). The player panel takes its numbers from
// the linked hero, so PanelsTest links a BarsHero whose figures a test can change at will; bars()
// hands out a copy of them. setHp writes the figure first and sends the update event second, so
// that the panel finds the new value when it redraws. DispenserTest adds what a ruby claim
// touches: a folder for saves, the purse and a listener that pays into it.
struct BarsHero : hudtest::RecordingHero {
    HP::HeroBars figures{100, 100, 50, 50, 3, 0, 10, 100, 5};
    std::optional<HP::HeroBars> bars() const override { return figures; }
};

class PanelsTest : public HUDTest {
public:
    // The link comes after the base SetUp, because hud has to exist by then. The test keeps its
    // own share of barsHero, so a later change to figures is what the HUD reads next.
    void SetUp() override {
        HUDTest::SetUp();
        barsHero = std::make_shared<BarsHero>();
        hud->setHeroLink(barsHero);
    }
    HP::PlayerHUD& panel() const { return *hud->PlayerHUD; }
    HP::AlertMessage& alerts() const { return *hud->AlertMessage; }
    void setHp(double hp) {
        barsHero->figures.hp = hp;
        scene.dispatchEvent("updatePlayerHUD", {{"object", 1}});
    }
    std::shared_ptr<BarsHero> barsHero;
};

// The frame's step is the world's direct call; an emptied trail still comes as an event.
TEST_F(PanelsTest, TheTrailingBarFallsAHundredthOfTheMissingHpAFrame) {
    HP::WorldSide side(*hud);
    setHp(100);
    side.trailPlayerBars();
    EXPECT_DOUBLE_EQ(panel().backgroundHp, 100) << "it jumps up to the value";
    setHp(60);
    // The step depends on the hp missing from the full 100, not on the gap still to close: at 60
    // hp it is 40 / 100 = 0.4 for each call, so three calls give 99.6, 99.2 and 98.8.
    for (int i = 1; i <= 3; ++i) {
        side.trailPlayerBars();
        EXPECT_DOUBLE_EQ(panel().backgroundHp, 100 - i * 0.4) << i;
    }
    // The trail stands at 98.8 here, far from 60, so the jump can come only from the event's flag
    // and not from one more step.
    scene.dispatchEvent("updatePlayerHUDBackground", {{"object", 1}, {"emptyBackgroundHp", true}});
    EXPECT_DOUBLE_EQ(panel().backgroundHp, 60) << "an emptied trail snaps to the value";
    EXPECT_EQ(panel().probe()["hp"]["text"], "HP 60");
}

TEST_F(PanelsTest, TheDyingPulseStartsBelowAQuarterAndStopsWhenHealed) {
    setHp(25);
    EXPECT_FALSE(panel().hpBar.dying) << "a quarter is not below a quarter";
    setHp(24);
    EXPECT_TRUE(panel().hpBar.dying);
    EXPECT_DOUBLE_EQ(panel().hpBar.alert->alpha, 1);
    // The alert starts opaque, is below 0.6 after 250 ms and above 0.8 again at 550 ms, so one
    // fade out and back takes roughly half a second. The waits are aimed near the low and the high
    // point; with another pulse length they have to move too.
    wait(250);
    EXPECT_LT(panel().hpBar.alert->alpha, 0.6);
    wait(300);
    EXPECT_GT(panel().hpBar.alert->alpha, 0.8) << "the pulse repeats";
    barsHero->figures.hp = 80; // healed without a text change the panel saw
    // No updatePlayerHUD follows the change of hp, so the new value has to be picked up while time
    // runs. 600 ms is longer than one beat, which leaves room for the pulse to end and the alert
    // to go dark.
    wait(600);
    EXPECT_FALSE(panel().hpBar.dying);
    EXPECT_DOUBLE_EQ(panel().hpBar.alert->alpha, 0);
}

TEST_F(PanelsTest, StatusIconsKeepTheirOrderAndCloseTheGap) {
    auto& row = *panel().statusIconGroup;
    for (auto* s : {"poisoned", "burned", "stunned"}) row.showStatusIcon(s);
    // Showing a status twice must not add a second icon, and hiding one that was never shown must
    // not lower the counter: three shown less one hidden leaves 2.
    row.showStatusIcon("burned");
    row.hideStatusIcon("poisoned");
    row.hideStatusIcon("freezed");
    auto p = row.probe();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0]["name"], "burned");
    EXPECT_EQ(p[1]["name"], "stunned");
    EXPECT_EQ(row.counter, 2);
    // The stunned icon was third and is now second, so its x is 70 + 20 = 90: hiding an icon also
    // moves those behind it.
    EXPECT_DOUBLE_EQ(row.data["stunned"].group->x, 70 + 20);
}

TEST_F(PanelsTest, AStatusBlinksThroughItsLastTenth) {
    auto& row = *panel().statusIconGroup;
    row.showStatusIcon("poisoned");
    row.blinkStatusIcon("poisoned", 10000);
    auto& g = *row.data["poisoned"].group;
    // The last tenth of 10000 ms begins at 9000, so at 8500 the icon is still steady. The loop
    // then goes on to 9500, well inside the flashing part.
    wait(8500);
    EXPECT_DOUBLE_EQ(g.alpha, 1);
    // A single reading could fall on a bright moment of the flash, so the lowest of twenty
    // readings is kept.
    double lowest = 1;
    for (int i = 0; i < 20; ++i) {
        wait(50);
        lowest = std::min(lowest, g.alpha);
    }
    EXPECT_LT(lowest, 0.9) << "flashing in the last tenth";
    // A new duration takes over from the one under way. No wait follows, so the alpha has to drop
    // within the call itself.
    row.blinkStatusIcon("poisoned", 150);
    EXPECT_DOUBLE_EQ(g.alpha, 0) << "200 ms or less hides it at once";
}

TEST_F(PanelsTest, AllyPanelsStackInTheirOrderAndRestack) {
    auto& allies = *hud->AllyHUD;
    for (int id : {11, 12, 13}) scene.dispatchEvent("addAllyHUD", {{"object", id}});
    // Both heights are read before the removal, because each remaining panel must move into the
    // place of the one before it: 12 to where 11 was, 13 to where 12 was.
    double y0 = allies.panel(11)->group->y, y1 = allies.panel(12)->group->y;
    scene.dispatchEvent("removeAllyHUD", {{"object", 11}});
    EXPECT_DOUBLE_EQ(allies.panel(12)->group->y, y0);
    EXPECT_DOUBLE_EQ(allies.panel(13)->group->y, y1);
    // A removal that carries no object matches no panel, so the counter stays at 3 - 1 = 2.
    scene.dispatchEvent("removeAllyHUD", json::object());
    EXPECT_EQ(allies.counter, 2);
    // The bar and its background are updated by separate events, so both are sent. At 0 hp the
    // fill is hidden altogether.
    scene.dispatchEvent("updateAllyHUD", {{"object", 12}, {"hp", 0}, {"fullhp", 80}});
    scene.dispatchEvent("updateAllyHUDBackground", {{"object", 12}, {"hp", 0}, {"fullhp", 80}});
    EXPECT_FALSE(allies.panel(12)->hpBar.fill->isVisible);
    EXPECT_DOUBLE_EQ(allies.panel(12)->backgroundHp, 0);
    scene.dispatchEvent("updateAllyHUD", {{"object", 99}, {"hp", 5}, {"fullhp", 80}}); // no panel: nothing
}

TEST_F(PanelsTest, QuickMessagesRiseSixtyUnitsInASecondAndGoInTheirOrder) {
    for (int i = 0; i < 3; ++i) {
        scene.dispatchEvent("displayQuickMessage", {{"text", "m" + std::to_string(i)}, {"x", 200}, {"y", 200}});
        // The wait also follows the last message, so after the loop the three are 600, 400 and 200
        // ms old.
        wait(200);
    }
    auto q = alerts().probe()["quick"];
    ASSERT_EQ(q.size(), 3u);
    // The rise is even: 60 * 600 / 1000 = 36. The tolerance of 1.5 units equals 25 ms of rise,
    // which leaves room for time that passes in whole frames.
    EXPECT_NEAR(q[0]["rise"].get<double>(), 36, 1.5) << "600 ms of 1000";
    wait(400);
    q = alerts().probe()["quick"];
    EXPECT_NEAR(q[0]["rise"].get<double>(), 60, 0.01);
    // The messages are now 1300, 1100 and 900 ms old, so just the first is past its 1200 ms. Its
    // rise ended at 1000 ms, which leaves 200 ms at full height.
    wait(300);
    q = alerts().probe()["quick"];
    ASSERT_EQ(q.size(), 2u) << "the oldest is gone after 1200 ms";
    EXPECT_EQ(q[0]["text"], "m1");
}

TEST_F(PanelsTest, ThePortalBarFillsIn3500MsOr800MsWhenHeld) {
    struct Case {
        double pressAt; // ms after the start, or -1 for never
        double expectFull;
    };
    // A press speeds up the part still to fill and keeps what is there. Pressed at 1750 ms, the
    // bar is 1750 / 3500 = half full; the other half takes 800 / 2 = 400 ms, so it is full at
    // 2150.
    for (auto c : {Case{-1, 3500}, Case{0, 800}, Case{1750, 2150}}) {
        // The bar and message of the round before are cleared first, so that each case starts from
        // an empty bar.
        scene.dispatchEvent("leavePortalBar");
        scene.dispatchEvent("clearLowerAlertMessage");
        scene.dispatchEvent("displayAlertMessage", {{"text", ""}, {"mode", "portal"}, {"portalAction", "nowhere"}});
        EXPECT_TRUE(alerts().teleporting);
        double t = 0;
        if (c.pressAt >= 0) {
            wait(c.pressAt);
            t = c.pressAt;
            scene.dispatchEvent("pushPortalButton");
        }
        // The end is bracketed by 40 ms on each side: for the untouched bar the two checks fall at
        // 3460 and 3540 ms.
        wait(c.expectFull - t - 40);
        EXPECT_TRUE(alerts().teleporting) << c.pressAt;
        wait(80);
        EXPECT_FALSE(alerts().teleporting) << c.pressAt;
        EXPECT_NEAR(alerts().portalRect->width(), HP::AlertMessage::PORTAL_WIDTH, 0.01);
    }
}

TEST_F(PanelsTest, ALaterNoticeReplacesTheOneShownAndItsHide) {
    scene.dispatchEvent("displayAlertMessage", {{"text", "Saved"}, {"mode", "notification"}, {"hideDelay", 4000}});
    wait(1000);
    scene.dispatchEvent("displayAlertMessage", {{"text", "Level up"}, {"mode", "notification"}, {"hideDelay", 3000}});
    // The second notice counts its 3000 ms from its own start: it is still opaque after 2900 and
    // gone after 3100.
    wait(2900);
    EXPECT_EQ(alerts().alert->text, "Level up");
    EXPECT_DOUBLE_EQ(alerts().alert->alpha, 1) << "the save notice's hide no longer fires";
    wait(200);
    EXPECT_DOUBLE_EQ(alerts().alert->alpha, 0);
    // A quest banner with a subMode it does not know shows an empty text, not the "Q" it was
    // given.
    scene.dispatchEvent("displayAlertMessage", {{"text", "Q"}, {"mode", "quest"}, {"subMode", "odd"}});
    EXPECT_EQ(alerts().alert->text, "");
}

// The line under a finished quest's banner is the quest's own: where a side quest's reward
// waits, or nothing; a pick-up notice shown before goes, and the line goes with the banner.
TEST_F(PanelsTest, AFinishedQuestsBannerSaysWhereItsRewardWaitsAndDropsTheNoticeBefore) {
    struct Case {
        const char* name;
        bool rewardWaits;
        std::string lower;
    };
    for (const auto& c : {Case{"a side quest", true, Text::D().longText("AlertMessage7")}, Case{"a main quest", false, ""}}) {
        SCOPED_TRACE(c.name);
        scene.dispatchEvent("displayAlertMessage", {{"text", "red-pot1"}, {"mode", "item"}});
        // Without this check the main quest's case, which expects an empty line, would also pass
        // if no notice had been there to drop.
        ASSERT_GT(alerts().lowerAlertCustomText->alpha, 0) << "the pick-up notice shows";
        scene.dispatchEvent("displayAlertMessage",
                            {{"text", "Q"}, {"mode", "quest"}, {"subMode", "cleared"}, {"hideDelay", 3000}, {"rewardWaits", c.rewardWaits}});
        EXPECT_EQ(alerts().lowerAlertCustomText->text, c.lower);
        EXPECT_EQ(alerts().lowerAlertCustomText->alpha > 0, !c.lower.empty());
        wait(3100);
        EXPECT_DOUBLE_EQ(alerts().alert->alpha, 0);
        EXPECT_DOUBLE_EQ(alerts().lowerAlertCustomText->alpha, 0) << "the line outlives its banner";
    }
}

// The free-ruby dispenser's button: its look from the dispenser, and a tap
// that pays, or tells how long to wait and pays nothing.
class DispenserTest : public PanelsTest {
public:
    // The folder carries the process id, so test processes running side by side do not share
    // saves. It is set as the Documents folder before the managers' init(), so that these already
    // work with it.
    void SetUp() override {
        PanelsTest::SetUp();
        docs = std::filesystem::temp_directory_path() / ("mirage-dispenser-" + std::to_string(::getpid()));
        std::filesystem::create_directories(docs);
        platform::files().setFolder(platform::Folder::Documents, docs);
        scene.IAPPManager = std::make_shared<Script::PlatformSpecific::IAPPManager>();
        scene.IAPPManager->init();
        Script::PlatformSpecific::IndependentSave::get()->init();
        hud->PlayerHUD->resume();
        // This listener plays the payer: it adds the quantity to the purse and reports success
        // through result in the event itself. The returned id is kept because TearDown needs it to
        // remove the listener.
        rubyScene = scene.addEventListener("acquireRuby", [](json& e) {
            scene.IAPPManager->ruby += e.value("quantity", 0);
            e["result"] = true;
        });
    }
    void TearDown() override {
        scene.removeEventListener("acquireRuby", rubyScene);
        PanelsTest::TearDown();
        std::filesystem::remove_all(docs);
    }
    Script::PlatformSpecific::RubyDispenser& dispenser() const { return *scene.IndependentSave->rubyDispenser; }
    void tapDispenser() {
        auto p = centreOf(*panel().rubyDispenserTouch);
        tap(p.x, p.y);
    }
    std::filesystem::path docs;
    int rubyScene = 0;
};

TEST_F(DispenserTest, TheAmountFollowsTheDrawTable) {
    struct Case {
        int from, to, rubies;
    };
    // The ranges are 50, 25, 15, 7 and 3 wide and cover 1 to 100 without a gap. Testing both ends
    // of each catches a limit that is off by one.
    for (const Case& c : {Case{1, 50, 1}, Case{51, 75, 2}, Case{76, 90, 3}, Case{91, 97, 4}, Case{98, 100, 5}})
        for (int r : {c.from, c.to}) EXPECT_EQ(HP::PlayerHUD::rubyAmount(r), c.rubies) << r;
}

TEST_F(DispenserTest, ANotReadyTapTellsTheWaitAndPaysNothingAReadyOnePaysAtOnce) {
    auto& d = dispenser();
    d.lastUpdateDays = d.today();
    const long before = scene.IAPPManager->ruby;
    d.rubyLeft = 4;
    // The wait of 450 s is half the refill, so the shade is half of its full height of 20, and the
    // notice writes it as 00:07:30.
    d.timeLeft = 450;
    panel().enterFrame();
    EXPECT_DOUBLE_EQ(panel().rubyDispenserCoolDown->height(), 10) << "half the refill to wait";
    EXPECT_TRUE(panel().rubyAddIcon->isVisible);
    tapDispenser();
    auto& pop = *hud->PopUp;
    ASSERT_EQ(pop.popUpKind(), "info");
    EXPECT_NE(pop.probe()["text"].get<std::string>().find("00:07:30"), std::string::npos) << pop.probe().dump();
    EXPECT_EQ(count("pause"), 1);
    EXPECT_EQ(scene.IAPPManager->ruby, before);
    auto ok = centreOf(*pop.buttons.at("ok"));
    tap(ok.x, ok.y);
    EXPECT_FALSE(pop.isOpen());
    EXPECT_EQ(count("resume"), 1);
    EXPECT_FALSE(std::filesystem::exists(docs / "appSave")) << "no save for a notice";

    // Only the timer changes, which shows that the claims left were not what held back the first
    // tap.
    d.timeLeft = 0;
    tapDispenser();
    EXPECT_EQ(d.rubyLeft, 3);
    EXPECT_DOUBLE_EQ(d.timeLeft, Script::PlatformSpecific::RubyDispenser::kRefillSeconds);
    const long paid = scene.IAPPManager->ruby - before;
    // The amount is drawn, so the test can only hold it to 1 to 5. The text is then built from
    // what was really paid and from the purse after the payment.
    EXPECT_GE(paid, 1);
    EXPECT_LE(paid, 5);
    EXPECT_EQ(pop.probe()["text"],
              Text::D().countedText("RubyDispenser1", paid, {std::to_string(paid), Text::shortestNumber(scene.IAPPManager->ruby)}));
    ok = centreOf(*pop.buttons.at("ok"));
    tap(ok.x, ok.y);
    EXPECT_TRUE(std::filesystem::exists(docs / "appSave")) << "the claim is saved";

    // No claim left today: the max badge, a full shade, and no pay.
    d.rubyLeft = 0;
    // The timer alone would allow a claim. With none left, the shade is still full, so the count
    // of claims goes before the timer.
    d.timeLeft = 0;
    panel().enterFrame();
    EXPECT_TRUE(panel().rubyMaxIcon->isVisible);
    EXPECT_FALSE(panel().rubyAddIcon->isVisible);
    EXPECT_DOUBLE_EQ(panel().rubyDispenserCoolDown->height(), 20);
    tapDispenser();
    EXPECT_EQ(scene.IAPPManager->ruby, before + paid);
    EXPECT_EQ(pop.popUpKind(), "info");
}

// With adverts on the claim is offered for a video: cancelling pays nothing and
// resumes; watching it to its reward pays through the loading circle's wait.
TEST_F(DispenserTest, WithAdvertsOnTheClaimIsOfferedForAVideo) {
    scene.AdsManager = std::make_shared<Script::PlatformSpecific::AdsManager>();
    scene.AdsManager->isVisible = true;
    auto& d = dispenser();
    d.lastUpdateDays = d.today();
    d.rubyLeft = 10;
    d.timeLeft = 0;
    const long before = scene.IAPPManager->ruby;
    auto& pop = *hud->PopUp;
    // The button is looked up at each press, because the pop-up changes its kind between presses.
    // at() throws if the pop-up shown has no such button.
    auto press = [&](const std::string& id) {
        auto p = centreOf(*pop.buttons.at(id));
        tap(p.x, p.y);
    };
    tapDispenser();
    ASSERT_EQ(pop.popUpKind(), "confirmation");
    EXPECT_EQ(pop.buttons.at("yes")->label->text, Text::D().words("watch-ad"));
    press("no");
    EXPECT_FALSE(pop.isOpen());
    EXPECT_EQ(count("resume"), 1);
    EXPECT_EQ(scene.IAPPManager->ruby, before);
    EXPECT_EQ(d.rubyLeft, 10);

    // The claim is still whole after the refusal, so the second offer starts from 10. Nothing is
    // waited for after "yes": the video, its reward and the notice all have to be through when the
    // press returns.
    tapDispenser();
    press("yes");
    ASSERT_EQ(pop.popUpKind(), "info") << "the loading circle closed with the video";
    EXPECT_EQ(d.rubyLeft, 9);
    EXPECT_GT(scene.IAPPManager->ruby, before);
    press("ok");
    EXPECT_FALSE(pop.isOpen());
    scene.AdsManager.reset();
}

} // namespace

