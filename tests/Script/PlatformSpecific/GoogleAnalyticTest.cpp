/*
 * Checks the labels analytics reports are built from, then the reports themselves, read back from
 * the log. Names are numbered by their place in fixed tables; events are counted per dungeon,
 * quest, djinn and death, and some are reported only the first time. Those counters live in the
 * analytics object and go through the app-wide save, so the object must be registered on the scene
 * and initialised before a save is loaded into it. The last tests cover a store without a tracking
 * id and a collector that answers slowly.
 */
#include "Script/PlatformSpecific/GoogleAnalytic.h"

#include "../ShellFixture.h"
#include "LocalHttpServer.h"
#include "Script/PlatformSpecific/IndependentSave.h"
#include "Setting/NetworkSetting.h"
#include "platform/Analytics.h"
#include "platform/Http.h"

namespace {

using Script::scene;
using Script::PlatformSpecific::GoogleAnalytic;
using Script::PlatformSpecific::IndependentSave;
using json = nlohmann::ordered_json;

// Places count from 1 and are padded to three digits; a name not found, or found only in another
// letter case, gets 999. Death bands are ten wide and include their upper end, so 10 is in 001-010
// and 11 in 011-020, with 0 put in the first and everything past 100 in "101++". Times change band
// at exactly 1800 seconds, and an unknown item has an empty tier label.
TEST(AnalyticLabels, NamesAreNumberedByTheirPlaceInTheirTable) {
    using G = GoogleAnalytic;
    std::vector<std::string> screens{"Game Start", "Show EULA", "Downloading assets", "Not downloading assets",
                                     "Title Screen", "New Game", "Load Game"};
    // Seven screen names followed by the 156 events, so the last event, number 156 in its own
    // table, is 7 + 156 = 163 here.
    screens.insert(screens.end(), G::EVENT_ORDERS.begin(), G::EVENT_ORDERS.end());
    struct Case {
        std::string got, want;
    } cases[] = {
        {G::addNumbering("Tutorial-Walk", G::EVENT_ORDERS), "001-Tutorial-Walk"},
        {G::addNumbering("Ending-Credit-Recurrent", G::EVENT_ORDERS), "156-Ending-Credit-Recurrent"},
        {G::addNumbering("Ending-Credit-Recurrent", screens), "163-Ending-Credit-Recurrent"},
        {G::addNumbering("Title Screen", screens), "005-Title Screen"},
        {G::addNumbering("title screen", screens), "999-title screen"},
        {G::addNumbering("Throne-Room", G::DUNGEON_ORDERS), "037-Throne-Room"},
        {G::addNumbering("bog", G::DJINN_ORDERS), "022-bog"},
        {G::addNumbering("Hadjara-End", G::MILESTONE_EVENTS), "004-Hadjara-End"},
        {G::addNumbering("Nowhere", G::DUNGEON_ORDERS), "999-Nowhere"},
        {G::createDeathCount(0), "001-010"},
        {G::createDeathCount(10), "001-010"},
        {G::createDeathCount(11), "011-020"},
        {G::createDeathCount(100), "091-100"},
        {G::createDeathCount(101), "101++"},
        {G::divideTime(0), "001-0-30-minutes"},
        {G::divideTime(1799), "001-0-30-minutes"},
        {G::divideTime(1800), "002-30-60-minutes"},
        {G::tierLabel("dirk"), "w-02-dirk"},
        {G::tierLabel("stealth-ring"), "r-30-stealth-ring"},
        {G::tierLabel("Dirk"), ""},
    };
    for (auto& c : cases) EXPECT_EQ(c.got, c.want);
    // The sizes are pinned because the numbers are part of the reported labels: a name put into
    // the middle of a table would renumber every one after it.
    EXPECT_EQ(G::EVENT_ORDERS.size(), 156u);
    EXPECT_EQ(G::DUNGEON_ORDERS.size(), 37u);
    EXPECT_EQ(G::QUEST_NAMES.size(), 39u);
}

// Reports as the log writes them, while a collector is named (nothing answers there).
class Analytics : public shelltest::Shell {
protected:
    // The collector's port refuses connections, so nothing is delivered, but the log still gets
    // each report. The settings come before init, which reads the store to decide whether
    // reporting is on.
    void SetUp() override {
        Shell::SetUp();
        Setting::NetworkSetting::set("analyticsCollectorURL",
                                     "http://127.0.0.1:" + std::to_string(testsupport::LocalHttpServer::refusingPort()) + "/c");
        Setting::NetworkSetting::set("targetAppStore", "google");
        IndependentSave::get()->init();
        ga = std::make_shared<GoogleAnalytic>();
        scene.GoogleAnalytic = ga;
        ga->init();
    }
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (auto& l : platform::log().lines())
            if (l.message.rfind("logEvent, ", 0) == 0) out.push_back(l.message.substr(10));
        // Drops the 10 characters of "logEvent, ", leaving category, action, label and value.
        return out;
    }
    std::shared_ptr<GoogleAnalytic> ga;
};

