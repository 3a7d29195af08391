// The quest and task rules that decide outcomes: rewards and boasts, kill
// runs, held items, reports, progress texts and the manager's alerts.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <tuple>

#include "Script/Game/Fields/QuestManager.h"
#include "Script/Game/QuestSystem/Quest.h"
#include "Script/Globals.h"
#include "Script/Scene.h"
#include "Text/Dictionary.h"
#include "Text/Quests.h"
#include "platform/DataModules.h"
#include "platform/Log.h"

namespace {

using namespace Script::Game::QuestSystem;
using json = nlohmann::ordered_json;

struct FakeContext : TaskContext {
    std::map<std::string, int> held;
    int level = 1;
    std::string map = "tariq", language = "1";
    double now = 0;
    int countItem(const std::string& i) const override { return held.count(i) ? held.at(i) : 0; }
    int playerLevel() const override { return level; }
    std::string currentMap() const override { return map; }
    std::string words(const std::string& k) const override { return k; }
    std::string enemyName(const std::string& k) const override { return k == "scorpion" ? "Scorpion" : k; }
    std::string itemName(const std::string& i) const override { return i; }
    std::string placeName(const std::string& p) const override { return p == "DungeonCoop" ? "Scorpion Nest" : p; }
    std::string lang() const override { return language; }
    std::string sentence(const std::string& key, const std::vector<std::string>& values) const override {
        return Text::D().longText(key, std::vector<Text::SentenceArg>(values.begin(), values.end()));
    }
    double clockMs() const override { return now; }
};

struct Paid : RewardSink {
    int free = 15;
    long long gold = 0, exp = 0, ruby = 0;
    std::map<std::string, int> items;
    int freeBagSlots() const override { return free; }
    void acquireRuby(long long n) override { ruby += n; }
    void acquireGold(long long n) override { gold += n; }
    void gainExp(long long n) override { exp += n; }
    bool acquireItem(const std::string& i, int n) override {
        items[i] += n;
        return true;
    }
};

json killRow(int need = 1, int extra = 16) {
    return {{"name", "coop"},
            {"isMainQuest", false},
            {"canBoast", true},
            {"reward", {{"gold", 250}, {"exp", 20}, {"ruby", 0}}},
            {"boastReward", {{"gold", 250}, {"exp", 20}, {"ruby", 0}}},
            {"activeTrigger", {{"npc", "Jameel-Coop"}}},
            {"finishedTrigger", {{"auto", true}}},
            {"tasks",
             {{{"name", "scorpions"}, {"category", "kill"}, {"dungeon", "DungeonCoop"},
               {"enemies", {{"scorpion", need}}}, {"boast", {{"scorpion", extra}}}}}}};
}

void killN(Quest& q, int n) {
    for (int i = 0; i < n; ++i) q.triggerTask({{"category", "kill"}, {"enemy", "scorpion"}});
}

TEST(QuestRewards, ABoastKeptOrBrokenChangesTheRewardButNeverBelowNothing) {
    FakeContext ctx;
    ctx.map = "DungeonCoop";
    struct Case {
        const char* what;
        bool boast;
        int kills;
        long long gold, exp;
    };
    // 250 gold at 250 %: kept 250 + 625; broken would be 250 - 625, paid as 0.
    for (const Case& c : {Case{"no boast", false, 1, 250, 20}, Case{"boast kept", true, 17, 875, 24},
                          Case{"boast broken", true, 5, 0, 16}}) {
        Quest q(killRow(), ctx);
        q.unlock();
        ASSERT_TRUE(q.triggerActive({{"npc", "Jameel-Coop"}, {"boast", c.boast}}));
        q.triggerTaskOnDungeon({{"dungeon", "DungeonCoop"}, {"result", "started"}});
        killN(q, c.kills);
        q.triggerTaskOnDungeon({{"dungeon", "DungeonCoop"}, {"result", "finished"}});
        ASSERT_TRUE(q.isCurrentTaskFinished()) << c.what;
        Paid paid;
        EXPECT_TRUE(q.giveReward(paid));
        EXPECT_EQ(paid.gold, c.gold) << c.what;
        EXPECT_EQ(paid.exp, c.exp) << c.what;
    }
}

TEST(QuestRewards, ABoastAskedOfAQuestThatCannotBoastIsIgnored) {
    FakeContext ctx;
    json row = killRow();
    row["canBoast"] = false;
    Quest q(row, ctx);
    q.triggerActive({{"npc", "Jameel-Coop"}, {"boast", true}});
    EXPECT_FALSE(q.isBoast);
}

TEST(QuestRewards, NothingIsPaidWhenTheItemsDoNotFitTheBag) {
    FakeContext ctx;
    json row = killRow();
    row["reward"]["items"] = {{"red-pot1", 1}, {"blue-pot1", 1}};
    Quest q(row, ctx);
    Paid one;
    one.free = 1;
    EXPECT_FALSE(q.giveReward(one));
    EXPECT_EQ(one.gold, 0);
    EXPECT_TRUE(one.items.empty());
    Paid two;
    two.free = 2;
    EXPECT_TRUE(q.giveReward(two));
    EXPECT_EQ(two.items.size(), 2u);
}

TEST(KillTaskRules, KillsCountOnlyOnceTheRunIsFinishedAndOnlyOnTheDungeonMap) {
    FakeContext ctx;
    Quest q(killRow(5, 0), ctx);
    q.unlock();
    q.triggerActive({{"npc", "Jameel-Coop"}});
    auto* task = dynamic_cast<KillTask*>(q.getCurrentTask());
    ASSERT_NE(task, nullptr);
    ctx.map = "tariq";
    killN(q, 3); // elsewhere: nothing
    EXPECT_EQ(task->tempProgress["scorpion"], 0);
    ctx.map = "DungeonCoop";
    q.triggerTaskOnDungeon({{"dungeon", "DungeonCoop"}, {"result", "started"}});
    killN(q, 3);
    q.triggerTaskOnDungeon({{"dungeon", "DungeonCoop"}, {"result", "cancelled"}});
    EXPECT_EQ(task->progress["scorpion"], 0);
    EXPECT_FALSE(q.isCurrentTaskFinished());
    q.triggerTaskOnDungeon({{"dungeon", "DungeonCoop"}, {"result", "started"}});
    killN(q, 3);
    EXPECT_FALSE(q.isCurrentTaskFinished()); // counted in the run, not booked
    EXPECT_NE(task->getDescriptionStr().find("Scorpion (3//5)"), std::string::npos);
    killN(q, 2);
    q.triggerTaskOnDungeon({{"dungeon", "DungeonCoop"}, {"result", "finished"}});
    EXPECT_EQ(task->progress["scorpion"], 5);
    EXPECT_EQ(task->tempProgress["scorpion"], 0);
    EXPECT_TRUE(q.isCurrentTaskFinished());
}

// The scorpion bet: a run counts up to what the quest was taken for, the boast's extra
// only when boasted, and its page says no more than that.
TEST(KillTaskRules, ARunCountsAtMostWhatTheQuestWasTakenFor) {
    for (auto [boasted, most, page] : {std::tuple{true, 17, "Scorpion (17//17)"}, std::tuple{false, 1, "Scorpion (1//1)"}}) {
        SCOPED_TRACE(boasted ? "boasted" : "not boasted");
        FakeContext ctx;
        ctx.map = "DungeonCoop";
        Quest q(killRow(1, 16), ctx);
        q.triggerActive({{"npc", "Jameel-Coop"}, {"boast", boasted}});
        q.triggerTaskOnDungeon({{"dungeon", "DungeonCoop"}, {"result", "started"}});
        killN(q, 20);
        auto* task = dynamic_cast<KillTask*>(q.getCurrentTask());
        EXPECT_EQ(task->tempProgress["scorpion"], most);
        EXPECT_NE(task->getDescriptionStr(q.isBoast).find(page), std::string::npos) << task->getDescriptionStr(q.isBoast);
    }
}

// Each language's task sentence is a whole sentence of that language from the dictionary's
// rows: the kind, the count, the things and the place each in its own order (the scorpion
// bet, the toad tongues, the hunter's three trophies), on the panel and in the offer.
TEST(TaskTexts, EachLanguageSaysTheTaskAsAWholeSentenceInItsOwnOrder) {
    struct Names : FakeContext {
        std::map<std::string, std::array<const char*, 3>> names{
            {"scorpion", {"Kalajengking", "Scorpion", "サソリ"}},    {"DungeonCoop", {"Sarang Bersama", "Shared Nest", "共同の巣穴"}},
            {"toad-tongue", {"Lidah Kodok", "Toad Tongue", "カエルの舌"}}, {"DungeonToad", {"Rawa Kodok", "Toad Marsh", "カエルの沼"}},
            {"stinger", {"Sengat", "Stinger", "毒針"}},                {"small-scale", {"Sisik Kecil", "Small Scale", "小さな鱗"}},
            {"fang", {"Taring", "Fang", "牙"}}};
        std::string named(const std::string& k) const { return names.count(k) ? names.at(k)[std::stoi(language)] : k; }
        std::string enemyName(const std::string& k) const override { return named(k); }
        std::string itemName(const std::string& k) const override { return named(k); }
        std::string placeName(const std::string& k) const override { return named(k); }
    };
    struct Case {
        const char* quest;
        const char* lang;
        const char* panel;
        const char* offer;
    } cases[] = {
        {"coop-jameel", "0", "Kalahkan /c[1]Kalajengking (0//1)/c[0] di /c[5]Sarang Bersama/c[0].",
         "Kalahkan /c[1]1 Kalajengking/c[0] di /c[5]Sarang Bersama/c[0]."},
        {"coop-jameel", "1", "Defeat /c[1]Scorpion (0//1)/c[0] in /c[5]Shared Nest/c[0].", "Defeat /c[1]1 Scorpion/c[0] in /c[5]Shared Nest/c[0]."},
        {"coop-jameel", "2", "/c[5]共同の巣穴/c[0]で/c[1]サソリ (0//1)/c[0]を討伐", "/c[5]共同の巣穴/c[0]で/c[1]サソリ×1/c[0]を討伐"},
        {"side-quest-1", "0", "Dapatkan /c[1]Lidah Kodok (0//30)/c[0] di /c[5]Rawa Kodok/c[0].",
         "Dapatkan /c[1]30 Lidah Kodok/c[0] di /c[5]Rawa Kodok/c[0]."},
        {"side-quest-1", "1", "Get /c[1]Toad Tongue (0//30)/c[0] in /c[5]Toad Marsh/c[0].", "Get /c[1]30 Toad Tongue/c[0] in /c[5]Toad Marsh/c[0]."},
        {"side-quest-1", "2", "/c[5]カエルの沼/c[0]で/c[1]カエルの舌 (0//30)/c[0]を入手", "/c[5]カエルの沼/c[0]で/c[1]カエルの舌×30/c[0]を入手"},
        {"side-quest-8", "0", "Dapatkan /c[1]Taring (0//15)/c[0], /c[1]Sisik Kecil (0//20)/c[0], /c[1]Sengat (0//20)/c[0].",
         "Dapatkan /c[1]15 Taring/c[0], /c[1]20 Sisik Kecil/c[0], /c[1]20 Sengat/c[0]."},
        {"side-quest-8", "1", "Get /c[1]Fang (0//15)/c[0], /c[1]Small Scale (0//20)/c[0], /c[1]Stinger (0//20)/c[0].",
         "Get /c[1]15 Fang/c[0], /c[1]20 Small Scale/c[0], /c[1]20 Stinger/c[0]."},
        {"side-quest-8", "2", "/c[1]牙 (0//15)/c[0]、/c[1]小さな鱗 (0//20)/c[0]、/c[1]毒針 (0//20)/c[0]を入手",
         "/c[1]牙×15/c[0]、/c[1]小さな鱗×20/c[0]、/c[1]毒針×20/c[0]を入手"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.quest) + " in language " + c.lang);
        Script::lang = c.lang;
        Text::Dictionary::reset();
        Text::Quests::reset();
        Names ctx;
        ctx.language = c.lang;
        const auto& rows = Text::Quests::rows();
        ASSERT_TRUE(rows.contains(c.quest));
        auto task = Task::make(1, rows[c.quest]["tasks"][0], ctx);
        ASSERT_TRUE(task);
        EXPECT_EQ(task->getDescriptionStr(), c.panel);
        EXPECT_EQ(task->getOfferStr(task->displayName), c.offer);
    }
    Script::lang = "1";
    Text::Dictionary::reset();
    Text::Quests::reset();
    FakeContext ctx;
    json described{{"name", "t"}, {"category", "kill"}, {"description", "Clear the nest"}, {"enemies", {{"scorpion", 5}}}};
    EXPECT_EQ(Task::make(1, described, ctx)->getDescriptionStr(), "Clear the nest");
}

