/*
 * Plays adverts through two scripted networks and records what the requester is told. A rewarded
 * video tries network A, then network B, then an interstitial, each ended by a failure or a
 * time-out; when all have failed, a connectivity probe picks the answer. The tests move this chain
 * on either by reporting a phase as a network would or by running the virtual clock, and check
 * that each request gets its answers once.
 */
#include "Script/PlatformSpecific/AdsManager.h"

#include <set>

#include "../ShellFixture.h"
#include "Setting/NetworkSetting.h"
#include "platform/Clock.h"
#include "platform/Timers.h"

namespace {

using Script::scene;
using Script::PlatformSpecific::AdsManager;
using platform::AdReport;

// An ad network that holds what the test gives it and says only what the test makes it say.
struct ScriptedNetwork : platform::AdNetwork {
    std::string name;
    // Handed over by start, so report may be called only once the manager has been initialised; an
    // empty listener would throw.
    Listener listener;
    // Filled by the test to say what is ready. The two lists below are the record of what the
    // manager asked for, loads as "type:unit".
    std::set<std::string> loaded;
    std::vector<std::string> loads, shown;
    explicit ScriptedNetwork(std::string n) : name(std::move(n)) {}
    void start(const std::string&, bool, Listener l) override { listener = std::move(l); }
    void load(const std::string& type, const std::string& unit) override { loads.push_back(type + ":" + unit); }
    bool isLoaded(const std::string& type) const override { return loaded.count(type) > 0; }
    void show(const std::string& type, double) override { shown.push_back(type); }
    void hide(const std::string&) override {}
    void report(const std::string& type, const std::string& phase) { listener(AdReport{type, false, name, phase, ""}); }
};

class Adverts : public shelltest::Shell {
protected:
    void SetUp() override {
        Shell::SetUp();
        // Every time-out below is counted against these 5000 ms.
        Setting::NetworkSetting::set("ADS_TIME_OUT", 5000);
        ads = std::make_shared<AdsManager>();
        auto a = std::make_unique<ScriptedNetwork>("A");
        auto b = std::make_unique<ScriptedNetwork>("B");
        A = a.get();
        B = b.get();
        // The manager takes ownership of both networks; A and B stay as plain pointers into it and
        // are valid only while it keeps them.
        ads->setNetworks(std::move(a), std::move(b));
        // Reads the member when asked, so a test can go offline in the middle of a request.
        ads->setConnectivityProbe([this] { return online; });
        ads->init();
        ads->setVisible(true);
    }
    AdsManager::Listener record() {
        return [this](const nlohmann::json& e) { answers.push_back(e["result"]); };
    }
    // Steps at 60 frames a second, so timers that start other timers fire in turn instead of in
    // one jump. The last step is cut to land on the end, and the tiny tolerance avoids an extra
    // step from rounding. The time carries over from call to call.
    void advance(double ms) {
        for (double end = now + ms; now < end - 1e-9;) {
            now = std::min(end, now + 1000.0 / 60);
            platform::frameClock().setNow(now, 0);
            platform::timers().update(now);
        }
    }
    using Answers = std::vector<std::string>;
    std::shared_ptr<AdsManager> ads;
    ScriptedNetwork *A = nullptr, *B = nullptr;
    bool online = true;
    Answers answers;
    double now = 0;
};

TEST_F(Adverts, SwitchedOffEveryRequestIsAnsweredOnceAtOnceAndNothingLoads) {
    ads->setVisible(false);
    struct Case {
        const char* type;
        Answers want;
    } cases[] = {{"rewardedVideo", {"reward"}}, {"interstitial", {"success"}}, {"banner", {"success"}}};
    for (auto& c : cases) {
        answers.clear();
        EXPECT_FALSE(ads->show(c.type, record(), 2));
        // Far past the time-out, to show that no second answer follows the immediate one.
        advance(20000);
        EXPECT_EQ(answers, c.want) << c.type;
    }
    EXPECT_TRUE(A->loads.empty() && B->loads.empty() && A->shown.empty() && B->shown.empty());
}

TEST_F(Adverts, WithNoProviderTheProbeDecides) {
    scene.DEBUG.networkAAlive = scene.DEBUG.networkBAdsAlive = scene.DEBUG.interstitialAlive = false;
    EXPECT_FALSE(ads->show("rewardedVideo", record()));
    EXPECT_EQ(answers, (Answers{"reward", "closed"}));
    answers.clear();
    online = false;
    EXPECT_FALSE(ads->show("rewardedVideo", record()));
    EXPECT_EQ(answers, (Answers{"no-internet"}));
}

TEST_F(Adverts, ARewardedVideoWalksTheProvidersEachUnderItsTimeOut) {
    ads->show("rewardedVideo", record(), 2);
    advance(4900);
    EXPECT_TRUE(answers.empty());
    // Network B may have been asked for some other type by now; only a rewarded load would mean
    // its step began too early.
    EXPECT_TRUE(B->loads.empty() || B->loads.back().rfind("rewardedVideo", 0) != 0);
    // A video of network B loading late, in network A's step, is not shown then.
    B->loaded.insert("rewardedVideo");
    B->report("rewardedVideo", "loaded");
    EXPECT_TRUE(B->shown.empty());
    // Without this network B would count as ready at its own step, and the load expected below
    // would not be needed.
    B->loaded.clear();
    // 4900 + 200 = 5100 ms, just past the first time-out. The next two steps are crossed at 10100
    // and 15100 ms.
    advance(200); // network A's step timed out: network B with the request's unit
    ASSERT_FALSE(B->loads.empty());
    EXPECT_EQ(B->loads.back(), "rewardedVideo:networkb-reward-video-2");
    advance(5000); // then the interstitial
    EXPECT_EQ(B->loads.back(), "interstitial:networkb-interstitial");
    EXPECT_TRUE(answers.empty());
    advance(5000); // then nothing: the connection works, so the reward without an advert
    EXPECT_EQ(answers, (Answers{"reward", "closed"}));
}

TEST_F(Adverts, AFailureEndsTheStepAtOnce) {
    ads->show("rewardedVideo", record(), 1);
    // The clock never moves in this test: each report brings on the next load before it returns.
    A->report("rewardedVideo", "failed");
    EXPECT_EQ(B->loads.back(), "rewardedVideo:networkb-reward-video-1");
    B->report("rewardedVideo", "failed");
    EXPECT_EQ(B->loads.back(), "interstitial:networkb-interstitial");
    EXPECT_TRUE(answers.empty());
    // Set just before the last failure, which shows that the probe is asked at the end of the
    // chain and not at the request.
    online = false;
    B->report("interstitial", "failed");
    EXPECT_EQ(answers, (Answers{"no-internet"}));
}

TEST_F(Adverts, ADisplayedInterstitialAnswersThriceTwoSecondsLater) {
    B->loaded.insert("interstitial");
    ads->show("interstitial", record());
    EXPECT_EQ(B->shown, (std::vector<std::string>{"interstitial"}));
    B->report("interstitial", "displayed");
    // 1900 ms falls short of the two seconds and the 200 after it cross them, so the delay is
    // pinned between 1900 and 2100 ms.
    advance(1900);
    EXPECT_TRUE(answers.empty());
    advance(200);
    EXPECT_EQ(answers, (Answers{"success", "reward", "closed"}));
}

TEST_F(Adverts, AnInterstitialThatNeverLoadsIsASuccessOnceWhenOnline) {
    ads->show("interstitial", record());
    advance(5100);
    EXPECT_EQ(answers, (Answers{"success"}));
    advance(20000);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(Adverts, NetworkAWatchedOrSkipped) {
    A->loaded.insert("rewardedVideo");
    ads->show("rewardedVideo", record());
    EXPECT_EQ(A->shown.size(), 1u);
    A->report("rewardedVideo", "completed");
    EXPECT_EQ(answers, (Answers{"reward", "closed"}));
    answers.clear();
    ads->show("rewardedVideo", record());
    A->report("rewardedVideo", "skipped");
    // Had the skipped request still been open, this late report would have added a reward.
    A->report("rewardedVideo", "completed"); // the request is gone
    EXPECT_EQ(answers, (Answers{"closed"}));
}

TEST_F(Adverts, TheDesktopProvidersHaveNothingAndAnswerAtOnce) {
    // No networks are set here, so the manager uses its own. They must report failure themselves:
    // 50 ms is far too short for a time-out of 5000 to move the chain on.
    auto desktop = std::make_shared<AdsManager>();
    desktop->setConnectivityProbe([] { return true; });
    desktop->init();
    desktop->setVisible(true);
    desktop->show("rewardedVideo", record(), 2);
    advance(50); // well before any time-out
    EXPECT_EQ(answers, (Answers{"reward", "closed"}));
    answers.clear();
    desktop->show("interstitial", record());
    advance(50);
    EXPECT_EQ(answers, (Answers{"success"}));
}

TEST_F(Adverts, LoadingNetworkBNeedsAKnownUnit) {
    // Neither an unknown unit number nor an empty type may reach the network. The empty list also
    // shows that the fixture's set-up loads nothing from network B.
    ads->loadNetworkB("rewardedVideo", 3);
    ads->loadNetworkB("", 1);
    EXPECT_TRUE(B->loads.empty());
}

} // namespace
