// A dungeon whose map holds a step of the story (a spot its data brings in at a stage of
// the story, for a story event still to come) is not cleared while that step is open: in
// the story just before the step (the last kept slot without it, with what leads to it),
// the hero is brought onto the spot's section by the change of map the way in asks for,
// every foe of the map falls by the game's own death (the waves still to come taken away,
// so nothing is left to fight), and no clear screen may show. The spot must stand and be
// marked on the minimap (the open story spots it draws), and the hero set down on it must
// start the step's scene.
// Left out: walking the dungeon's rooms (the door sweep), the scene itself.
#include "StoryStates.h"

#include "Script/Game/Creatures/Enemy.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/FieldObjects/HiddenDialog.h"
#include "Script/Game/Fields/FieldObjectManager.h"
#include "Script/Game/Fields/DayTime.h"
#include "Script/Game/Fields/DungeonManager.h"
#include "Script/Game/Fields/EnemyManager.h"
#include "Script/Game/Fields/OpenTriggers.h"
#include "Script/Game/Fields/SummonGateManager.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/ClearDungeon.h"
#include "Script/Game/HUD/MiniMap.h"
#include "platform/Display.h"

namespace {

using Script::scene;
namespace fs = std::filesystem;

struct StepCase {
    std::string map, event, section, appearOn;
    double x = 0, y = 0; // the spot's centre
    std::string period;  // the time of day the spot waits for, if any
};

// Every spot of a dungeon map that its data brings in for a story event.
std::vector<StepCase> storySteps() {
    std::vector<StepCase> out;
    const auto dungeons = sweeps::readJson(fs::path(MIRAGE_DATA_DIR) / "Text/Dungeons.json");
    for (const auto& e : fs::directory_iterator(fs::path(MIRAGE_DATA_DIR) / "Image/Battle")) {
        const std::string map = e.path().filename().string();
        if (!dungeons.contains(map)) continue;
        const auto j = sweeps::readJson(e.path() / (map + ".json"));
        if (!j.is_object() || !j.contains("eventTrigger")) continue;
        for (const auto& t : j["eventTrigger"]) {
            if (t.value("type", "") == "clear" || t.contains("enemyRemainder") || !t.contains("appearOn")) continue;
            const std::string event = t.value("eventTrigger", "");
            if (!Script::Game::Events::storyPredecessor(event) || event.find("-Recurrent") != std::string::npos) continue;
            out.push_back({map, event, t.value("section", ""), t.value("appearOn", ""), t.value("x", 0.0) + t.value("width", 0.0) / 2,
                           t.value("y", 0.0) + t.value("height", 0.0) / 2, t.value("dayPreference", "")});
        }
    }
    std::sort(out.begin(), out.end(), [](const StepCase& a, const StepCase& b) { return a.map + a.event < b.map + b.event; });
    return out;
}

class DungeonStepGame : public sweeps::StoryGame {
protected:
    // The hero taken into a room of `map` in a kept state of the story, the room settled.
    bool enter(const std::string& map, const sweeps::StoryState& state, const std::string& section) {
        if (!loadState(state)) return false;
        scene.dispatchEvent("changeMap", {{"target", map}, {"type", "Battle"}, {"section", section}});
        if (!runUntil([&] { return settledOn(map) && scene.section == section; }, 900)) return false;
        for (int i = 0; i < 12; ++i) frame();
        return true;
    }
    // The talk spot of that name wears its quest mark on the field.
    static bool marked(const std::string& spot) {
        for (const auto& o : scene.Field->FieldObjectManager->objects)
            if (auto* talk = dynamic_cast<Script::Game::FieldObjects::HiddenDialog*>(o.get()); talk && talk->name == spot)
                return talk->storyMark && talk->storyMark->isVisible && talk->storyMark->parent();
        return false;
    }
};

class DungeonStep : public sweeps::StoryGame, public ::testing::WithParamInterface<std::string> {
protected:
    void started() override {
        // Asks for a scene still to come (a spot of a scene already seen may be asked again, and nothing plays).
        scene.addEventListener("startEvent", [this](nlohmann::json& e) {
            const std::string name = e.value("eventName", "");
            if (!scene.Field->EventManager->hasStarted(name)) asked.insert(name);
        });
    }
    // What went wrong at one step; empty when the dungeon held its clear and the spot led on.
    std::string check(const StepCase& c) {
        const auto state = states.before(c.event, {c.appearOn});
        if (!state) return "every kept slot is past it";
        if (!loadState(*state)) return "the slot of " + state->slotChain + " did not load";
        asked.clear();
        // The spot waits for its time of day (the night's scorpions): the hero comes then.
        scene.Field->DayTime->changePeriod(c.period.empty() ? "noon" : c.period, true);
        scene.dispatchEvent("changeMap", {{"target", c.map}, {"type", "Battle"}, {"section", c.section}});
        if (!runUntil([&] { return asked.count(c.event) || (settledOn(c.map) && scene.section == c.section); }, 900))
            return "the dungeon's section " + c.section + " was never shown (on " + scene.current + " " + scene.section + ")";
        // The spot lies where he comes in: the step starts as he arrives, and no clear comes first.
        if (asked.count(c.event)) {
            ++onArrival;
            return "";
        }
        auto& field = *scene.Field;
        std::vector<Script::Game::Fields::StorySpot> spots;
        Script::Game::Fields::openStorySpots(*field.EventManager, field.NPCManager.get(), field.FieldObjectManager.get(),
                                             field.BuildingManager.get(), field.world(), spots);
        if (std::none_of(spots.begin(), spots.end(), [&](const auto& s) { return s.event == c.event; })) {
            // The scene's start test asks for more than the story's order gives (a quest's task):
            // the state built here is not one the story brings it in.
            unopened.push_back(c.map + " " + c.event + " " + state->name);
            return "";
        }
        // Nothing left to fight: the waves to come taken away, the standing foes fallen.
        field.EnemyManager->removeAllTriggers();
        field.SummonGateManager->removeAllTriggers();
        field.SummonGateManager->removeAll();
        auto& clear = *scene.HUD->ClearDungeon;
        bool shown = false;
        runUntil(
            [&] {
                field.EnemyManager->killAll();
                shown = shown || clear.isVisible || field.DungeonManager->isFinished;
                return false;
            },
            300);
        if (field.EnemyManager->countEnemies() > 0) return "foes still stand after they all fell";
        // The last foe's fall asks for the dungeon's progress (where the waves were taken away
        // unspawned, no foe fell: asked as its fall would).
        scene.dispatchEvent("checkDungeonProgress", {{"killedEnemy", ""}});
        runUntil([&] { return (shown = shown || clear.isVisible || field.DungeonManager->isFinished); }, 300);
        if (shown) return "cleared with the step still to come";
        if (!asked.empty()) return "the scene " + *asked.begin() + " started before the spot";
        // On the spot: its scene.
        field.Player->setPosition(c.x, c.y);
        runUntil([&] { return asked.count(c.event) > 0; }, 120);
        if (!asked.count(c.event)) return "the hero on the spot (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ") started no scene";
        return "";
    }
    std::set<std::string> asked;
    std::vector<std::string> unopened;
    int onArrival = 0;
};