TEST(GetTaskRules, HeldItemsAreRecountedWhereverTheyAre) {
    FakeContext ctx;
    json row{{"name", "t"}, {"category", "get"}, {"items", {{"bandage", 30}}}};
    auto task = Task::make(1, row, ctx);
    ctx.held["bandage"] = 30; // bag and quick slots together (the context counts both)
    EXPECT_FALSE(task->isFinished(false).first); // not yet recounted
    task->increaseProgress({{"category", "get"}, {"item", "anything"}}, false);
    EXPECT_TRUE(task->isFinished(false).first);
    ctx.held["bandage"] = 12;
    auto shown = task->getProgressData(false); // a showing recounts
    EXPECT_EQ(shown.at(0).current, 12);
    EXPECT_FALSE(task->isFinished(false).first);
}

TEST(BoastClock, ItCountsOnlyTheTimeTheClockGives) {
    FakeContext ctx;
    json row{{"name", "t"}, {"category", "clear"}, {"dungeon", "D"}, {"boastTimeCounter", 60000}};
    for (auto [runMs, boastMet] : {std::pair{70000.0, false}, std::pair{50000.0, true}}) {
        auto task = Task::make(1, row, ctx);
        ctx.map = "D";
        ctx.now = 1000;
        task->startTempProgress(true);
        task->increaseProgress({{"category", "clear"}, {"dungeon", "D"}}, true);
        ctx.now = 1000 + runMs;
        task->saveTempProgress();
        auto [done, boast] = task->isFinished(true);
        EXPECT_TRUE(done);
        EXPECT_EQ(boast, std::optional<bool>(boastMet));
    }
}

