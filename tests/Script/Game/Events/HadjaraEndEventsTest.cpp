// Hadjara's end and the rebels' council on a fake world. Hadjara's end plays
// once from the temple top's clear with no condition of its own: the temple
// top and the town at the hour it finds, the council at noon, every line in
// each language; the cardinal keeps Zima at his side until the hero breaks her
// bond, and the djinn, the Book's pages, the way through the frozen tunnel and
// the chapter's achievement come only as the scene closes in the inventor's
// house. The council on its own plays at noon whatever the hour, and ends with
// zelen and the world map.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "StoryEvents.h"
#include "../FakeWorld.h"
#include "../StoryClock.h"
#include "Script/Game/Creature.h"
#include "Script/Game/Fields/EventManager.h"
#include "Script/Scene.h"
#include "platform/Log.h"

namespace {

using namespace Script::Game;
using nlohmann::json;

// The fake stage, also telling what a scene stages, rebuilds, grants and sounds,
// and making the enemies it adds so that a test can read them.
struct EndStage : storytest::StagingStage {
    Fields::World* world = nullptr;
    std::vector<std::shared_ptr<Creature>> made;
    bool rebuildField(const Fields::StageMap& m) override {
        note("rebuild " + m.name + " " + Fields::sceneKindName(m.type) + " " + m.section.value_or(""));
        return true;
    }
    Creature* addEnemy(const std::string& section, const std::string& kind, double x, double y, int minLevel, int) override {
        note("enemy " + kind + " " + section + " " + std::to_string(int(x)) + " " + std::to_string(int(y)) + " level " +
             std::to_string(minLevel));
        onField.insert(kind);
        made.push_back(std::make_shared<Creature>(*world, "", "", "", "Image.Enemy." + kind + ".stats", true));
        made.back()->name = kind;
        return made.back().get();
    }
    void unlockDjinn(const std::string& d) override { note("djinn " + d); }
    void playSound(const std::string& name) override { note("sound " + name); }
    void changeMap(const json& r) override { note("map " + r.value("target", "") + " at " + r.value("lastScene", "")); }
};

// The HUD, also noting where Zima stands by the cardinal as each line is shown.
struct EndHud : testworld::FakeHud {
    EndStage* stage = nullptr;
    std::vector<std::string> zimaAtLine;
    void showDialog(const std::string& npc, const std::vector<Fields::DialogLine>& content, bool isOnEvent,
                    std::function<void(int)> onClose) override {
        if (!stage->made.empty()) {
            const json& zima = stage->made.front()->stats->other("zimaOnEvent");
            zimaAtLine.push_back(zima.is_string() ? zima.get<std::string>() : "visible");
        }
        FakeHud::showDialog(npc, content, isOnEvent, std::move(onClose));
    }
};

struct EndWorld : testworld::FakeWorld {
    EndWorld() {
        end.world = this;
        endHud.stage = &end;
    }
    EndStage end;
    EndHud endHud;
    Fields::StageSide& stage() override { return end; }
    Fields::HudSide& hud() override { return endHud; }
};

class HadjaraEndEvents : public storytest::StoryEvents<EndWorld> {
protected:
    void SetUp() override {
        StoryEvents::SetUp();
        for (const char* name : {"openPlace", "achievementEvent"})
            listeners.push_back({name, Script::scene.addEventListener(name, [this, name](json& e) {
                                     world.end.note(std::string(name) + " " +
                                                    (e.contains("params") ? e["params"].value("achievementName", "")
                                                                          : e.value("place", "")));
                                 })});
    }
    void TearDown() override {
        for (const auto& [name, id] : listeners) Script::scene.removeEventListener(name, id);
        StoryEvents::TearDown();
    }
    std::vector<std::string>& calls() { return world.end.calls; }
    std::vector<std::string> only(const std::string& kind) {
        std::vector<std::string> out;
        for (const auto& c : calls())
            if (c.rfind(kind, 0) == 0) out.push_back(c);
        return out;
    }
    long at(const std::string& call) {
        auto it = std::find(calls().begin(), calls().end(), call);
        return it == calls().end() ? -1 : long(it - calls().begin());
    }
    void play(const std::string& event, const std::string& lang, const std::string& period) {
        freshRun(lang.c_str());
        world.endHud.lines.clear();
        world.endHud.zimaAtLine.clear();
        calls().clear();
        world.end.made.clear();
        world.end.period = period;
        ASSERT_TRUE(manager->startEvent(event));
        storytest::runFor(600000);
        EXPECT_EQ(manager->running(), nullptr) << "the event has ended";
    }
    static std::vector<int> upTo(int n) {
        std::vector<int> v;
        for (int i = 1; i <= n; ++i) v.push_back(i);
        return v;
    }
    std::vector<std::pair<std::string, int>> listeners;
};

TEST_F(HadjaraEndEvents, HadjarasEndStartsWithNoConditionOfItsOwnAndPlaysOnce) {
    ASSERT_TRUE(manager->startEvent("Hadjara-End")) << "nothing before it is asked for: its trigger is the clear";
    storytest::runFor(600000);
    ASSERT_EQ(manager->running(), nullptr);
    EXPECT_TRUE(manager->startedEvent.count("Hadjara-End"));
    EXPECT_FALSE(manager->startEvent("Hadjara-End")) << "it plays once";
}

// The temple top and the town at the hour the fight left, the council and the
// house it leaves the hero in at noon; every line has its words in each language.
TEST_F(HadjaraEndEvents, HadjarasEndPlaysEveryLineTheTownAtTheHourItFindsAndTheMeetingAtNoon) {
    for (const char* lang : {"0", "1", "2"})
        for (const char* period : {"noon", "night"}) {
            SCOPED_TRACE(std::string("language ") + lang + " at " + period);
            play("Hadjara-End", lang, period);
            EXPECT_EQ(storytest::beatsOf("Hadjara-End"), upTo(15));
            // Five at the temple top, fifteen in the square, forty-seven at the council.
            EXPECT_EQ(world.endHud.lines.size(), 67u);
            EXPECT_EQ(storytest::missingTexts(world.endHud.lines), std::vector<std::string>{});
            EXPECT_EQ(only("stage"), (std::vector<std::string>{"stage hadjara-top City 2 " + std::string(period),
                                                               "stage hadjara City 1 " + std::string(period),
                                                               "stage hadjara-inventor City 1 noon"}));
            EXPECT_LT(at("period noon"), at("stage hadjara-inventor City 1 noon")) << "noon comes before the house";
            EXPECT_EQ(only("rebuild"), std::vector<std::string>{"rebuild hadjara-inventor City 1"});
            EXPECT_EQ(only("enemy"), std::vector<std::string>{"enemy kardinal 2 1570 1230 level 5"});
        }
}

// Zima stays at the cardinal's side through the hero's first line and leaves him
// after the release; she becomes the hero's only in the close, with the Book's
// three pages before her, the frozen tunnel opened before the close, and the
// chapter's achievement sent once the house is rebuilt.
TEST_F(HadjaraEndEvents, TheCardinalKeepsZimaUntilTheReleaseAndTheGrantsComeAsTheSceneCloses) {
    play("Hadjara-End", "1", "night");
    const auto& zima = world.endHud.zimaAtLine;
    ASSERT_GE(zima.size(), 2u);
    EXPECT_EQ(zima[0], "visible") << "beside him as the hero speaks";
    EXPECT_EQ(zima[1], "disappear") << "gone from him once her bond is broken, before his last words";

    const long tunnel = at("openPlace frozen-tunnel"), close = at("rebuild hadjara-inventor City 1");
    ASSERT_GE(tunnel, 0);
    const std::vector<std::string> grants{"char behran", "char cardinal", "char guru", "djinn zima"};
    std::vector<long> where;
    for (const auto& g : grants) where.push_back(at(g));
    for (size_t i = 0; i < where.size(); ++i) {
        EXPECT_GT(where[i], tunnel) << grants[i] << " only in the close";
        if (i) {
            EXPECT_GT(where[i], where[i - 1]) << grants[i];
        }
    }
    EXPECT_LT(where.back(), close);
    EXPECT_GT(at("achievementEvent STY_6_CLEAR_HADJARA"), close);
    EXPECT_EQ(only("djinn"), std::vector<std::string>{"djinn zima"});
}

// With event dialogs skipped the scene runs on its moves, waits and fades alone, to the same close.
TEST_F(HadjaraEndEvents, WithDialogsSkippedHadjarasEndRunsToTheSameClose) {
    world.end.skip = true;
    play("Hadjara-End", "1", "night");
    EXPECT_TRUE(world.endHud.lines.empty());
    EXPECT_EQ(storytest::beatsOf("Hadjara-End"), upTo(15));
    EXPECT_EQ(only("rebuild"), std::vector<std::string>{"rebuild hadjara-inventor City 1"});
    EXPECT_EQ(only("djinn"), std::vector<std::string>{"djinn zima"});
}

// The council on its own: at noon even when started at night, every line in each
// language, the prince's whole last word, and zelen before the world map.
TEST_F(HadjaraEndEvents, TheCouncilOnItsOwnPlaysAtNoonOnceAndEndsWithZelenOnTheWorldMap) {
    for (const char* lang : {"0", "1", "2"}) {
        SCOPED_TRACE(std::string("language ") + lang);
        play("Meeting-In-Hadjara", lang, "night");
        EXPECT_EQ(storytest::beatsOf("Meeting-In-Hadjara"), upTo(7));
        EXPECT_EQ(world.endHud.lines.size(), 48u);
        EXPECT_EQ(storytest::missingTexts(world.endHud.lines), std::vector<std::string>{});
        EXPECT_EQ(only("stage"), std::vector<std::string>{"stage hadjara-inventor City 1 noon"});
        EXPECT_EQ(only("enemy"), std::vector<std::string>{});
        const long zelen = at("djinn zelen"), map = at("map Dulshara at DungeonHamid");
        ASSERT_GE(zelen, 0);
        EXPECT_LT(zelen, map);
        EXPECT_EQ(only("openPlace"), std::vector<std::string>{}) << "the tunnel is Hadjara's end's to open";
    }
    EXPECT_FALSE(manager->startEvent("Meeting-In-Hadjara")) << "it plays once";
}

} // namespace
