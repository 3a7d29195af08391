// The quest page: what it lists of the quest manager and in which order,
// what the details offer, claiming and abandoning, and following a quest
// that moves on while the page is open.
#include "PauseMenuFixture.h"

#include "Script/Game/Fields/QuestManager.h"
#include "Script/Game/HUD/PauseMenus/Quest.h"
#include "Script/Game/QuestSystem/Quest.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"

namespace pausetest {
namespace {

using ojson = nlohmann::ordered_json;

// A quest that starts on the event "go-<id>" and has one event task per name.
ojson questRow(const std::string& id, bool main, std::vector<std::string> tasks, ojson extra = ojson::object()) {
    ojson r{{"displayName", "Quest " + id},
            {"description", "The story of " + id},
            {"isMainQuest", main},
            {"difficulty", 2},
            {"reward", {{"gold", 10}, {"exp", 5}, {"ruby", 0}, {"items", {{"red-pot1", 1}}}}},
            {"availableTrigger", {{"event", "go-" + id}}},
            {"activeTrigger", {{"auto", true}}},
            {"finishedTrigger", {{"auto", true}}},
            {"tasks", ojson::array()}};
    for (auto& t : tasks)
        r["tasks"].push_back({{"name", t}, {"displayName", t}, {"category", "event"}, {"eventName", t},
                              {"description", "Do " + t}});
    for (auto& [k, v] : extra.items()) r[k] = v;
    return r;
}

class QuestPageTest : public PauseMenuTest {
protected:
    void SetUp() override {
        PauseMenuTest::SetUp();
        qm = field->QuestManager.get();
        ASSERT_NE(qm, nullptr);
        page = menu->pageAs<PM::Quest>("Quest");
        ASSERT_NE(page, nullptr);
        rows = ojson::object();
        qm->rows = rows;
        qm->newGameFinished.clear();
        qm->startedEvents = nullptr;
        qm->initialize();
    }
    void add(const std::string& id, const ojson& row) {
        rows[id] = row;
        qm->rows = rows;
        qm->initialize(); // rebuilds every quest from the rows
    }
    void start(const std::string& id) { scene.dispatchEvent("availableQuestTrigger", {{"event", "go-" + id}}); }
    // A repeatable quest, finished, is on offer again: taken anew.
    void retake() { scene.dispatchEvent("activeQuestTrigger", {{"auto", true}}); }
    void report(const std::string& eventName) {
        scene.dispatchEvent("taskQuestTrigger", {{"category", "event"}, {"eventName", eventName}});
    }
    json probe() const { return page->probe(); }
    // The pop-up's sentence, as one line.
    std::string shown() const {
        std::string s = popUpText();
        for (size_t at; (at = s.find(" \n")) != std::string::npos;) s.replace(at, 2, " ");
        return s;
    }
    std::vector<std::string> listed() const {
        std::vector<std::string> out;
        const json p = probe();
        for (auto& e : p["entries"]) out.push_back(e["name"].get<std::string>() + (e["isCompleted"] == true ? "*" : ""));
        return out;
    }
    void tapAt(const json& xy) {
        touch("began", xy["x"], xy["y"]);
        touch("ended", xy["x"], xy["y"]);
    }
    // One frame of the runtime, where the open page looks for changes.
    void runtimeFrame() {
        platform::FrameEvent e{0, frameNo, 1000.0 / 60};
        platform::runtime().enterFrame(e);
    }
    Script::Game::Fields::QuestManager* qm = nullptr;
    ojson rows; // the quests' rows this test hands the manager
    PM::Quest* page = nullptr;
};

TEST_F(QuestPageTest, ActiveQuestsComeFirstThenOneClaimableEntryPerUnclaimedFinish) {
    open("Quest");
    EXPECT_TRUE(probe()["entries"].empty());
    EXPECT_EQ(probe()["details"]["visible"], false);
    menu->onCloseClick();

    add("main", questRow("main", true, {"m1", "m2"}));
    add("side", questRow("side", false, {"s1"}, {{"expired", 3}}));
    add("again", questRow("again", false, {"r1"}, {{"isRepeatable", true}}));
    for (auto* id : {"main", "side", "again"}) start(id);
    // The repeatable quest is finished three times without a claim.
    for (int i = 0; i < 3; ++i) {
        report("r1");
        retake();
    }
    ASSERT_EQ(qm->completed.count("again"), 1u);
    open("Quest");
    EXPECT_EQ(listed(), (std::vector<std::string>{"again", "main", "side", "again*", "again*", "again*"}));
    auto p = probe();
    EXPECT_EQ(p["current"], 1);
    EXPECT_EQ(p["entries"][0]["selected"], true);
    EXPECT_EQ(p["entries"][2]["expired"], "3 days");
    EXPECT_EQ(p["entries"][1]["stars"], 2);
    // Claimable entries carry no new mark, and building them clears the flag.
    EXPECT_EQ(p["entries"][3]["isNew"], false);
    EXPECT_FALSE(qm->completed["again"]->isNew);

    struct Case {
        int index;
        bool takeReward, abandon, cleared;
        const char* detail;
    };
    const Case cases[] = {
        {2, false, false, false, "Do m1"}, // an active main quest can be neither claimed nor left
        {3, false, true, false, "Do s1"},  // an active side quest can be left
        {4, true, false, true, nullptr},   // a claimable one is claimed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        tapAt(probe()["entries"][c.index - 1]);
        auto d = probe()["details"];
        EXPECT_EQ(probe()["current"], c.index);
        EXPECT_EQ(d["takeReward"]["visible"], c.takeReward);
        EXPECT_EQ(d["abandon"]["visible"], c.abandon);
        EXPECT_EQ(d["cleared"], c.cleared);
        const std::string want = c.detail ? c.detail : Text::D().longText("PauseMenu6");
        EXPECT_NE(d["detail"].get<std::string>().find(want.substr(0, 6)), std::string::npos) << d["detail"];
    }
    // Looking for a quest that is not listed leaves the selection alone.
    page->movePageByName("nobody");
    EXPECT_EQ(probe()["current"], 4);
    page->movePageByName("again");
    EXPECT_EQ(probe()["current"], 6); // the last entry of that quest
}

TEST_F(QuestPageTest, OpeningAnEntryClearsItsNewMarkForGood) {
    add("side", questRow("side", false, {"s1", "s2"}));
    start("side");
    qm->active["side"]->isNew = true;
    add("other", questRow("other", false, {"o1"}));
    start("other");
    start("side");
    qm->active["side"]->isNew = true;
    open("Quest");
    ASSERT_EQ(listed(), (std::vector<std::string>{"other", "side"}));
    EXPECT_EQ(probe()["entries"][1]["isNew"], true);
    tapAt(probe()["entries"][1]);
    EXPECT_EQ(probe()["entries"][1]["isNew"], false);
    EXPECT_FALSE(qm->active["side"]->isNew);
    // The flag is the quest's: it is saved with it and stays off when the page opens again.
    ojson saved;
    qm->save(saved);
    EXPECT_EQ(saved["QuestManager"]["active"]["side"].value("isNew", true), false);
    menu->onCloseClick();
    open("Quest");
    EXPECT_EQ(probe()["entries"][1]["isNew"], false);
}

TEST_F(QuestPageTest, AClaimPaysOncePerEntryAndAFullBagPaysNothing) {
    add("again", questRow("again", false, {"r1"}, {{"isRepeatable", true}}));
    start("again");
    report("r1");
    retake();
    report("r1");
    ASSERT_EQ(qm->completed["again"]->counter, 2);
    // A full bag: the reward's one item finds no room.
    for (int i = 1; i <= items->capacity; ++i) put(i, "dirk", 1);
    ASSERT_EQ(items->countSpace(), 0);
    open("Quest");
    ASSERT_EQ(listed(), (std::vector<std::string>{"again*", "again*"}));
    tapAt(probe()["entries"][1]);
    tapAt(probe()["details"]["takeReward"]);
    EXPECT_EQ(shown(), Text::D().longText("Reward"));
    answer("ok");
    EXPECT_EQ(items->gold, 0);
    EXPECT_EQ(listed().size(), 2u);
    // Room again: each claim pays once and takes one entry away.
    items->deleteItem(1);
    items->deleteItem(2);
    for (int claim = 1; claim <= 2; ++claim) {
        SCOPED_TRACE(claim);
        tapAt(probe()["entries"][0]);
        tapAt(probe()["details"]["takeReward"]);
        EXPECT_EQ(shown(), Text::D().longText("Reward1"));
        answer("ok");
        EXPECT_EQ(items->gold, 10 * claim);
        EXPECT_EQ(listed().size(), size_t(2 - claim));
        EXPECT_EQ(probe()["current"], 1);
    }
    EXPECT_EQ(qm->completed.count("again"), 0u);
}

TEST_F(QuestPageTest, AbandoningASideQuestSendsItBackToTheOffers) {
    add("side", questRow("side", false, {"s1"}));
    add("main", questRow("main", true, {"m1"}));
    start("side");
    start("main");
    open("Quest");
    ASSERT_EQ(listed(), (std::vector<std::string>{"main", "side"}));
    tapAt(probe()["entries"][1]);
    tapAt(probe()["details"]["abandon"]);
    EXPECT_EQ(shown(), Text::D().longText("Quest1"));
    answer("no");
    EXPECT_EQ(listed().size(), 2u);
    tapAt(probe()["details"]["abandon"]);
    answer("yes");
    EXPECT_EQ(listed(), (std::vector<std::string>{"main"}));
    EXPECT_EQ(probe()["current"], 1);
    EXPECT_EQ(qm->available.count("side"), 1u);
    EXPECT_EQ(qm->active.count("side"), 0u);
}

TEST_F(QuestPageTest, AQuestThatMovesOnWhileThePageIsOpenIsShownAsItNowStands) {
    add("main", questRow("main", true, {"m1", "m2"}));
    add("side", questRow("side", false, {"s1"}));
    start("main");
    start("side");
    open("Quest");
    tapAt(probe()["entries"][0]);
    ASSERT_EQ(probe()["details"]["questName"], "main");
    EXPECT_NE(probe()["details"]["detail"].get<std::string>().find("Do m1"), std::string::npos);
    // The first task is done: the page shows the second one, still on that quest.
    report("m1");
    runtimeFrame();
    EXPECT_EQ(probe()["details"]["questName"], "main");
    EXPECT_NE(probe()["details"]["detail"].get<std::string>().find("Do m2"), std::string::npos) << probe()["details"];
    // The quest ends: it becomes a claimable entry after the active ones.
    report("m2");
    runtimeFrame();
    EXPECT_EQ(listed(), (std::vector<std::string>{"side", "main*"}));
    EXPECT_EQ(probe()["details"]["questName"], "main");
    EXPECT_EQ(probe()["details"]["takeReward"]["visible"], true);
    // Closed, the page does not follow.
    menu->onCloseClick();
    report("s1");
    runtimeFrame();
    EXPECT_EQ(listed(), (std::vector<std::string>{"side", "main*"}));
}

TEST_F(QuestPageTest, ADoneTaskWaitingForItsNpcSaysWhomToMeet) {
    add("main", questRow("main", true, {"m1"},
                         {{"finishedTrigger", {{"npc", "Raees"}, {"npcName", "Raees the Elder"}, {"place", "new-rabab-market"}}}}));
    start("main");
    report("m1");
    ASSERT_TRUE(qm->active.count("main"));
    open("Quest");
    const std::string detail = probe()["details"]["detail"];
    EXPECT_NE(detail.find("Raees the Elder"), std::string::npos) << detail;
    EXPECT_EQ(detail.find("Do m1"), std::string::npos) << detail;
}

// The offer's answers stand still a moment after it appears: the tap that
// closed the line before it does not reject the quest unseen.
// The tap one past the giver's last line lands where Reject stands: the card takes none until it
// has stood on screen a moment, counted from the frame that first drew it, however long that took.
TEST_F(QuestPageTest, AQuestOffersAnswersWaitAMomentBeforeTheyTakeATap) {
    add("armadillo", questRow("armadillo", false, {"a1"}, ojson{{"activeTrigger", {{"npc", "Hanif"}}}}));
    start("armadillo");
    ASSERT_EQ(qm->available.count("armadillo"), 1u);
    for (const int firstFrameMs : {17, 1000}) {
        SCOPED_TRACE("the card's first frame takes " + std::to_string(firstFrameMs) + " ms");
        std::vector<std::string> answers;
        ASSERT_TRUE(hud->PopUp->showQuest("armadillo", [&](const std::string& id) {
            answers.push_back(id);
            Script::Tools::Utils::checkSignal("popup-show-quest");
        }));
        frameNo += firstFrameMs / 17 - 1; // one frame of that length
        frames(1);
        ASSERT_TRUE(hud->PopUp->isOpen());
        press(*hud->PopUp->buttons["no"]);
        EXPECT_TRUE(answers.empty()) << "a tap as the card first shows is not an answer";
        frames(12); // a fifth of a second on screen
        press(*hud->PopUp->buttons["no"]);
        EXPECT_TRUE(answers.empty()) << "a tap the card has shown for a fifth of a second is not an answer";
        EXPECT_TRUE(hud->PopUp->isOpen());
        frames(30); // half a second
        press(*hud->PopUp->buttons["yes"]);
        EXPECT_EQ(answers, std::vector<std::string>{"yes"});
        EXPECT_FALSE(hud->PopUp->isOpen());
    }
}

} // namespace
} // namespace pausetest