TEST(QuestReports, OnlyAFinishedTaskIsHandedInAndTheReportIsNotKept) {
    FakeContext ctx;
    json row{{"name", "errand"},
             {"activeTrigger", {{"auto", true}}},
             {"finishedTrigger", {{"npc", "Hanif"}}},
             {"tasks",
              {{{"name", "a"}, {"category", "event"}, {"eventName", "A"}},
               {{"name", "b"}, {"category", "event"}, {"eventName", "B"}}}}};
    Quest q(row, ctx);
    q.take(false);
    EXPECT_FALSE(q.triggerFinished({{"npc", "Hanif"}})); // task a not done
    q.triggerTask({{"category", "event"}, {"eventName", "A"}});
    EXPECT_FALSE(q.triggerFinished({{"npc", "Other"}}));
    EXPECT_FALSE(q.triggerFinished({{"npc", "Hanif"}})); // moves on to b
    EXPECT_EQ(q.getCurrentTask()->name, "b");
    // The earlier report does not carry over to b.
    q.triggerTask({{"category", "other"}});
    EXPECT_FALSE(q.triggerFinished(json::object()));
    EXPECT_EQ(q.status, "active");
    q.triggerTask({{"category", "event"}, {"eventName", "B"}});
    EXPECT_TRUE(q.triggerFinished({{"npc", "Hanif"}}));
    EXPECT_EQ(q.status, "finished");
}

class QuestManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Script::scene.reset();
        platform::log().clear();
        alerts = Script::scene.addEventListener("displayAlertMessage", [this](nlohmann::json& e) { shown.push_back(e); });
        manager = std::make_unique<Script::Game::Fields::QuestManager>(ctx, nullptr);
        manager->wallClock = [this] { return ++clock; };
    }
    void TearDown() override {
        Script::scene.removeEventListener("displayAlertMessage", alerts);
        manager.reset();
        Script::scene.reset();
    }
    FakeContext ctx;
    std::unique_ptr<Script::Game::Fields::QuestManager> manager;
    std::vector<nlohmann::json> shown;
    int alerts = 0;
    double clock = 0;
};

json goRow(const char* name, const char* map, json active = {{"auto", true}}) {
    return {{"name", name},
            {"isMainQuest", true},
            {"activeTrigger", active},
            {"finishedTrigger", {{"auto", true}}},
            {"tasks", {{{"name", std::string(name) + "1"}, {"category", "goto"}, {"map", map}}}}};
}

TEST_F(QuestManagerTest, TheAcceptedAlertStaysLongerForATownspersonsOffer) {
    manager->rows = {{"auto-one", goRow("auto-one", "x")}, {"offered", goRow("offered", "y", {{"npc", "Yaqin"}})}};
    manager->initialize();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["subMode"], "accepted");
    EXPECT_EQ(shown[0]["hideDelay"], 3000);
    EXPECT_TRUE(manager->available.count("offered"));
    nlohmann::json take{{"npc", "Yaqin"}};
    manager->activeQuestTrigger(take);
    EXPECT_EQ(take["result"], "offered");
    EXPECT_EQ(shown.back()["hideDelay"], 8000);
}

// A townsperson placed when its map is read asks which mark it carries: the helper of a main
// quest's current task carries the mark of a quest under way, also after the task began on another map.
TEST_F(QuestManagerTest, AHelperPlacedWithItsMapCarriesTheMarkOfTheTaskItHelps) {
    json row = goRow("brother", "snake");
    row["tasks"].push_back({{"name", "brother2"}, {"category", "event"}, {"eventName", "Ask"}, {"helper", {"Dunia-req"}}});
    json side = row;
    side["isMainQuest"] = false;
    for (auto [isMain, mark] : {std::pair{true, json("quest-progress")}, std::pair{false, json()}}) {
        SCOPED_TRACE(isMain ? "main quest" : "side quest");
        manager->rows = {{"brother", isMain ? row : side}};
        manager->initialize();
        nlohmann::json arrive{{"category", "goto"}, {"map", "snake"}};
        manager->taskQuestTrigger(arrive);
        ASSERT_EQ(manager->active.at("brother")->getCurrentTask()->name, "brother2");
        std::vector<json> marks;
        int l = Script::scene.addEventListener("callNPCFunction", [&](nlohmann::json& e) {
            if (e.value("npc", "") == "Dunia-req") marks.push_back(e["params"]);
        });
        manager->updateQuestMark(nlohmann::ordered_json{{"alias", "Dunia-req"}});
        Script::scene.removeEventListener("callNPCFunction", l);
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0], mark.is_null() ? json::array() : json::array({mark}));
    }
}