TEST_P(DungeonStep, HoldsItsClearWhileItsStoryStepIsToCome) {
    std::vector<std::string> failures;
    int places = 0;
    for (const auto& c : storySteps()) {
        if (c.map != GetParam()) continue;
        ++places;
        ASSERT_TRUE(start(c.map, "Battle")) << "the game did not start on " << c.map;
        const std::string fault = check(c);
        if (!fault.empty()) failures.push_back(c.map + " " + c.event + ": " + fault);
    }
    std::string all, left;
    for (const auto& f : failures) all += "\n  " + f;
    for (const auto& u : unopened) left += "\n  " + u;
    if (!unopened.empty()) std::cout << "Not checked, their scene's start test not met in the state built:" << left << "\n";
    if (onArrival) std::cout << onArrival << " of " << places << " steps start as the hero comes in\n";
    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << places << " story steps fail:" << all;
}

// Where a picture asked for `part` (its file, or its frame of a sheet) is drawn, in content
// units; none when no such picture is shown.
std::optional<platform::Bounds> drawnPicture(const platform::DisplayObject& node, const std::string& part, bool shown = true) {
    shown = shown && node.isVisible && node.alpha > 0;
    if (!shown) return std::nullopt;
    if (const auto* img = dynamic_cast<const platform::Image*>(&node); img && (img->path.find(part) != std::string::npos || img->name.find(part) != std::string::npos))
        return node.contentBounds();
    if (const auto* g = dynamic_cast<const platform::Group*>(&node))
        for (const auto& c : g->children())
            if (auto b = drawnPicture(*c, part, shown)) return b;
    return std::nullopt;
}

