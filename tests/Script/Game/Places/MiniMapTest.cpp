// The minimap on the Tutorial battle map.
#include "WorldMapFixture.h"

#include "Script/Game/HUD/MiniMap.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Creatures/Players/CollisionHandler.h"
#include "Script/Game/Fields/BuildingManager.h"
#include "Script/Game/Portal.h"
#include "data/MapExpect.h"

#include <map>

namespace worldmaptest {
namespace {

class MiniMapTest : public WorldMapTest {
protected:
    Script::Game::HUDParts::MiniMap& mini() { return *hud->MiniMap; }
    nlohmann::json probe() { return mini().probe(); }
    int left() {
        nlohmann::json ask{{"section", scene.section}, {"isDead", false}};
        return scene.dispatchEvent("noEnemiesLeft", ask).value("count", 0);
    }
    // The section's exit, the hero's body beginning to touch it.
    Script::Game::Portal* stepOnTheExit() {
        Script::Game::Portal* exit = nullptr;
        for (auto& p : field->BuildingManager->portals)
            if (p->source == scene.section) exit = p.get();
        if (!exit) return nullptr;
        // He walked there: a door he is only put onto waits for his first step.
        scene.dispatchEvent("movePlayer", {{"deltaX", 1}, {"deltaY", 0}, {"run", false}, {"heading", "left"}});
        platform::ContactEvent on;
        on.phase = "began";
        on.other = exit->body.get();
        on.otherElement = 1;
        field->Player->collision(on);
        return exit;
    }
    void killSection() {
        field->EnemyManager->killAll({{"section", scene.section}});
        runMs(3500);
    }
};

TEST_F(MiniMapTest, ShowsTheSectionTheHeroAtTheCentreAndTheEnemies) {
    ASSERT_TRUE(enter("Tutorial"));
    frames(3);
    auto p = probe();
    EXPECT_EQ(p["box"]["frame"], "Tutorial-" + scene.section);
    EXPECT_TRUE(p["box"]["visible"].get<bool>());
    EXPECT_DOUBLE_EQ(p["player"]["windowX"].get<double>(), 37);
    EXPECT_DOUBLE_EQ(p["player"]["windowY"].get<double>(), 37);
    size_t enemies = 0;
    for (auto& m : p["markers"])
        if (m["kind"] == "enemy") ++enemies;
    EXPECT_EQ(enemies, field->EnemyManager->enemies.size());
}

TEST_F(MiniMapTest, HeadingsTurnThePlayerMarker) {
    using M = Script::Game::HUDParts::MiniMap;
    EXPECT_EQ(M::rotationOf("up"), -90);
    EXPECT_EQ(M::rotationOf("upleft"), -45);
    EXPECT_EQ(M::rotationOf("left"), 0);
    EXPECT_EQ(M::rotationOf("downleft"), 45);
    EXPECT_EQ(M::rotationOf("down"), 90);
}

TEST_F(MiniMapTest, TheLastKillOfTheSectionBlinksOnce) {
    ASSERT_TRUE(enter("Tutorial"));
    // Without the story's later waves these kills would clear the run, and a cleared run does not blink.
    field->DungeonManager->cancel();
    // The first wave's fall calls the section's scorpion: that kill does not blink.
    killSection();
    EXPECT_EQ(mini().blinks, 0);
    for (int i = 0; i < 6 && left() > 0; ++i) killSection();
    ASSERT_EQ(left(), 0);
    // The enemy's fall asked for the check; 3000 ms later the minimap blinked.
    EXPECT_EQ(mini().blinks, 1);
    EXPECT_TRUE(field->blinkState);
    EXPECT_TRUE(field->alreadyBlinkFlag);
}

// A hero who stepped onto the section's exit while enemies were left stands on a shut door; the blink
// after the last kill opens it under him, without his stepping off and on again.
TEST_F(MiniMapTest, TheBlinkOpensTheExitTheHeroStandsOn) {
    ASSERT_TRUE(enter("Tutorial"));
    field->DungeonManager->cancel();
    ASSERT_GT(left(), 0);
    auto* exit = stepOnTheExit();
    ASSERT_NE(exit, nullptr);
    auto& handler = *field->Player->CollisionHandler;
    ASSERT_TRUE(handler.pendingPortalEvent) << "shut while enemies are left";
    ASSERT_FALSE(handler.actionIndicatorStack.contains(exit->group.get()));
    for (int i = 0; i < 6 && left() > 0; ++i) killSection();
    ASSERT_EQ(left(), 0);
    ASSERT_EQ(mini().blinks, 1);
    EXPECT_FALSE(handler.pendingPortalEvent);
    EXPECT_TRUE(handler.actionIndicatorStack.contains(exit->group.get())) << "the exit is the hero's to take";
}

// A dungeon boss's body lies longer than the blink waits, and a body still holds the door: the blink
// comes while the exit under the hero is shut, and he takes it once the body is gone.
TEST_F(MiniMapTest, TheExitTheHeroStandsOnOpensOnceTheBossesBodyIsGone) {
    ASSERT_TRUE(enter("Tutorial"));
    field->DungeonManager->cancel();
    auto& enemies = *field->EnemyManager;
    enemies.removeAllTriggers();
    auto* boss = enemies.addEnemy(scene.section, "scorpion", field->Player->getX() + 200, field->Player->getY(), 1, 1, std::nullopt,
                                  std::nullopt, true);
    ASSERT_TRUE(boss);
    field->somethingAdded("sorted", boss->group);
    auto* exit = stepOnTheExit();
    ASSERT_NE(exit, nullptr);
    auto& handler = *field->Player->CollisionHandler;
    ASSERT_TRUE(handler.pendingPortalEvent) << "shut while the boss stands";
    killSection();
    ASSERT_EQ(left(), 0);
    ASSERT_EQ(mini().blinks, 1);
    ASSERT_FALSE(exit->isActive()) << "the boss's body still lies there";
    EXPECT_FALSE(handler.actionIndicatorStack.contains(exit->group.get()));
    runMs(1500);
    ASSERT_TRUE(exit->isActive());
    // The game scene's next frames reach the HUD.
    for (int i = 0; i < 3; ++i) {
        platform::FrameEvent e{};
        hud->enterFrame(e);
    }
    EXPECT_FALSE(handler.pendingPortalEvent);
    EXPECT_TRUE(handler.actionIndicatorStack.contains(exit->group.get())) << "the exit is the hero's to take";
}

// A pending blink belongs to the section it was asked for: clearing the map
// or changing section cancels it.
TEST_F(MiniMapTest, ClearingOrChangingSectionCancelsAPendingBlink) {
    for (const char* how : {"clearMiniMap", "changeMiniSection"}) {
        ASSERT_TRUE(enter("Tutorial"));
        for (int i = 0; i < 6 && left() > 0; ++i) killSection();
        const int before = mini().blinks;
        mini().blinkMiniMap();
        ASSERT_TRUE(probe()["blink"]["pending"].get<bool>());
        scene.dispatchEvent(how);
        EXPECT_FALSE(probe()["blink"]["pending"].get<bool>()) << how;
        runMs(3500);
        EXPECT_EQ(mini().blinks, before) << how;
        field->clearMap();
    }
}

// A townsperson's marker belongs to the section the townsperson stands in: a
// door into another section shows that section's people and hides the rest,
// and the way back shows them again (the markers are not made anew).
TEST_F(MiniMapTest, TownspeopleMarkersFollowTheirSectionThroughADoor) {
    ASSERT_TRUE(enter("Test-Town", "City", "1"));
    frames(3);
    auto shown = [&](const std::string& section) {
        size_t here = 0, elsewhere = 0;
        const auto p = probe();
        for (auto& m : p["markers"]) {
            if (m["kind"] != "npc") continue;
            EXPECT_FALSE(m["section"].get<std::string>().empty()) << m.dump();
            const bool visible = m["visible"].get<bool>();
            if (m["section"] == section) here += visible;
            else elsewhere += visible;
        }
        EXPECT_EQ(elsewhere, 0u) << "in section " << section;
        return here;
    };
    EXPECT_GT(shown("1"), 0u);
    for (const char* to : {"2", "1"}) {
        SCOPED_TRACE(to);
        const std::string from = scene.section;
        ASSERT_TRUE(field->changeSection({{"target", to}, {"source", from}, {"portalID", "pintu1"}}));
        runMs(500);
        ASSERT_EQ(scene.section, to);
        EXPECT_GT(shown(to), 0u) << "its people are marked";
    }
}

TEST_F(MiniMapTest, TheDevelopersQuestButtonCyclesItemTypes) {
    ASSERT_TRUE(enter("Tutorial"));
    for (int i = 0; i < 9; ++i) scene.dispatchEvent("testPressCheat", {{"button", "Q"}});
    EXPECT_EQ(mini().itemTypeCounter, 1); // nine presses come back to "We"
}

// Each door and way out is marked where it stands, also where a section's
// doors share an id (a town's exits are all "pintu1"): every door of every map.
TEST_F(MiniMapTest, EachExitOfASectionIsMarkedAtItsOwnPlace) {
    ASSERT_TRUE(enter("Tutorial"));
    using M = Script::Game::HUDParts::MiniMap;
    size_t crowded = 0; // sections with two exits or more
    for (const auto& f : mapexpect::mapFiles()) {
        SCOPED_TRACE(f.type + " " + f.name);
        auto t = mapexpect::MapTables::instance().get(f.type, f.name);
        ASSERT_TRUE(t);
        scene.dispatchEvent("clearMiniMap", nlohmann::json::object());
        field->BuildingManager->removeAll();
        std::map<std::string, int> exits;
        for (const auto& r : t->portal) {
            field->BuildingManager->addPortal(r, false);
            ++exits[r.section];
        }
        for (const auto& [section, n] : exits) crowded += n >= 2;
        std::map<std::string, nlohmann::json> marked;
        const auto shown = probe();
        for (const auto& p : shown["portals"]) marked[p["key"].get<std::string>()] = p;
        for (const auto& r : t->portal) {
            const std::string key = r.section + "/" + r.targetKey + "/" + r.id;
            ASSERT_TRUE(marked.count(key)) << key;
            EXPECT_DOUBLE_EQ(marked[key]["markerX"].get<double>(), r.centerX * M::RATIO) << key;
            EXPECT_DOUBLE_EQ(marked[key]["markerY"].get<double>(), r.centerY * M::RATIO) << key;
        }
    }
    EXPECT_GT(crowded, 20u);
}

// A door whose way through starts the next scene is marked as a spot of the story: back
// out of Zuhal's bazaar to the square, once the journey's quest waits on Dunia's rest.
TEST_F(MiniMapTest, ADoorThatStartsTheNextSceneIsMarkedAsTheStorysSpot) {
    ASSERT_TRUE(enter("zuhal-market", "City", "1"));
    auto marks = [&] {
        for (int i = 0; i < 3; ++i) {
            platform::FrameEvent e{};
            mini().enterFrame(e); // the HUD's frame: the minimap looks again every third
        }
        std::vector<nlohmann::json> out;
        const auto shownNow = probe();
        for (auto& m : shownNow["markers"])
            if (m["kind"] == "spot") out.push_back(m);
        return out;
    };
    EXPECT_TRUE(marks().empty()) << "no quest waits on the door";
    ASSERT_TRUE(field->QuestManager);
    nlohmann::json ended{{"event", "Mayor-End"}};
    scene.dispatchEvent("availableQuestTrigger", ended);
    ASSERT_TRUE(field->QuestManager->isActive("to-zuhal"));
    const auto shown = marks();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["event"], "Dunia-Tired");
    using M = Script::Game::HUDParts::MiniMap;
    EXPECT_DOUBLE_EQ(shown[0]["x"].get<double>(), 752.5 * M::RATIO) << "on the door to the square";
    EXPECT_DOUBLE_EQ(shown[0]["y"].get<double>(), 219 * M::RATIO);
}


// The story's spot is asked for every third frame: it follows its door when the
// door moves, goes once the scene has started and comes back if it is to come again.
TEST_F(MiniMapTest, AStorySpotFollowsItsDoorAndGoesOnceItsSceneHasStarted) {
    ASSERT_TRUE(enter("zuhal-market", "City", "1"));
    ASSERT_TRUE(field->QuestManager);
    scene.dispatchEvent("availableQuestTrigger", {{"event", "Mayor-End"}});
    ASSERT_TRUE(field->QuestManager->isActive("to-zuhal"));
    auto look = [&] {
        for (int i = 0; i < 3; ++i) {
            platform::FrameEvent e{};
            mini().enterFrame(e);
        }
        std::vector<nlohmann::json> out;
        const auto p = probe();
        for (const auto& m : p["markers"])
            if (m["kind"] == "spot") out.push_back(m);
        return out;
    };
    auto first = look();
    ASSERT_EQ(first.size(), 1u);
    Script::Game::Portal* door = nullptr;
    for (auto& d : field->BuildingManager->portals)
        for (const auto& e : d->eventTrigger)
            if (e == "Dunia-Tired") door = d.get();
    ASSERT_TRUE(door && door->group);
    door->group->x += 40;
    door->group->y -= 20;
    const auto moved = look();
    ASSERT_EQ(moved.size(), 1u);
    using M = Script::Game::HUDParts::MiniMap;
    EXPECT_DOUBLE_EQ(moved[0]["x"].get<double>(), (752.5 + 40) * M::RATIO);
    EXPECT_DOUBLE_EQ(moved[0]["y"].get<double>(), (219 - 20) * M::RATIO);
    field->EventManager->startedEvent.insert("Dunia-Tired");
    EXPECT_TRUE(look().empty()) << "a started scene is no spot";
    field->EventManager->startedEvent.erase("Dunia-Tired");
    EXPECT_EQ(look().size(), 1u) << "and it is marked again when it is to come";
}

// A hidden door is never marked, however open the section: only its visible twin shows.
TEST_F(MiniMapTest, AHiddenDoorShowsNoEdgeIndicator) {
    ASSERT_TRUE(enter("Tutorial"));
    field->DungeonManager->cancel();
    for (int i = 0; i < 6 && left() > 0; ++i) killSection();
    ASSERT_EQ(left(), 0);
    ASSERT_TRUE(field->alreadyBlinkFlag);
    auto t = mapexpect::MapTables::instance().get("Battle", "Tutorial");
    ASSERT_TRUE(t);
    const Script::Game::Fields::PortalRecord* exit = nullptr;
    for (const auto& r : t->portal)
        if (r.section == scene.section) exit = &r;
    ASSERT_NE(exit, nullptr);
    scene.dispatchEvent("clearMiniMap", nlohmann::json::object());
    field->BuildingManager->removeAll();
    auto shownDoor = *exit, hiddenDoor = *exit;
    hiddenDoor.id += "-secret";
    hiddenDoor.hidden = true;
    field->BuildingManager->addPortal(shownDoor, false);
    field->BuildingManager->addPortal(hiddenDoor, false);
    for (int i = 0; i < 3; ++i) {
        platform::FrameEvent e{};
        mini().enterFrame(e);
    }
    std::map<std::string, bool> shown;
    const auto p = probe();
    for (const auto& d : p["portals"]) shown[d["key"].get<std::string>()] = d["shown"].get<bool>();
    const std::string key = exit->section + "/" + exit->targetKey + "/";
    ASSERT_TRUE(shown.count(key + shownDoor.id) && shown.count(key + hiddenDoor.id)) << p["portals"].dump();
    EXPECT_TRUE(shown[key + shownDoor.id]);
    EXPECT_FALSE(shown[key + hiddenDoor.id]);
}

// A story spot is marked anywhere in its section, also below the section's width in a
// section taller than it is wide.
TEST_F(MiniMapTest, AStorySpotLowInATallSectionIsMarked) {
    ASSERT_TRUE(enter("zuhal-market", "City", "1"));
    ASSERT_TRUE(field->QuestManager);
    scene.dispatchEvent("availableQuestTrigger", {{"event", "Mayor-End"}});
    ASSERT_TRUE(field->QuestManager->isActive("to-zuhal"));
    // A narrow, tall section round the door to the square (752.5, 219): the door lies
    // further down than the section is wide.
    auto tall = std::make_shared<Script::Game::Fields::SectionRecord>(*scene.sectionData);
    tall->x = 700, tall->width = 100, tall->y = 0, tall->height = 1000;
    scene.sectionData = tall;
    for (int i = 0; i < 3; ++i) {
        platform::FrameEvent e{};
        mini().enterFrame(e);
    }
    size_t spots = 0;
    const auto p = probe();
    for (const auto& m : p["markers"]) spots += m["kind"] == "spot" && m["event"] == "Dunia-Tired";
    EXPECT_EQ(spots, 1u);
}

} // namespace
} // namespace worldmaptest