// A story step keeps its helper's mark while another quest, taken later, is on the panel:
// the step reached off the panel marks him at once, and he loses it when the step is done.
TEST_F(QuestManagerTest, AStoryStepOffThePanelMarksItsHelperWhileItIsOpen) {
    json older = goRow("nightjar", "tariq");
    older["tasks"].push_back({{"name", "nightjar2"}, {"category", "goto"}, {"map", "market"}, {"helper", {"Jameel"}}});
    older["tasks"].push_back({{"name", "nightjar3"}, {"category", "goto"}, {"map", "home"}});
    manager->rows = {{"nightjar", older}, {"armadillo", goRow("armadillo", "burrow", {{"npc", "Yaqin"}})}};
    std::string panel;
    std::vector<json> jameel;
    const int panelListener = Script::scene.addEventListener(
        "updateRecentTask", [&panel](nlohmann::json& e) { panel = e.value("taskName", std::string()); });
    const int marks = Script::scene.addEventListener("callNPCFunction", [&jameel](nlohmann::json& e) {
        if (e.value("npc", "") == "Jameel") jameel.push_back(e["params"]);
    });
    manager->initialize();
    nlohmann::json take{{"npc", "Yaqin"}};
    manager->activeQuestTrigger(take);
    ASSERT_EQ(panel, "armadillo1");
    EXPECT_TRUE(jameel.empty());
    nlohmann::json arrive{{"category", "goto"}, {"map", "tariq"}};
    manager->taskQuestTrigger(arrive);
    ASSERT_EQ(manager->active.at("nightjar")->getCurrentTask()->name, "nightjar2");
    EXPECT_EQ(panel, "armadillo1") << "the newer quest stays on the panel";
    ASSERT_FALSE(jameel.empty()) << "the step off the panel marks no one";
    EXPECT_EQ(jameel.back(), json::array({"quest-progress"}));
    manager->updateQuestMark(nlohmann::ordered_json{{"alias", "Jameel"}}); // his map read again
    EXPECT_EQ(jameel.back(), json::array({"quest-progress"}));
    arrive = {{"category", "goto"}, {"map", "market"}};
    manager->taskQuestTrigger(arrive);
    ASSERT_EQ(manager->active.at("nightjar")->getCurrentTask()->name, "nightjar3");
    EXPECT_EQ(jameel.back(), json::array()) << "the step done, his mark goes";
    Script::scene.removeEventListener("updateRecentTask", panelListener);
    Script::scene.removeEventListener("callNPCFunction", marks);
}

// Every step of the story that names a helper marks him while it is open, with the quest
// taken last on the panel, whichever quest that is: each quest of the table at each such step.
TEST_F(QuestManagerTest, EveryStoryStepMarksItsHelperWhileItIsOpenOnThePanelOrNot) {
    const auto& table = Text::Quests::rows();
    int checked = 0;
    std::string failing;
    for (const auto& [id, row] : table.items()) {
        if (!row.value("isMainQuest", false) || !row.contains("tasks")) continue;
        for (size_t i = 0; i < row["tasks"].size(); ++i) {
            const auto& helpers = row["tasks"][i].value("helper", json::array());
            if (helpers.empty()) continue;
            json step = row;
            step["activeTrigger"] = {{"auto", true}};
            step["availableTrigger"] = json::object();
            manager = std::make_unique<Script::Game::Fields::QuestManager>(ctx, nullptr);
            manager->wallClock = [this] { return ++clock; };
            manager->rows = {{id, step}};
            manager->initialize();
            ASSERT_TRUE(manager->active.count(id)) << id;
            auto& q = *manager->active.at(id);
            q.currentTaskIndex = static_cast<int>(i) + 1;
            // A quest taken later holds the panel.
            json later = goRow("later", "elsewhere");
            manager->active["later"] = std::make_shared<Quest>(later, ctx);
            manager->active["later"]->take(false);
            manager->active["later"]->activeTimeStamp = 1e12;
            std::map<std::string, json> marks;
            const int l = Script::scene.addEventListener("callNPCFunction", [&marks](nlohmann::json& e) {
                marks[e.value("npc", "")] = e["params"];
            });
            manager->notifyRecentTaskHUD();
            Script::scene.removeEventListener("callNPCFunction", l);
            for (const auto& h : helpers) {
                ++checked;
                const std::string who = h.get<std::string>();
                if (!marks.count(who) || marks[who].empty())
                    failing += "\n  " + id + " step " + std::to_string(i + 1) + ": " + who + " wears no mark";
            }
        }
    }
    EXPECT_GT(checked, 10);
    EXPECT_TRUE(failing.empty()) << checked << " helpers checked:" << failing;
}

// The armadillo handed in before the dagger's djinn has woken: his line is left out of the
// thanks, and said once the hero knows him.
TEST_F(QuestManagerTest, ADjinnTheHeroHasNotMetSaysNothingInAQuestsLines) {
    struct Knows : FakeContext {
        bool ziv = false;
        bool knowsDjinn(const std::string& d) const override { return d != "ziv" || ziv; }
    } knows;
    json row = goRow("armadillo", "burrow", {{"npc", "Yaqin"}});
    row["finishedTrigger"] = {{"npc", "Yaqin"}};
    row["dialogs"] = {{{"finished", {{{"name", "Yaqin"}, {"text", "thanks"}},
                                     {{"name", "/d[ziv]"}, {"text", "without me"}},
                                     {{"name", "Yaqin"}, {"text", "a ring"}}}}}};
    for (const bool met : {false, true}) {
        SCOPED_TRACE(met ? "Ziv met" : "Ziv not met yet");
        knows.ziv = met;
        manager = std::make_unique<Script::Game::Fields::QuestManager>(knows, nullptr);
        manager->wallClock = [this] { return ++clock; };
        manager->rows = {{"armadillo", row}};
        manager->initialize();
        nlohmann::json take{{"npc", "Yaqin"}};
        manager->activeQuestTrigger(take);
        nlohmann::json arrive{{"category", "goto"}, {"map", "burrow"}};
        manager->taskQuestTrigger(arrive);
        nlohmann::json talk{{"npc", "Yaqin"}, {"partner", "hero"}};
        manager->getQuestDialog(talk);
        ASSERT_TRUE(talk["dialog"].is_array()) << talk.dump();
        std::vector<std::string> said;
        for (const auto& l : talk["dialog"]) said.push_back(l["text"]);
        const std::vector<std::string> heard = met ? std::vector<std::string>{"thanks", "without me", "a ring"}
                                                   : std::vector<std::string>{"thanks", "a ring"};
        EXPECT_EQ(said, heard);
    }
    manager.reset(); // it reads the context that ends with this test
}

