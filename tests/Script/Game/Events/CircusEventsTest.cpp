// The circus chain on a fake world: each scene waits for the one before it and for
// the hour it needs, plays whole in each language at the period it leaves behind, and
// ends where the next step lies; the master's character and Siraj are the hero's
// only once the rebels' talk after the fight is over.
#include <gtest/gtest.h>

#include <algorithm>

#include "StoryEvents.h"

namespace {

using namespace Script::Game;

// The fake stage, also noting the periods, stages, rebuilt maps and grants a scene asks
// for; a grant notes how many lines had been spoken by then.
struct CircusStage : testworld::FakeStage {
    const std::vector<std::pair<std::string, std::string>>* spoken = nullptr;
    void changePeriod(const std::string& p, bool immediate) override {
        period = p;
        note("period " + p + (immediate ? " at once" : ""));
    }
    bool stageMap(const std::string& name, Fields::SceneKind type, const std::optional<std::string>& section,
                  const std::optional<std::string>& portal, const std::optional<std::string>& id,
                  const std::string& p) override {
        FakeStage::stageMap(name, type, section, portal, id, p);
        note("stage " + name + " " + Fields::sceneKindName(type) + " " + section.value_or("") + " " + p);
        return true;
    }
    bool rebuildField(const Fields::StageMap& m) override {
        note("rebuild " + m.name + " " + Fields::sceneKindName(m.type) + " " + m.section.value_or(""));
        return true;
    }
    void changeMap(const nlohmann::json& request) override {
        note("changeMap " + request.value("target", "") + " " + request.value("lastScene", ""));
    }
    void unlockChar(const std::string& n) override { note("char " + n + " after " + std::to_string(spoken->size()) + " lines"); }
    void unlockDjinn(const std::string& d) override { note("djinn " + d + " after " + std::to_string(spoken->size()) + " lines"); }
};

struct CircusWorld : testworld::FakeWorld {
    CircusWorld() { circus.spoken = &hudSide.lines; }
    CircusStage circus;
    Fields::StageSide& stage() override { return circus; }
};

class CircusEvents : public storytest::StoryEvents<CircusWorld> {
protected:
    std::vector<std::string>& calls() { return world.circus.calls; }
    size_t at(const std::string& call) {
        return std::find(calls().begin(), calls().end(), call) - calls().begin();
    }
    bool noted(const std::string& call) { return at(call) < calls().size(); }
};

TEST_F(CircusEvents, EachSceneWaitsForTheOneBeforeAndForItsHour) {
    const struct {
        const char* event;
        std::vector<std::string> started;
        const char* period;
        bool plays;
    } cases[] = {{"Circus-Second", {}, "night", false},
                 {"Circus-Second", {"Circus-Solution"}, "noon", false},
                 {"Circus-Second", {"Circus-Solution"}, "night", true},
                 {"Circus-Lady-First", {"Circus-Solution"}, "night", false},
                 {"Circus-Lady-First", {"Circus-Second"}, "noon", true},
                 {"Circus-Lady-Second", {"Circus-Lady-First"}, "night", false},
                 {"Circus-Lady-Second", {"Circus-Lady-First"}, "noon", true},
                 {"Circus-Lady-Fight", {}, "noon", true},
                 {"Circus-Siraj", {"Circus-Lady-Second"}, "night", false},
                 {"Circus-Siraj", {"Circus-Lady-Fight"}, "night", true},
                 {"Circus-End", {}, "noon", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " at " + c.period);
        manager->startedEvent.clear();
        world.started = c.started;
        world.circus.period = c.period;
        EXPECT_EQ(manager->startEvent(c.event), c.plays);
        EXPECT_EQ(manager->startedEvent.count(c.event), c.plays ? 1u : 0u) << "a refused start leaves no record";
        storytest::runFor(400000);
        ASSERT_EQ(manager->running(), nullptr);
        if (c.plays) {
            EXPECT_FALSE(manager->startEvent(c.event)) << "played once";
        }
    }
}

// Each scene whole in each language: its beats in order, every line written, its
// stages at the period it sets or finds, and its end where the chain goes on.
TEST_F(CircusEvents, EachScenePlaysWholeInEachLanguageAndEndsWhereTheChainGoesOn) {
    const struct {
        const char* event;
        const char* period; // the one found
        int beats;
        size_t lines;
        std::vector<std::string> inOrder;
    } cases[] = {
        {"Circus-Second", "night", 3, 8,
         {"period night at once", "stage carnival City 5 night", "section 2", "section 1", "rebuild carnival City 1"}},
        {"Circus-Lady-First", "noon", 3, 19,
         {"period night at once", "stage carnival City 2 night", "section 1", "rebuild rebellion-HQ City 4"}},
        {"Circus-Lady-Second", "noon", 2, 7, {"period noon at once", "stage carnival City 2 noon", "rebuild carnival City 2"}},
        {"Circus-Lady-Fight", "night", 3, 16,
         {"period night at once", "stage DungeonVulture Battle 12 night", "changeMap Dulshara DungeonVulture"}},
        {"Circus-Siraj", "noon", 3, 24, {"period noon at once", "stage carnival City 1 noon", "rebuild DungeonCarnival Battle 1"}},
        {"Circus-End", "noon", 5, 28,
         {"period night at once", "stage carnival City 1 night", "period noon at once", "stage rebellion-HQ City 1 noon",
          "char circus-master after 28 lines", "djinn siraj after 28 lines", "rebuild rebellion-HQ City 1"}},
    };
    for (const char* lang : {"1", "0", "2"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.event) + " in language " + lang);
            freshRun(lang);
            calls().clear();
            world.circus.period = c.period;
            world.started = {"Circus-Solution", "Circus-Second", "Circus-Lady-First", "Circus-Lady-Fight"};
            ASSERT_TRUE(manager->startEvent(c.event));
            storytest::runFor(400000);
            ASSERT_EQ(manager->running(), nullptr);
            std::vector<int> beats(c.beats);
            for (int i = 0; i < c.beats; ++i) beats[i] = i + 1;
            EXPECT_EQ(storytest::beatsOf(c.event), beats);
            EXPECT_EQ(world.hudSide.lines.size(), c.lines);
            EXPECT_EQ(storytest::missingTexts(world.hudSide.lines), std::vector<std::string>{});
            size_t last = 0;
            for (const auto& call : c.inOrder) {
                const size_t i = at(call);
                ASSERT_LT(i, calls().size()) << call;
                EXPECT_GE(i, last) << call << " out of order";
                last = i;
            }
        }
}

} // namespace