TEST_F(Analytics, FirstsAreReportedOnceAndCountersMoveAsTheTableSays) {
    ga->trackDungeonProgress("DungeonToad", false);
    // Adds a plain start but no second "start-first".
    ga->trackDungeonProgress("DungeonToad", false);
    ga->trackDeath(std::string("DungeonToad"));
    // The empty slot is skipped, so two djinn are reported, numbered by the djinn table and not by
    // slot. The second completion repeats neither "complete-first" nor the djinn.
    ga->trackDungeonProgress("DungeonToad", true, {"ziv", "", "bog"});
    ga->trackDungeonProgress("DungeonToad", true, {"ziv"});
    // A random dungeon adds to the total of deaths but reports no dungeon event, here or at its
    // start below.
    ga->trackDeath(std::string("RandomDungeon-3"));
    ga->trackDungeonProgress("RandomDungeon-3", false);
    ga->trackQuestProgress("side-quest-1", false);
    ga->trackQuestProgress("side-quest-1", true);
    ga->trackQuestProgress("side-quest-1", true);
    // No report is expected for this one, unlike for the side quests.
    ga->trackQuestProgress("main-quest-1", false);
    ga->trackShop("dirk");
    ga->trackSpecialShop("ruby-pack");
    EXPECT_EQ(events(), (std::vector<std::string>{
                            "dungeon, start, 002-DungeonToad, 1",
                            "dungeon, start-first, 002-DungeonToad, 1",
                            "dungeon, start, 002-DungeonToad, 1",
                            "death, die, 001-010, 1",
                            "dungeon, die, 002-DungeonToad, 1",
                            "dungeon, die-first, 002-DungeonToad, 1",
                            "dungeon, complete, 002-DungeonToad, 1",
                            "dungeon, complete-first, 002-DungeonToad, 1",
                            "djinn-equip, 001-ziv, 002-DungeonToad, 1",
                            "djinn-equip, 022-bog, 002-DungeonToad, 1",
                            "dungeon, complete, 002-DungeonToad, 1",
                            "death, die, 001-010, 1",
                            "quest, start, 01-toad-tongue, 1",
                            "quest, start-first, 01-toad-tongue, 1",
                            "quest, complete, 01-toad-tongue, 1",
                            "quest, complete-first, 01-toad-tongue, 1",
                            "quest, complete, 01-toad-tongue, 1",
                            "shop, buy, w-02-dirk, 1",
                            "special-shop, purchase, ruby-pack, 1",
                        }));
    // Completing the dungeon replaces its one death with -1, while the overall count keeps both
    // deaths.
    EXPECT_EQ(ga->dungeonDeaths["DungeonToad"], -1);
    EXPECT_EQ(ga->deathCount, 2);
}

TEST_F(Analytics, AMilestoneReportsEachDjinnsShareAndCountThenStartsAfresh) {
    ga->trackDjinnAcquisition("ziv");
    ga->trackDjinnAcquisition("azalea");
    ga->trackDjinnAcquisition("fuj");
    // Three uses in all: two for ziv give 66.7, reported as 67, and one for azalea gives 33. The
    // djinn fuj was acquired but not used, and is still reported with 0.
    for (int i = 0; i < 2; ++i) ga->trackDjinnUsage("ziv");
    ga->trackDjinnUsage("azalea");
    ga->trackEventStart("Mayor-End");
    ga->trackEventStart("Mayor-End"); // the first start only
    // The same event carries two numbers: 062 from the event table and 001 from the shorter table
    // of milestones, which is what the djinn reports use.
    EXPECT_EQ(events(), (std::vector<std::string>{
                            "event, start, 062-Mayor-End, 1",
                            "djinn-use-rate, 001-ziv, 001-Mayor-End, 67",
                            "djinn-use-count, 001-ziv, 001-Mayor-End, 2",
                            "djinn-use-rate, 002-azalea, 001-Mayor-End, 33",
                            "djinn-use-count, 002-azalea, 001-Mayor-End, 1",
                            "djinn-use-rate, 004-fuj, 001-Mayor-End, 0",
                            "djinn-use-count, 004-fuj, 001-Mayor-End, 0",
                        }));
    // The counts go back to 0 but the djinn stay listed, so the next milestone still covers all
    // three.
    EXPECT_EQ(ga->djinnUsages, json::parse(R"({"ziv": 0, "azalea": 0, "fuj": 0})"));
}