// The panel's count moves with each kill of the run, as the quest page's does.
TEST_F(QuestManagerTest, AKillMovesTheCountThePanelShows) {
    json row = killRow(3, 0);
    row["isMainQuest"] = true;
    row["activeTrigger"] = {{"auto", true}};
    manager->rows = {{"coop", row}};
    std::string panel;
    const int panelListener = Script::scene.addEventListener(
        "updateRecentTask", [&panel](nlohmann::json& e) { panel = e.value("taskDescription", std::string()); });
    manager->initialize();
    ctx.map = "DungeonCoop";
    manager->taskQuestOnDungeon({{"dungeon", "DungeonCoop"}, {"result", "started"}});
    nlohmann::json kill{{"category", "kill"}, {"enemy", "scorpion"}};
    manager->taskQuestTrigger(kill);
    EXPECT_NE(panel.find("Scorpion (1//3)"), std::string::npos) << panel;
    manager->taskQuestTrigger(kill);
    EXPECT_NE(panel.find("Scorpion (2//3)"), std::string::npos) << panel;
    Script::scene.removeEventListener("updateRecentTask", panelListener);
}

// Both quests end on the one report, to one fanfare.
TEST_F(QuestManagerTest, EveryActiveQuestSeesEveryReport) {
    manager->rows = {{"a", goRow("a", "tariq")}, {"b", goRow("b", "tariq")}};
    std::vector<std::string> sounds;
    manager->playSound = [&](const std::string& name) { sounds.push_back(name); };
    manager->initialize();
    ASSERT_EQ(manager->active.size(), 2u);
    EXPECT_TRUE(sounds.empty());
    nlohmann::json arrive{{"category", "goto"}, {"map", "tariq"}};
    manager->taskQuestTrigger(arrive);
    EXPECT_EQ(sounds, std::vector<std::string>{"lvl-up"});
    EXPECT_TRUE(manager->active.empty());
    EXPECT_TRUE(manager->finished.count("a") && manager->finished.count("b"));
    EXPECT_EQ(manager->completed.size(), 2u);
    EXPECT_EQ(manager->mainQuestFinished, 2);
}

// A townsperson who first asks for goods and then sends the hero on takes the
// goods when they are handed in, not only at the quest's end; a report before
// they are all in the bag takes nothing and moves nothing.
TEST_F(QuestManagerTest, GoodsHandedInOnTheWayToTheNextTaskLeaveTheBag) {
    json row = goRow("charm", "tariq2", {{"npc", "Ziba"}});
    row["isMainQuest"] = false;
    row["finishedTrigger"] = {{"npc", "Ziba"}};
    row["tasks"] = {{{"name", "charm1"}, {"category", "get"}, {"items", {{"snake-skin", 50}, {"fang", 20}}}},
                    {{"name", "charm2"}, {"category", "clear"}, {"dungeon", "DungeonToad"}}};
    manager->rows = {{"charm", row}};
    manager->initialize();
    nlohmann::json take{{"npc", "Ziba"}};
    manager->activeQuestTrigger(take);
    ASSERT_TRUE(manager->active.count("charm"));
    std::vector<json> discarded;
    int l = Script::scene.addEventListener("discardItem", [&](nlohmann::json& e) { discarded.push_back(e); });
    const auto report = [&] {
        nlohmann::json r{{"npc", "Ziba"}};
        manager->finishedQuestTrigger(r);
    };
    ctx.held = {{"snake-skin", 50}, {"fang", 19}};
    nlohmann::json got{{"category", "get"}};
    manager->taskQuestTrigger(got);
    report();
    EXPECT_TRUE(discarded.empty()) << "a fang short";
    EXPECT_EQ(manager->active.at("charm")->getCurrentTask()->name, "charm1");
    ctx.held["fang"] = 20;
    manager->taskQuestTrigger(got);
    report();
    Script::scene.removeEventListener("discardItem", l);
    EXPECT_EQ(manager->active.at("charm")->getCurrentTask()->name, "charm2");
    std::map<std::string, int> gone;
    for (const auto& e : discarded) gone[e["itemName"].get<std::string>()] += e["num"].get<int>();
    EXPECT_EQ(gone, (std::map<std::string, int>{{"fang", 20}, {"snake-skin", 50}}));
}

// A dump of the game must not move it: a buy task counts on a purchase, never on a probe.
TEST_F(QuestManagerTest, AProbeReadsABuyTaskWithoutCountingTheBag) {
    json row = goRow("stock", "tariq");
    row["tasks"] = {{{"name", "potions"}, {"category", "buy"}, {"items", {{"red-pot1", 3}}}}};
    manager->rows = {{"stock", row}};
    manager->initialize();
    ASSERT_TRUE(manager->active.count("stock"));
    ctx.held["red-pot1"] = 5; // held, but not bought while the task was on
    const auto probed = manager->probe()["active"]["stock"];
    EXPECT_EQ(probed["taskFinished"], false);
    EXPECT_NE(probed["progress"].get<std::string>().find("(0//3)"), std::string::npos) << probed["progress"];
    EXPECT_FALSE(manager->active.at("stock")->getCurrentTask()->isFinished(false).first) << "the probe counted the bag";
    nlohmann::json bought{{"category", "buy"}, {"item", "red-pot1"}};
    manager->taskQuestTrigger(bought);
    EXPECT_TRUE(manager->finished.count("stock")) << "a purchase still counts";
}

TEST_F(QuestManagerTest, AQuestRowWithAnUnknownTaskKindKeepsItsOtherTasks) {
    json row = goRow("odd", "tariq");
    row["tasks"].push_back({{"name", "odd2"}, {"category", "juggle"}});
    manager->rows = {{"odd", row}};
    manager->initialize();
    ASSERT_TRUE(manager->active.count("odd"));
    EXPECT_EQ(manager->active["odd"]->tasks.size(), 1u);
    bool logged = false;
    for (auto& l : platform::log().lines())
        if (l.message.find("unknown kind \"juggle\"") != std::string::npos) logged = true;
    EXPECT_TRUE(logged);
}