// The valley's last step is struck at the gas tank: the tank is drawn where the step's spot
// is, standing at its foot, and the minimap marks the spot.
TEST_F(DungeonStepGame, TheValleysGasTankIsDrawnOnTheSpotOfItsStepAndMarked) {
    const auto steps = storySteps();
    auto it = std::find_if(steps.begin(), steps.end(), [](const StepCase& c) { return c.event == "Hadjara-Gas"; });
    ASSERT_NE(it, steps.end()) << "the valley's map holds no spot for the tank's scene";
    const StepCase& c = *it;
    ASSERT_TRUE(start(c.map, "Battle"));
    const auto state = states.before(c.event, {c.appearOn});
    ASSERT_TRUE(state && loadState(*state));
    scene.dispatchEvent("changeMap", {{"target", c.map}, {"type", "Battle"}, {"section", c.section}});
    ASSERT_TRUE(runUntil([&] { return settledOn(c.map) && scene.section == c.section; }, 900));
    auto& hero = *scene.Field->Player;
    // Just below the spot, where the way up to the tank ends.
    hero.setPosition(c.x, c.y + 60);
    for (int i = 0; i < 30; ++i) frame();
    const auto tank = drawnPicture(platform::composer().stage(), "decor-cave-tank");
    ASSERT_TRUE(tank) << "no tank is drawn in the valley's last hall";
    const auto feet = hero.group->localToContent(0, 0);
    EXPECT_TRUE(tank->xMin < feet.x && feet.x < tank->xMax) << "the tank stands aside of the spot: " << tank->xMin << ".." << tank->xMax
                                                            << " against " << feet.x;
    EXPECT_NEAR(tank->yMax, feet.y - 60, 40) << "the tank's foot is not at the spot";
    ASSERT_TRUE(runUntil([] { return scene.HUD->MiniMap->isVisible; }, 600)) << "the minimap never shows";
    for (int i = 0; i < 6; ++i) frame();
    EXPECT_TRUE(drawnPicture(platform::composer().stage(), "mini-map/quest-progress")) << "the minimap marks no story spot in the hall";
}

// Whether a picture asked for `part` is drawn over the record's rectangle (x, y, w, h) of the field.
bool drawnOver(const platform::DisplayObject& node, const std::string& part, double x, double y, double w, double h, bool shown = true) {
    shown = shown && node.isVisible && node.alpha > 0;
    if (!shown) return false;
    if (const auto* img = dynamic_cast<const platform::Image*>(&node);
        img && img->path.find(part) != std::string::npos && img->x >= x - w && img->x <= x + 2 * w && img->y >= y - h && img->y <= y + 2 * h)
        return true;
    if (const auto* g = dynamic_cast<const platform::Group*>(&node))
        for (const auto& c : g->children())
            if (drawnOver(*c, part, x, y, w, h, shown)) return true;
    return false;
}

