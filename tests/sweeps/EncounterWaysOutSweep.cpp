// Every encounter of the world map (each battle map whose dungeon record is a
// random dungeon: the road's monster fights and the soldiers' ambushes) holds
// foes and ends with its way out, in every state the story brings it in: each
// kept story slot loaded as a player loads it, and the story just before each
// event that brings one of their waves in (the last slot without it, with the
// events that lead to it), at noon and at night. The game is started in this
// process; the hero comes in by the change of map the world map asks for, the
// foes of each wave fall by the game's own death (killAll), the clear screen is
// tapped through, and he must stand on the world map at the journey's place.
// Left out: the world map's draw of which encounter (its own tests), the
// hero's blows.
#include <algorithm>
#include <map>
#include <set>

#include "Script/Game/Creatures/Enemy.h"
#include "Script/Game/Events/StoryOrder.h"
#include "Script/Game/Fields/EnemyManager.h"
#include "Script/Game/Fields/EventManager.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/ClearDungeon.h"
#include "StoryStates.h"

namespace {

using Script::scene;
namespace fs = std::filesystem;

// The encounter maps: the dungeon records that are random dungeons.
std::vector<std::string> encounterMaps() {
    std::vector<std::string> out;
    const auto table = sweeps::readJson(fs::path(MIRAGE_DATA_DIR) / "Text/Dungeons.json");
    for (const auto& [name, rec] : table.items())
        if (rec.is_object() && rec.value("isRandomDungeon", false)) out.push_back(name);
    return out;
}

// The story events that bring a wave of some encounter in.
std::set<std::string> waveGates() {
    std::set<std::string> out;
    for (const auto& name : encounterMaps()) {
        const auto map = sweeps::readJson(fs::path(MIRAGE_DATA_DIR) / "Image/Battle" / name / (name + ".json"));
        if (!map.is_object() || !map.contains("enemyTrigger")) continue;
        for (const auto& t : map["enemyTrigger"])
            if (t.contains("appearOn") && t["appearOn"].is_string()) out.insert(t["appearOn"].get<std::string>());
    }
    return out;
}

class Encounter : public sweeps::StoryGame, public ::testing::WithParamInterface<std::string> {
protected:

    // What went wrong with one visit; empty when the encounter held foes and let the hero out.
    std::string visit(const std::string& map, const std::string& period) {
        auto& field = *scene.Field;
        field.DayTime->changePeriod(period, true);
        const std::string journey = "DungeonToad";
        field.PlaceManager->lastPlaceBeforeRandomDungeon = journey;
        scene.dispatchEvent("changeMap", {{"target", map}, {"type", "Battle"}});
        if (!runUntil([&] { return settledOn(map); }, 900)) return "the map was never shown";
        auto& enemies = *scene.Field->EnemyManager;
        int seen = 0, waves = 0;
        std::set<const void*> met;
        auto count = [&] {
            for (auto* e : enemies.enemies) met.insert(e);
            seen = static_cast<int>(met.size());
        };
        // The first wave comes within a few seconds of his arrival.
        runUntil([&] { count(); return seen > 0; }, 240);
        if (seen == 0) return "no foe within 4 s of the arrival";
        auto& clear = *scene.HUD->ClearDungeon;
        const bool cleared = runUntil(
            [&] {
                count();
                if (clear.isVisible) return true;
                const bool standing = std::any_of(enemies.enemies.begin(), enemies.enemies.end(),
                                                  [](auto* e) { return !e->isDying(); });
                if (standing) {
                    ++waves;
                    enemies.killAll();
                }
                return false;
            },
            60 * 60);
        if (!cleared)
            return "no clear screen a minute after " + std::to_string(seen) + " foes fell (" + std::to_string(enemies.enemies.size()) +
                   " on the field)";
        const bool out = runUntil(
            [&] {
                if (settledOn("Dulshara")) return true;
                if (clear.isVisible && frameNo % 20 == 0) tap(280, 160);
                return false;
            },
            60 * 60);
        if (!out) return "the clear screen never let him out (its step: " + clear.current + ", map " + scene.current + ")";
        if (scene.Field->PlaceManager->currentActive != journey)
            return "back on the world map at " + scene.Field->PlaceManager->currentActive + ", not at the journey's " + journey;
        return "";
    }
};

TEST_P(Encounter, HoldsFoesAndEndsWithItsWayOutInEveryStoryState) {
    const std::string map = GetParam();
    ASSERT_TRUE(start("tariq", "City")) << "the game did not start on Tariq";
    std::vector<std::string> failures;
    int places = 0;
    // Every kept slot, and the story just before each event that brings a wave in (but the new
    // game's first, before which there is no road).
    auto visits = states.slots();
    for (const auto& gate : waveGates())
        if (Script::Game::Events::storyPredecessor(gate))
            if (auto s = states.before(gate)) visits.push_back(*s);
    for (const auto& state : visits) {
        if (!loadState(state)) {
            failures.push_back(state.name + ": the slot did not load");
            continue;
        }
        for (const char* period : {"noon", "night"}) {
            ++places;
            const std::string fault = visit(map, period);
            if (!fault.empty()) failures.push_back(state.name + ", " + period + ": " + fault);
        }
    }
    std::string all;
    for (const auto& f : failures) all += "\n  " + f;
    EXPECT_TRUE(failures.empty()) << map << " fails in " << failures.size() << " of " << places << " states:" << all;
}

INSTANTIATE_TEST_SUITE_P(WorldMap, Encounter, ::testing::ValuesIn(encounterMaps()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

} // namespace