TEST_F(QuestManagerTest, ASaveRoundTripsAndBrokenRecordsAreRepaired) {
    manager->rows = {{"a", goRow("a", "tariq")}, {"b", goRow("b", "x", {{"npc", "N"}})}};
    manager->initialize();
    json slot;
    manager->save(slot);
    manager->active.clear();
    manager->load(slot);
    EXPECT_TRUE(manager->active.count("a"));
    EXPECT_EQ(manager->active["a"]->currentTaskIndex, 1);
    EXPECT_TRUE(manager->available.count("b"));

    json broken = slot;
    broken["QuestManager"]["active"]["a"]["currentTaskIndex"] = "first";
    broken["QuestManager"]["available"]["b"] = 7;
    broken["QuestManager"]["locked"]["ghost"] = json::object();
    manager->load(broken);
    manager->goOnFromTheStory();
    ASSERT_TRUE(manager->active.count("a"));
    EXPECT_EQ(manager->active["a"]->currentTaskIndex, 1); // put back at its first task
    EXPECT_TRUE(manager->available.count("b"));           // rebuilt as new, then unlocked again
    EXPECT_FALSE(manager->locked.count("ghost"));

    manager->load(json{{"QuestManager", "nonsense"}});
    EXPECT_TRUE(manager->active.count("a")); // a fresh start of quests
}

// A new game that starts with a main quest finished, as a later chapter's slot
// does: the townspeople's quests its taking opened are offered, as are those its
// finish opened; a quest opened by a quest still to come stays locked.
TEST_F(QuestManagerTest, AMainQuestANewGameStartsFinishedOpensWhatItsTakingOpened) {
    json recruit = goRow("recruit", "hall");
    recruit["availableTrigger"] = {{"event", "Join-The-Rebels"}};
    const auto side = [](const char* id, const char* npc, json opens) {
        json row = goRow(id, "tariq", {{"npc", npc}});
        row["isMainQuest"] = false;
        row["availableTrigger"] = std::move(opens);
        return row;
    };
    manager->rows = {{"recruit", recruit},
                     {"armourer", side("armourer", "Raees", {{"questStarted", "recruit"}})},
                     {"after", side("after", "Hanif", {{"questFinished", "recruit"}})},
                     {"later", side("later", "Yaqin", {{"questStarted", "siege"}})}};
    manager->newGameFinished = {"recruit"};
    manager->initialize();
    EXPECT_TRUE(manager->finished.count("recruit"));
    EXPECT_TRUE(manager->available.count("armourer")) << "opened when the quest was taken";
    EXPECT_TRUE(manager->available.count("after"));
    EXPECT_TRUE(manager->locked.count("later"));
    EXPECT_FALSE(manager->active.count("recruit") || manager->available.count("recruit"));
}