TEST_F(Analytics, TheCountersSurviveARestartAndTheFirstRunEndsWithIt) {
    ga->trackEventStart("Tutorial-Walk");
    ga->trackDungeonProgress("Tutorial", false);
    ga->trackDeath(std::string("Tutorial"));
    ga->trackQuestProgress("side-quest-2", false);
    ga->trackDjinnUsage("ziv");
    ga->logScreenName("Game Start");
    // The suffix marks the first run; after the restart below the same screen comes without it.
    EXPECT_EQ(ga->screens.back(), "001-Game Start-first");
    ASSERT_TRUE(IndependentSave::get()->save());

    // A new run: the record is reset, then the app-wide save replaces it.
    testsupport::resetWorld();
    // The documents folder must be the one the first run saved into, or there would be no record
    // to load.
    platform::files().setFolder(platform::Folder::Documents, docs);
    Setting::NetworkSetting::set("analyticsCollectorURL", "http://127.0.0.1:1/c");
    Setting::NetworkSetting::set("targetAppStore", "google");
    IndependentSave::get()->init();
    auto next = std::make_shared<GoogleAnalytic>();
    // Registered before the load, so that the saved counters go into this object and not the old
    // one.
    scene.GoogleAnalytic = next;
    next->init();
    IndependentSave::get()->load();
    EXPECT_EQ(next->deathCount, 1);
    EXPECT_EQ(next->startedEvents, json::parse(R"({"Tutorial-Walk": true})"));
    EXPECT_EQ(next->dungeonDeaths, json::parse(R"({"Tutorial": 1})"));
    // False stands for a quest started but not yet completed.
    EXPECT_EQ(next->completedQuests, json::parse(R"({"side-quest-2": false})"));
    EXPECT_EQ(next->djinnUsages, json::parse(R"({"ziv": 1})"));
    next->logScreenName("Game Start");
    EXPECT_EQ(next->screens.back(), "001-Game Start");
    next->trackEventStart("Tutorial-Walk");
    // The first run logged this very event, so an empty list also relies on the world's reset
    // having cleared the log.
    EXPECT_TRUE(events().empty()) << "a start already reported in the last run is reported again";
}

TEST_F(Analytics, WithoutATrackingIdNothingIsSentButTheCountersMove) {
    Setting::NetworkSetting::set("targetAppStore", "amazon");
    // A second init, so that the store changed just above takes effect in place of the fixture's.
    ga->init();
    ga->trackDeath(std::string("DungeonToad"));
    ga->logScreenName("Game Start");
    EXPECT_FALSE(ga->isOn());
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(ga->screens.empty());
    EXPECT_EQ(ga->deathCount, 1);
}

TEST_F(Analytics, ASlowCollectorHoldsNoPollAndAFullQueueDrops) {
    testsupport::LocalHttpServer collector;
    collector.set("/c", {"ok", 200, 800});
    platform::http().setWaitForCompletion(true); // as headless runs poll
    // Drops what the fixture's init set up, so the counts below belong to this collector alone.
    platform::analytics().reset();
    platform::analytics().start("Mirage", "tid", "http://127.0.0.1:" + std::to_string(collector.port()) + "/c");
    // Four more than may be in flight at once. The surplus is dropped, not kept for later, hence
    // exactly 4 below.
    for (std::size_t i = 0; i < platform::Analytics::kMaxInFlight + 4; ++i) platform::analytics().logScreenName("s");
    // Although polling is set to wait for requests, this must return with the reports still in
    // flight; had it waited for them, the count would have fallen.
    platform::http().poll();
    EXPECT_EQ(platform::analytics().inFlight(), platform::Analytics::kMaxInFlight);
    EXPECT_EQ(platform::analytics().dropped(), 4u);
    // The HTTP client is shared, so the waiting mode is switched off again for the tests that
    // follow.
    platform::http().setWaitForCompletion(false);
}

} // namespace
