/*
 * Checks when a door lets the hero through and what happens once it is used. The tests build
 * Portal objects directly from a record, fill the field's enemy, gate and dungeon managers to open
 * or block them, and then ask isActive() or call action() and run frames. Doors speak to the rest
 * of the game through scene events, so the fixture answers startEvent itself and records the
 * requested moves instead of carrying them out. An event that starts replaces the door's own move,
 * while a refused one leaves the move to the door.
 */
#include "FieldFixture.h"

#include <set>

#include "Script/Game/Creatures/SummonGate.h"
#include "Script/Game/Fields/EnemyManager.h"
#include "Script/Game/Fields/SummonGateManager.h"
#include "Script/Game/Portal.h"

using namespace fieldtest;
using Script::scene;
using Script::Game::Portal;

namespace {

Script::Game::Fields::PortalRecord door(const std::string& type = "section", const std::string& id = "pintu1") {
    Script::Game::Fields::PortalRecord r;
    r.section = "1";
    r.targetKey = "2";
    r.id = id;
    r.type = type;
    r.target = "2";
    r.centerX = 100;
    r.centerY = 100;
    r.width = 40;
    r.height = 60;
    return r;
}

class PortalTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        scene.type = Script::Game::Fields::SceneKind::Battle;
        // The handler answers by writing into the event it was passed: the door reads "result" to
        // learn whether the story took over. A start without splitTele is recorded as null, which
        // keeps handed in step with asked.
        scene.addEventListener("startEvent", [this](nlohmann::json& e) {
            std::string name = e["eventName"];
            asked.push_back(name);
            handed.push_back(e.value("splitTele", nlohmann::json()));
            // A name starts once and is refused from then on. With started = {"A"}, asking for A
            // gives false and asking for B gives true, after which B is refused too.
            e["result"] = !started.count(name);
            started.insert(name);
        });
        // Section and map moves land in the same list, so an empty moves means that neither kind
        // was requested.
        scene.addEventListener("changeSection", [this](nlohmann::json& e) { moves.push_back(e["target"]); });
        scene.addEventListener("changeMap", [this](nlohmann::json& e) { moves.push_back(e["target"]); });
    }
    // A wave that waits for the hero to walk into its area, in section 1.
    void waitingWave() {
        field->EnemyManager->addTrigger({{"triggerID", "c1"}, {"section", "1"},
                                         {"area", {{"x", 0}, {"y", 0}, {"width", 5}, {"height", 5}}},
                                         {"enemies", {{{"name", "bandit"}, {"x", 400}, {"y", 300}, {"section", "1"}}}}});
    }
    // Names put here before action() count as already played, which is how a test makes an event
    // be refused.
    std::set<std::string> started;
    std::vector<std::string> asked, moves;
    std::vector<nlohmann::json> handed; // each start's splitTele
};

TEST_F(PortalTest, ActiveOnlyWhenTheSectionIsClear) {
    Portal plain(door(), false, Script::Game::Fields::SceneKind::Battle);
    Portal unlocked(door("section", "pintu1-unlocked"), false, Script::Game::Fields::SceneKind::Battle);
    auto& enemies = *field->EnemyManager;
    waitingWave();
    EXPECT_FALSE(plain.isActive());
    // The "-unlocked" ending of the id makes the difference: both doors share section 1 and its
    // waiting wave, yet only the plain one is held by it.
    EXPECT_TRUE(unlocked.isActive()); // only live enemies count for it
    enemies.addEnemy("2", "bandit", 0, 0);
    EXPECT_TRUE(unlocked.isActive()) << "an enemy of another section holds nothing";
    auto* here = enemies.addEnemy("1", "bandit", 0, 0);
    ASSERT_TRUE(here);
    EXPECT_FALSE(unlocked.isActive());
    // No frame runs between this hit and the next check, so the enemy is beaten but not yet
    // removed.
    here->getHit(100000);
    EXPECT_FALSE(unlocked.isActive()) << "one in its death steps still holds the door";
    enemies.removeAll();
    // This has to be read before the next isActive(), because that call sets the flag when it
    // finds the door open.
    EXPECT_FALSE(plain.isHasBeenActivated);
    EXPECT_TRUE(plain.isActive());
    EXPECT_TRUE(plain.isHasBeenActivated);
    field->DungeonManager->isFinished = true;
    EXPECT_FALSE(plain.isActive()); // a cleared dungeon keeps every door shut
}