// A slot that names a side quest the table lacks, or a task a side quest does not
// have: one line, the saved record is dropped and the quest starts over as new.
TEST_F(QuestManagerTest, ASideQuestSavedPastItsTasksOrWithoutARowIsDroppedWithOneLine) {
    json side = goRow("side", "tariq", {{"npc", "Kareem3"}});
    side["isMainQuest"] = false;
    side["tasks"].push_back({{"name", "side2"}, {"category", "goto"}, {"map", "tariq2"}});
    manager->rows = {{"side", side}};
    manager->initialize();
    nlohmann::json take{{"npc", "Kareem3"}};
    manager->activeQuestTrigger(take);
    ASSERT_TRUE(manager->active.count("side"));
    json slot;
    manager->save(slot);
    struct Case {
        const char* what;
        const char* set;
        json index; // null: the saved record keeps its index
        const char* quest;
        bool kept;
    };
    const Case cases[] = {
        {"past its last task", "active", 3, "side", false},
        {"before its first", "active", 0, "side", false},
        {"far past, as a fraction", "finished", 1e300, "side", false},
        {"a side quest without a row", "available", nullptr, "side-quest-99", false},
        {"its second task", "active", 2, "side", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::log().clear();
        json saved = slot;
        if (c.index.is_null()) {
            saved["QuestManager"][c.set][c.quest] = saved["QuestManager"]["active"]["side"];
            saved["QuestManager"]["active"].erase("side");
        } else {
            saved["QuestManager"]["active"].erase("side");
            saved["QuestManager"][c.set][c.quest] = slot["QuestManager"]["active"]["side"];
            saved["QuestManager"][c.set][c.quest]["currentTaskIndex"] = c.index;
        }
        manager->load(saved);
        manager->goOnFromTheStory();
        int lines = 0;
        for (auto& l : platform::log().lines())
            if (l.message.find(std::string("\"") + c.quest + "\"") != std::string::npos) ++lines;
        EXPECT_EQ(lines, c.kept ? 0 : 1);
        if (c.kept) {
            ASSERT_TRUE(manager->active.count("side"));
            EXPECT_EQ(manager->active["side"]->currentTaskIndex, 2);
        } else {
            EXPECT_FALSE(manager->finished.count(c.quest) || manager->completed.count("side-quest-99"));
            // The quest the table has starts over: offered again by its NPC.
            EXPECT_TRUE(manager->available.count("side"));
            EXPECT_FALSE(manager->active.count("side"));
            EXPECT_EQ(manager->available.count("side-quest-99") + manager->locked.count("side-quest-99"), 0u);
        }
    }
}

// The road's random quests as the table gives them: taken the moment their
// encounter has played, done by their own task only (Akeem's talk, a run of
// the toad cave cleared, arriving in Tariq and not its later copy), paid and
// offered again; locked again before the encounter plays anew, they wait for
// it, and are taken anew when it has played.
TEST_F(QuestManagerTest, ARandomQuestIsTakenByItsEncounterAndTakenAnewWhenItPlaysAgain) {
    const auto& table = Text::Quests::rows();
    const struct {
        const char* id;
        const char *category, *elsewhere, *done; // the task's kind; whom or where it is done, and where not
    } cases[] = {
        {"RandomQuest1", "talk", "Alzeem", "Akeem"},
        {"RandomQuest2", "clear", "DungeonDillo", "DungeonToad"},
        {"RandomQuest3", "goto", "tariq2", "tariq"},
        {"RandomQuest5", "goto", "tariq2", "tariq"},
    };
    // A talk, an arrival, or a dungeon run from its start to its clear.
    auto doAt = [this](const std::string& category, const std::string& where) {
        if (category != "clear") {
            nlohmann::json e{{"category", category}, {category == "talk" ? "npc" : "map", where}};
            manager->taskQuestTrigger(e);
            return;
        }
        ctx.map = where;
        manager->taskQuestOnDungeon({{"dungeon", where}, {"result", "started"}});
        nlohmann::json cleared{{"category", "clear"}, {"dungeon", where}};
        manager->taskQuestTrigger(cleared);
        manager->taskQuestOnDungeon({{"dungeon", where}, {"result", "finished"}});
        ctx.map = "tariq";
    };
    for (const auto& c : cases) {
        const char* id = c.id;
        SCOPED_TRACE(id);
        ASSERT_TRUE(table.contains(id));
        const std::string n = std::string(id).substr(11);
        manager->rows = {{id, table[id]}};
        manager->initialize();
        ASSERT_TRUE(manager->locked.count(id));
        nlohmann::json played{{"event", "RandomEvent" + n}};
        manager->availableQuestTrigger(played);
        ASSERT_TRUE(manager->active.count(id)) << "taken at once";
        doAt(c.category, c.elsewhere);
        EXPECT_TRUE(manager->active.count(id)) << "another talk or place does not count";
        doAt(c.category, c.done);
        EXPECT_FALSE(manager->active.count(id));
        EXPECT_TRUE(manager->completed.count(id)) << "its reward waits";
        EXPECT_TRUE(manager->available.count(id)) << "repeatable";
        // The world map locks it before its encounter plays again.
        manager->lockSideQuest(id);
        nlohmann::json other{{"event", "Some-Other-Scene"}};
        manager->availableQuestTrigger(other);
        EXPECT_TRUE(manager->locked.count(id)) << "it waits for its encounter";
        EXPECT_FALSE(manager->active.count(id));
        manager->availableQuestTrigger(played);
        ASSERT_TRUE(manager->active.count(id)) << "taken anew";
        EXPECT_EQ(manager->active[id]->currentTaskIndex, 1);
        EXPECT_FALSE(manager->active[id]->isCurrentTaskFinished());
    }
}

// Quests taken within one second of the clock, or after one a slot stamped ahead of it: the
// task panel names the one taken last, as it does when the clock moves between them.
TEST_F(QuestManagerTest, TheQuestTakenLastIsOnThePanelEvenWithinOneSecond) {
    std::string panel;
    const int panelListener = Script::scene.addEventListener(
        "updateRecentTask", [&panel](nlohmann::json& e) { panel = e.value("taskName", std::string()); });
    manager->wallClock = [] { return 500.0; };
    manager->rows = {{"b-first", goRow("b-first", "x")},
                     {"a-second", goRow("a-second", "y", {{"npc", "Yaqin"}})},
                     {"c-third", goRow("c-third", "z", {{"npc", "Hanif"}})}};
    manager->initialize();
    ASSERT_EQ(panel, "b-first1");
    nlohmann::json take{{"npc", "Yaqin"}};
    manager->activeQuestTrigger(take);
    EXPECT_EQ(panel, "a-second1") << "taken in the same second as the first";
    manager->active["a-second"]->activeTimeStamp = 900; // a slot written by a clock ahead of this one
    take = {{"npc", "Hanif"}};
    manager->activeQuestTrigger(take);
    EXPECT_EQ(panel, "c-third1");
    Script::scene.removeEventListener("updateRecentTask", panelListener);
}

// A chain quest of three story scenes, saved in a state the story does not know:
// it goes on at the first scene still to play, with one line, never back at a
// scene that has played (whose task could then never be done); the task panel
// shows the task it goes on at, not the one the slot named.
TEST_F(QuestManagerTest, AChainQuestInAnUnknownStateGoesOnAtTheFirstSceneStillToPlay) {
    std::string panel;
    const int panelListener = Script::scene.addEventListener(
        "updateRecentTask", [&panel](nlohmann::json& e) { panel = e.value("taskName", std::string()); });
    json row = goRow("chain", "x");
    row["tasks"] = json::array();
    for (const char* e : {"Scene-One", "Scene-Two", "Scene-Three"})
        row["tasks"].push_back({{"name", std::string("chain-") + e}, {"category", "event"}, {"eventName", e}});
    manager->rows = {{"chain", row}};
    manager->initialize();
    json slot;
    manager->save(slot);
    struct Case {
        json index;
        std::vector<std::string> played;
        int expected;
        bool logged;
    };
    const Case cases[] = {
        {9, {"Scene-One"}, 2, true},                       // past its last task
        {"second", {}, 1, true},                           // not a task number
        {1, {"Scene-One", "Scene-Two"}, 3, true},          // waits on a scene that has played
        {2, {"Scene-One"}, 2, false},                      // a state it knows: kept
        {9, {"Scene-One", "Scene-Two", "Scene-Three"}, 3, true}, // all played: its last
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index.dump() + " with " + std::to_string(c.played.size()) + " played");
        platform::log().clear();
        manager->startedEvents = [&c] { return c.played; };
        json saved = slot;
        saved["QuestManager"]["active"]["chain"]["currentTaskIndex"] = c.index;
        manager->load(saved);
        manager->goOnFromTheStory();
        ASSERT_TRUE(manager->active.count("chain"));
        EXPECT_EQ(manager->active["chain"]->currentTaskIndex, c.expected);
        EXPECT_EQ(panel, manager->active["chain"]->getCurrentTask()->name);
        int lines = 0;
        for (auto& l : platform::log().lines())
            if (l.message.find("quest \"chain\"") != std::string::npos) ++lines;
        EXPECT_EQ(lines, c.logged ? 1 : 0);
    }
    Script::scene.removeEventListener("updateRecentTask", panelListener);
}

