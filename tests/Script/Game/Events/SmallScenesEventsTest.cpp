// The small scenes beside the chains on a fake world. The peddler grants the potion
// chosen, refuses "both" eleven times in a run and gives in at the twelfth asking; a
// potion the bag has no room for is owed in the started-event record and handed over
// without the question at the next meeting. The rebel's word on sleeping leaves the
// hero in the hall at its spot; every small scene speaks each line in each language.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>

#include "StoryEvents.h"
#include "../FakeWorld.h"
#include "../StoryClock.h"
#include "Script/Game/Fields/EventManager.h"
#include "Script/Scene.h"

namespace {

using namespace Script::Game;
using nlohmann::json;

// The started-event record is the manager's own: the stage writes to it, the world reads it.
struct RecordStage : testworld::FakeStage {
    // Stays null until SetUp points it at the manager's own set. recordStarted, forgetStarted and
    // PeddlerWorld::hasStarted all dereference it unchecked, so no scene may start before that.
    std::set<std::string>* record = nullptr;
    void recordStarted(const std::string& e) override { record->insert(e); }
    void forgetStarted(const std::string& e) override { record->erase(e); }
};

// Questions answered from a list, then with no answer.
struct AnsweringHud : testworld::FakeHud {
    std::deque<int> answers;
    int asked = 0;
    // A dialog counts as a question when its last line carries options. The answer is put into the
    // inherited option before the base call, so each question gets its own. Once the list is used
    // up the answer is 0, which the peddler takes as a refusal: with answers {3, 2}, a third
    // question would get 0.
    void showDialog(const std::string& npc, const std::vector<Fields::DialogLine>& content, bool isOnEvent,
                    std::function<void(int)> onClose) override {
        if (!content.empty() && !content.back().options.empty()) {
            ++asked;
            option = answers.empty() ? 0 : answers.front();
            if (!answers.empty()) answers.pop_front();
        }
        FakeHud::showDialog(npc, content, isOnEvent, std::move(onClose));
    }
};

// Hands the manager the recording stage and the answering HUD through the virtual getters, so
// tests in this fixture read world.recording and world.answering, not the inherited stageSide and
// hudSide. hasStarted looks in the same set that recordStarted writes, so a scene's record takes
// effect at the next startEvent.
struct PeddlerWorld : testworld::FakeWorld {
    RecordStage recording;
    AnsweringHud answering;
    Fields::StageSide& stage() override { return recording; }
    Fields::HudSide& hud() override { return answering; }
    bool hasStarted(const std::string& e) const override { return recording.record->count(e) > 0; }
};

class SmallScenes : public storytest::StoryEvents<PeddlerWorld> {
protected:
    // The base runs first because the address taken next lies inside the manager.
    void SetUp() override {
        StoryEvents::SetUp();
        world.recording.record = &manager->startedEvent;
        // Plays the bag: the reply goes back through the event's result field. Erasing makes each
        // name in room good for one grant, so a second request for the same potion fails until a
        // test refills room. The request is logged in tried before the outcome is known, so
        // refused potions appear there too.
        listeners.push_back({"acquireItem", Script::scene.addEventListener("acquireItem", [this](json& e) {
                                 const std::string item = e.value("item", "");
                                 tried.push_back(item);
                                 e["result"] = room.erase(item) > 0;
                             })});
        listeners.push_back({"displayAlertMessage", Script::scene.addEventListener("displayAlertMessage", [this](json& e) {
                                 notices.push_back(e.value("text", ""));
                                 // Checked on each notice in any test; a notice without hideDelay
                                 // reads as 0 and fails.
                                 EXPECT_EQ(e.value("hideDelay", 0), 4000);
                             })});
    }
    void TearDown() override {
        // The listeners sit in the global scene and capture this fixture, so they must go before
        // it is destroyed, or a later test's events would call into a dead object.
        for (auto& [name, id] : listeners) Script::scene.removeEventListener(name, id);
        StoryEvents::TearDown();
    }
    // One meeting with the peddler, its questions answered in turn; true when it started.
    bool meet(std::deque<int> answers) {
        // The logs are cleared even when the meeting then fails to start, so they only ever
        // describe the latest call. room and the started-event record are left alone: they carry
        // over from one meeting to the next, and a test that wants a clean start resets them
        // itself.
        world.answering.answers = std::move(answers);
        world.answering.asked = 0;
        world.answering.lines.clear();
        tried.clear();
        notices.clear();
        if (!manager->startEvent("Reset-Potion-Giveaway")) return false;
        storytest::runFor(120000);
        EXPECT_EQ(manager->running(), nullptr) << "the meeting has ended";
        return true;
    }
    // The peddler's lines of the last meeting, by key.
    std::vector<std::string> said() const {
        // Selects the event whose texts getDialog looks up, then turns spoken text back into keys,
        // so expectations hold in whatever language is set. Lines matching none of the five keys
        // are dropped: answering 1 speaks three lines, of which this returns only question1 and
        // after1.
        Text::Chapter1::instance().setCurrentEvent("Reset-Potion-Giveaway");
        std::vector<std::string> keys;
        for (const auto& [who, text] : world.answering.lines)
            for (const char* k : {"question1", "bothAns1", "bothAns2", "after1", "fullAns"})
                if (text == Text::Chapter1::instance().getDialog(k).value_or("?")) keys.push_back(k);
        return keys;
    }
    static std::vector<std::string> times(int n, const std::string& s) { return std::vector<std::string>(n, s); }
    // Answer 3 asks for both potions; 1 is the stat potion and 2 the skill potion.
    static std::deque<int> bothTimes(int n) { return std::deque<int>(n, 3); }
    static std::string found(const std::string& potion) { return "You found 1 " + potion + "!"; }
    std::set<std::string> room{"stat-reset-potion", "skill-reset-potion"};
    std::vector<std::string> tried, notices;
    std::vector<std::pair<std::string, int>> listeners;
};

// Lets the case tables join runs of keys. The left operand is taken by value, so it can be
// extended and returned without touching the caller's vector.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Every refusal of "both" speaks bothAns1 and asks again, so twelve askings give question1, eleven
// times bothAns1, then bothAns2 and after1. With {3, 3, 2} the third question is answered 2, which
// ends it after two refusals.
TEST_F(SmallScenes, ThePeddlerGrantsThePotionChosenAndBothOnlyAtTheTwelfthAsking) {
    const struct {
        const char* what;
        std::deque<int> answers;
        std::vector<std::string> tried, said;
        int asked;
    } cases[] = {
        {"the stat potion", {1}, {"stat-reset-potion"}, {"question1", "after1"}, 1},
        {"the skill potion", {2}, {"skill-reset-potion"}, {"question1", "after1"}, 1},
        {"both refused twice, then one chosen", {3, 3, 2}, {"skill-reset-potion"},
         std::vector<std::string>{"question1"} + times(2, "bothAns1") + std::vector<std::string>{"after1"}, 3},
        {"no answer counts as a refusal", {0, 1}, {"stat-reset-potion"}, {"question1", "bothAns1", "after1"}, 2},
        {"both at the twelfth asking", bothTimes(12), {"stat-reset-potion", "skill-reset-potion"},
         std::vector<std::string>{"question1"} + times(11, "bothAns1") + std::vector<std::string>{"bothAns2", "after1"}, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        manager->startedEvent.clear();
        // The previous case used up what it was granted, so room is refilled along with the
        // cleared record.
        room = {"stat-reset-potion", "skill-reset-potion"};
        ASSERT_TRUE(meet(c.answers));
        EXPECT_EQ(tried, c.tried);
        EXPECT_EQ(said(), c.said);
        EXPECT_EQ(world.answering.asked, c.asked);
        // One notice, naming the first potion granted.
        EXPECT_EQ(notices, std::vector<std::string>{found(c.tried.front() == "stat-reset-potion" ? "Stat Reset Potion"
                                                                                                  : "Skill Reset Potion")});
        EXPECT_FALSE(meet({1})) << "all it grants found room: it is over";
    }
}

// Each case meets the peddler three times: a potion finds no room, there is still none, then there
// is room for both. When both are granted the stat potion is tried first, and if it fails the
// skill potion is not tried and both are owed.
TEST_F(SmallScenes, APotionWithNoRoomIsOwedAndHandedOverWithoutTheQuestionNextTime) {
    const struct {
        const char* what;
        std::deque<int> answers;
        std::set<std::string> room;
        std::vector<std::string> tried;
        const char* owed;
        std::vector<std::string> notices, laterTried;
    } cases[] = {
        {"the stat potion", {1}, {}, {"stat-reset-potion"}, "Reset-Potion-stat", {}, {"stat-reset-potion"}},
        {"both, the skill potion without room", bothTimes(12), {"stat-reset-potion"},
         {"stat-reset-potion", "skill-reset-potion"}, "Reset-Potion-skill", {found("Stat Reset Potion")}, {"skill-reset-potion"}},
        {"both, no room at all: the skill potion not tried", bothTimes(12), {}, {"stat-reset-potion"}, "Reset-Potion-both", {},
         {"stat-reset-potion", "skill-reset-potion"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        manager->startedEvent.clear();
        room = c.room;
        ASSERT_TRUE(meet(c.answers));
        EXPECT_EQ(tried, c.tried);
        EXPECT_EQ(said().back(), "fullAns");
        EXPECT_EQ(notices, c.notices);
        EXPECT_EQ(manager->startedEvent, (std::set<std::string>{c.owed})) << "free to meet again, the kind owed kept";

        // Still no room: owed again, and asked nothing.
        room.clear();
        // No answers are supplied, since an owed potion must skip the question; asked would show
        // it if one came up.
        ASSERT_TRUE(meet({}));
        EXPECT_EQ(world.answering.asked, 0);
        EXPECT_EQ(said(), std::vector<std::string>{"fullAns"});
        EXPECT_EQ(manager->startedEvent, (std::set<std::string>{c.owed}));

        room = {"stat-reset-potion", "skill-reset-potion"};
        ASSERT_TRUE(meet({}));
        EXPECT_EQ(world.answering.asked, 0) << "no question when something is owed";
        // Only what is still owed is tried: in the second case the stat potion was granted at the
        // first meeting, so just the skill potion follows.
        EXPECT_EQ(tried, c.laterTried);
        EXPECT_EQ(said(), std::vector<std::string>{"after1"});
        // The owed kind is gone and the event itself is now recorded, which is why the next
        // meeting does not start.
        EXPECT_EQ(manager->startedEvent, (std::set<std::string>{"Reset-Potion-Giveaway"}));
        EXPECT_FALSE(meet({1}));
    }
}

// Settling one debt removes only its own record: after "both" is handed over, the stat and skill
// records remain.
TEST_F(SmallScenes, TheFirstOwedKindFoundDecidesBothBeforeStatBeforeSkill) {
    manager->startedEvent = {"Reset-Potion-stat", "Reset-Potion-skill", "Reset-Potion-both"};
    ASSERT_TRUE(meet({}));
    EXPECT_EQ(tried, (std::vector<std::string>{"stat-reset-potion", "skill-reset-potion"}));
    EXPECT_EQ(manager->startedEvent,
              (std::set<std::string>{"Reset-Potion-stat", "Reset-Potion-skill", "Reset-Potion-Giveaway"}));
    // Leaves out Reset-Potion-Giveaway so the peddler can be met again. The first meeting emptied
    // room, so this stat potion is refused, but tried still shows which kind was picked.
    manager->startedEvent = {"Reset-Potion-stat", "Reset-Potion-skill"};
    ASSERT_TRUE(meet({}));
    EXPECT_EQ(tried, std::vector<std::string>{"stat-reset-potion"});
}

// The rebel's word: black over the hall, then the hero stands by its west door of section 2.
TEST_F(SmallScenes, TheRebelsWordOnSleepingLeavesTheHeroInTheHall) {
    ASSERT_TRUE(manager->startEvent("Tutorial-Sleep-NR"));
    storytest::runFor(20000);
    EXPECT_EQ(manager->running(), nullptr);
    ASSERT_EQ(world.answering.lines.size(), 1u);
    EXPECT_EQ(world.answering.lines[0].first, "Rebel");
    const auto& calls = world.recording.calls;
    // Gives a call's position, or calls.size() when it is absent. The strict chain black < rebuilt
    // < shown < size therefore proves that all three calls happened as well as their order.
    auto at = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
    const auto black = at("fadeOutToBlack 1000 wait"), rebuilt = at("rebuild rebellion-HQ 2"),
               shown = at("fadeInFromBlack 1000 wait");
    EXPECT_LT(black, rebuilt);
    EXPECT_LT(rebuilt, shown);
    EXPECT_LT(shown, static_cast<long>(calls.size()));
    EXPECT_FALSE(manager->startEvent("Tutorial-Sleep-NR")) << "once only";
}

TEST_F(SmallScenes, EachSmallSceneSpeaksEveryLineInEachLanguage) {
    const struct {
        const char* event;
        size_t lines;
    } cases[] = {{"Reset-Potion-Giveaway", 3}, {"Tutorial-Sleep-NR", 1}, {"TestEvent", 3}, {"simplevent-poo", 1}};
    for (const char* lang : {"0", "1", "2"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.event) + " in language " + lang);
            freshRun(lang);
            world.answering.lines.clear();
            // Answering 1 ends the peddler's talk at the first question. room is not refilled
            // between languages, so the stat potion fits only in the first; later ones end on
            // fullAns in place of after1, and the count of three holds either way.
            world.answering.answers = {1};
            ASSERT_TRUE(manager->startEvent(c.event));
            storytest::runFor(60000);
            EXPECT_EQ(manager->running(), nullptr);
            EXPECT_EQ(world.answering.lines.size(), c.lines);
            EXPECT_EQ(storytest::missingTexts(world.answering.lines), std::vector<std::string>{});
        }
}

} // namespace