// The valley's puzzle is found from the start of each of its steps: each valve handle lies drawn
// in its rubble and its talk spot wears the quest mark before its pick-up, each socket's valve
// spot is marked once its handle is carried, and a turned socket shows its wheel.
TEST_F(DungeonStepGame, TheValleysHandlesAndSocketsAreDrawnAndMarkedAtTheirStepsAndATurnedSocketShowsItsWheel) {
    const std::string map = "DungeonDeath";
    const auto data = sweeps::readJson(fs::path(MIRAGE_DATA_DIR) / "Image/Battle" / map / (map + ".json"));
    auto record = [&](const char* list, const std::string& name, const std::string& section) {
        for (const auto& r : data[list])
            if (r.value("name", "") == name && r.value("section", "") == section) return r;
        return nlohmann::json();
    };
    ASSERT_TRUE(start(map, "Battle"));
    std::vector<std::string> failures;
    const std::map<int, std::string> handleRoom{{1, "7"}, {2, "4"}, {3, "5"}};
    const auto sockets = [&] {
        std::vector<nlohmann::json> out;
        for (const auto& r : data["building"])
            if (r.value("name", "").find("pipesocket") != std::string::npos) out.push_back(r);
        return out;
    }();
    for (int n = 1; n <= 3; ++n) {
        const std::string pick = "DungeonDeath" + std::to_string(n) + "-Pick", turn = "DungeonDeath" + std::to_string(n) + "-Recurrent";
        const std::string room = handleRoom.at(n), laying = "hidden-valve" + std::to_string(n) + "-laying";
        // Before the pick-up: the handle lies drawn, its spot marked.
        auto before = states.before(pick);
        ASSERT_TRUE(before);
        if (!enter(map, *before, room)) {
            failures.push_back("handle " + std::to_string(n) + ": room " + room + " was never shown");
            continue;
        }
        const auto spot = record("object", laying, room);
        const double x = spot.value("x", 0.0), y = spot.value("y", 0.0);
        if (!drawnOver(platform::composer().stage(), "valvehandle", x - 30, y - 30, 60, 60))
            failures.push_back("handle " + std::to_string(n) + " is not drawn in room " + room);
        if (!marked(laying)) failures.push_back("handle " + std::to_string(n) + "'s spot in room " + room + " wears no mark");
        // Carried: the valve spot at its socket is marked.
        auto carried = states.before(turn);
        ASSERT_TRUE(carried);
        const std::string valve = "hidden-Death" + std::to_string(n) + "-valve";
        if (enter(map, *carried, "7") && !marked(valve)) failures.push_back("socket " + std::to_string(n) + "'s valve spot wears no mark while its handle is carried");
        // Turned: the wheel stands on the socket.
        auto turned = states.before("Hadjara-Gas", {turn});
        ASSERT_TRUE(turned);
        const auto at = record("object", valve, "7");
        if (enter(map, *turned, "7") &&
            !drawnOver(platform::composer().stage(), "valvewheel", at.value("x", 0.0) - 30, at.value("y", 0.0) - 30, 60, 60))
            failures.push_back("socket " + std::to_string(n) + " shows no wheel once turned");
    }
    std::string all;
    for (const auto& f : failures) all += "\n  " + f;
    EXPECT_TRUE(failures.empty()) << failures.size() << " faults in the valley's puzzle:" << all;
}

// The marks of the talk spots are set again only when the open spots change: a room entered
// again in the same state of the story, its spots taken from their pools anew, wears them again,
// and so does a talk spot added where an open spot already stands.
TEST_F(DungeonStepGame, ATalkSpotsMarkIsWornAgainInARoomEnteredAgainAndOnASpotAddedAtAnOpenOne) {
    const std::string map = "DungeonDeath", spot = "hidden-valve1-laying", room = "7";
    ASSERT_TRUE(start(map, "Battle"));
    const auto before = states.before("DungeonDeath1-Pick");
    ASSERT_TRUE(before);
    auto markedSoon = [&] { return runUntil([&] { return marked(spot); }, 120); };
    ASSERT_TRUE(enter(map, *before, room));
    ASSERT_TRUE(markedSoon()) << "the handle's spot wears no mark when first entered";
    ASSERT_TRUE(enter(map, *before, "4"));
    ASSERT_TRUE(enter(map, *before, room));
    EXPECT_TRUE(markedSoon()) << "entered again, the handle's spot wears no mark";
    // A second talk spot of another name over the open one: the open spots stay as they were.
    Script::Game::FieldObjects::HiddenDialog* first = nullptr;
    for (const auto& t : scene.Field->FieldObjectManager->talkSpots)
        if (t->name == spot) first = t.get();
    ASSERT_TRUE(first);
    Script::Game::FieldObjectConfig config = Script::Game::FieldObjectConfig::object();
    config["x"] = first->spot->x;
    config["y"] = first->spot->y;
    config["width"] = 20;
    config["height"] = 20;
    config["section"] = room;
    config["order"] = "bottom";
    auto added = scene.Field->FieldObjectManager->addFieldObject("hidden-dialog", "hidden-added-over", config);
    ASSERT_TRUE(added);
    EXPECT_TRUE(runUntil([] { return marked("hidden-added-over"); }, 120)) << "a talk spot added on an open spot wears no mark";
}

std::vector<std::string> mapsWithSteps() {
    std::vector<std::string> out;
    for (const auto& c : storySteps())
        if (out.empty() || out.back() != c.map) out.push_back(c.map);
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryDungeon, DungeonStep, ::testing::ValuesIn(mapsWithSteps()),
                         [](const ::testing::TestParamInfo<std::string>& i) {
                             std::string n = i.param;
                             for (char& ch : n)
                                 if (ch == '-') ch = '_';
                             return n;
                         });

} // namespace