// A quest that opens with a dungeon's clear and goes on with two scenes, saved still waiting
// on a scene that has played: it goes on after that scene, not back at the clear, which the
// story record cannot tell and the scene could not have played without.
TEST_F(QuestManagerTest, AQuestWhoseSceneFollowsAClearGoesOnAfterThatScene) {
    json row = goRow("brother", "x");
    row["tasks"] = {{{"name", "brother-1"}, {"category", "clear"}, {"dungeon", "Gorge"}},
                    {{"name", "brother-2"}, {"category", "event"}, {"eventName", "Ask"}},
                    {{"name", "brother-3"}, {"category", "event"}, {"eventName", "Meet"}}};
    manager->rows = {{"brother", row}};
    manager->initialize();
    json slot;
    manager->save(slot);
    slot["QuestManager"]["active"]["brother"]["currentTaskIndex"] = 2;
    manager->startedEvents = [] { return std::vector<std::string>{"Ask"}; };
    manager->load(slot);
    manager->goOnFromTheStory();
    ASSERT_TRUE(manager->active.count("brother"));
    EXPECT_EQ(manager->active["brother"]->currentTaskIndex, 3);
}

// Balir takes the hero in at the end of the chapter's opening and the rebels'
// briefing is where they trust him: between the two the quest stands on the
// panel whenever no newer main quest does, and the townsfolk's quests it opens
// are offered from the start.
TEST_F(QuestManagerTest, JoiningTheRebelsRunsFromTheHallToTheBriefingAndOpensTheirTownsfolksQuests) {
    std::string panel;
    const int panelListener = Script::scene.addEventListener(
        "updateRecentTask", [&panel](nlohmann::json& e) { panel = e.value("taskName", std::string()); });
    manager->rows = *platform::data().get("Text.Quests");
    manager->initialize();
    auto played = [this](const char* event) {
        nlohmann::json task{{"category", "event"}, {"eventName", event}};
        manager->taskQuestTrigger(task);
        nlohmann::json opened{{"event", event}};
        manager->availableQuestTrigger(opened);
    };
    const char* const offered[] = {"side-quest-18", "side-quest-27", "side-quest-28"};
    played("Golem-End");
    EXPECT_TRUE(manager->locked.count("recruitment")) << "not before the hero reaches the rebels";
    for (const char* q : offered) EXPECT_TRUE(manager->locked.count(q)) << q;

    played("Chapter2-Start");
    ASSERT_TRUE(manager->active.count("recruitment"));
    EXPECT_TRUE(manager->active["recruitment"]->isMainQuest);
    EXPECT_EQ(panel, "recruitment");
    for (const char* q : offered) EXPECT_TRUE(manager->available.count(q)) << q;

    played("Letter-Quest-Start");
    EXPECT_EQ(panel, "letter-quest1") << "the newer quest's step";
    for (const char* e : {"Letter-Quest-Wife", "Letter-Quest-End", "Living-Desert-Start", "GreatSandman-End"}) {
        played(e);
        EXPECT_TRUE(manager->active.count("recruitment")) << e;
    }
    played("Hadjara-Clue");
    EXPECT_FALSE(manager->active.count("recruitment"));
    EXPECT_TRUE(manager->finished.count("recruitment"));
    EXPECT_EQ(panel, "circus-clue1") << "the briefing's own quests follow";
    Script::scene.removeEventListener("updateRecentTask", panelListener);
}

// An offering handed in halfway through a quest is taken then, not kept until
// the quest's end: the next task starts with the bag as the giver left it.
TEST_F(QuestManagerTest, ItemsHandedInForAnEarlierTaskLeaveTheBagThenAndNotAgain) {
    manager->rows = {{"offering",
                      {{"isMainQuest", false},
                       {"activeTrigger", {{"npc", "Devotee"}}},
                       {"finishedTrigger", {{"npc", "Devotee"}}},
                       {"tasks",
                        {{{"name", "tongues"}, {"category", "get"}, {"items", {{"toad-tongue", 30}}}},
                         {{"name", "hollow"}, {"category", "clear"}, {"dungeon", "DungeonSnake"}}}}}}};
    manager->initialize();
    std::vector<nlohmann::json> taken;
    const int discard = Script::scene.addEventListener("discardItem", [&taken](nlohmann::json& e) { taken.push_back(e); });
    nlohmann::json take{{"npc", "Devotee"}};
    manager->activeQuestTrigger(take);
    ctx.held["toad-tongue"] = 34;
    nlohmann::json counted{{"category", "get"}};
    manager->taskQuestTrigger(counted);
    ASSERT_TRUE(manager->active.at("offering")->isCurrentTaskFinished());
    nlohmann::json report{{"npc", "Devotee"}};
    manager->finishedQuestTrigger(report);
    EXPECT_EQ(manager->active.at("offering")->getCurrentTask()->name, "hollow");
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0]["itemName"], "toad-tongue");
    EXPECT_EQ(taken[0]["num"], 30) << "the thirty asked for, not the whole stack";
    ctx.map = "DungeonSnake";
    manager->taskQuestOnDungeon({{"dungeon", "DungeonSnake"}, {"result", "started"}});
    nlohmann::json cleared{{"category", "clear"}, {"dungeon", "DungeonSnake"}};
    manager->taskQuestTrigger(cleared);
    manager->taskQuestOnDungeon({{"dungeon", "DungeonSnake"}, {"result", "finished"}});
    ASSERT_TRUE(manager->active.at("offering")->isCurrentTaskFinished());
    report = {{"npc", "Devotee"}};
    manager->finishedQuestTrigger(report);
    EXPECT_TRUE(manager->finished.count("offering"));
    EXPECT_EQ(taken.size(), 1u) << "a clear hands in nothing";
    Script::scene.removeEventListener("discardItem", discard);
}

} // namespace

// The manager holds the quest table itself, not a copy of it, and keeps it whole when the
// texts are read again (a language change): its quests still build from it.
TEST_F(QuestManagerTest, TheQuestTableIsSharedAndOutlivesAReadingOfTheTextsAgain) {
    manager->rows.share(Text::Quests::shared());
    EXPECT_EQ(&*manager->rows, &Text::Quests::rows()) << "the manager copied the table";
    const size_t quests = manager->rows->size();
    ASSERT_GT(quests, 10u);
    Text::Quests::reset();
    manager->initialize();
    EXPECT_EQ(manager->locked.size() + manager->available.size() + manager->active.size() + manager->completed.size(), quests);
    EXPECT_NE(&*manager->rows, &Text::Quests::rows()) << "a new reading is a new table";
}