TEST_F(PortalTest, OnlyALivingGateOfTheSectionHoldsTheDoorAndAPausedFieldAnswersNone) {
    Portal plain(door(), false, Script::Game::Fields::SceneKind::Battle);
    auto& gates = *field->SummonGateManager;
    auto* pit = gates.addGate("1", "scorpion-pit", 600, 400, 1, 1, std::nullopt, std::nullopt, nlohmann::json::object());
    ASSERT_TRUE(pit);
    // This gate stays alive to the end, so the last expectation also shows that a gate of section
    // 2 does not hold a door of section 1.
    gates.addGate("2", "scorpion-pit", 600, 400, 1, 1, std::nullopt, std::nullopt, nlohmann::json::object());
    EXPECT_FALSE(plain.isActive());
    // Paused, the managers answer nobody, so the door reads its section as clear.
    gates.pause();
    waitingWave();
    field->EnemyManager->pause();
    EXPECT_TRUE(plain.isActive());
    gates.resume();
    field->EnemyManager->resume();
    // The door was open a moment ago and shuts again: having been active once does not keep it
    // open.
    EXPECT_FALSE(plain.isActive());
    // With the wave gone, the pit is the only thing left holding the door, so the last check
    // depends on its death alone.
    field->EnemyManager->removeAllTriggers();
    pit->getHit(100000);
    ASSERT_TRUE(pit->isDead());
    EXPECT_TRUE(plain.isActive()) << "a dead gate stays on the map but holds nothing";
}

TEST_F(PortalTest, IndicatorStateByMapAndDoor) {
    EXPECT_EQ(Portal::indicatorState("Battle", Script::Game::Fields::SceneKind::City), "door");
    // The same "section" door gives "door" in a city and "foot" in a battle map, so here the kind
    // of map decides and not the type of door.
    EXPECT_EQ(Portal::indicatorState("section", Script::Game::Fields::SceneKind::City), "door");
    EXPECT_EQ(Portal::indicatorState("Places", Script::Game::Fields::SceneKind::Battle), "foot");
    EXPECT_EQ(Portal::indicatorState("section", Script::Game::Fields::SceneKind::Battle), "foot");
}

TEST_F(PortalTest, TheStoryMayTakeOverBeforeTheMove) {
    auto r = door();
    r.eventTrigger = {"A", "B"};
    // A is refused and the door goes on to B, which starts. The order in asked shows that the list
    // is tried from the front.
    started = {"A"};
    Portal p(r, false, Script::Game::Fields::SceneKind::Battle);
    p.action();
    frames(30);
    EXPECT_EQ(asked, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(moves.empty()); // B started: nobody moves
    // A single event that is refused lets the door move the player.
    auto single = door();
    single.eventTrigger = {"A"};
    Portal q(single, false, Script::Game::Fields::SceneKind::Battle);
    q.action();
    frames(200);
    // Exactly one entry: p still exists during these 200 frames and must not add a late move of
    // its own.
    EXPECT_EQ(moves, (std::vector<std::string>{"2"}));
}

// The teleport's record reaches the event whole, and the event's move is the only one.
TEST_F(PortalTest, ATeleportDoorHandsItsDestinationToTheEvent) {
    auto r = door();
    r.eventTrigger = {"Split-Recurrent"};
    r.splitTele = {{"mapName", "DungeonLever"}, {"section", "5"}, {"x", 10}, {"y", 20}};
    Portal p(r, false, Script::Game::Fields::SceneKind::Battle);
    p.action();
    frames(30);
    ASSERT_EQ(handed.size(), 1u);
    // Both sides are plain nlohmann::json, which compares objects by their keys and values, so the
    // order in which the fields were written does not matter.
    EXPECT_EQ(handed[0], nlohmann::json::parse(R"({"mapName": "DungeonLever", "section": "5", "x": 10, "y": 20})"));
    EXPECT_TRUE(moves.empty());
}

TEST_F(PortalTest, AHiddenDoorNeverActsAndAStoryDoorHasNoBody) {
    auto r = door();
    r.hidden = true;
    Portal hidden(r, false, Script::Game::Fields::SceneKind::Battle);
    hidden.action();
    frames(200);
    EXPECT_TRUE(moves.empty());
    Portal story(door(), true, Script::Game::Fields::SceneKind::Battle);
    frame();
    EXPECT_FALSE(story.body->isActive());
}

TEST_F(PortalTest, AMapDoorAsksForTheMapChange) {
    auto r = door("City");
    r.target = "tariq";
    // The value differs from the record's section "1" and target key "2", so a "3" in the event
    // can only have come from targetSection.
    r.targetSection = "3";
    std::string section;
    // This listener joins the one from SetUp, so a single changeMap fills both moves and section.
    scene.addEventListener("changeMap", [&](nlohmann::json& e) { section = e.value("section", ""); });
    Portal p(r, false, Script::Game::Fields::SceneKind::Battle);
    p.action();
    frames(120);
    EXPECT_EQ(moves, (std::vector<std::string>{"tariq"}));
    EXPECT_EQ(section, "3");
}

} // namespace
