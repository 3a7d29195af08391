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
#include "Script/Game/InProcessGame.h"

#include <algorithm>
#include <map>
#include <set>

#include "Script/Game/Creatures/Enemy.h"
#include "Script/Game/Events/StoryOrder.h"
#include "Script/Game/Fields/EnemyManager.h"
#include "Script/Game/Fields/EventManager.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/ClearDungeon.h"
#include "e2e/StorySlots.h"

namespace {

using Script::scene;
namespace fs = std::filesystem;

const std::string kLang = "1";

nlohmann::json readJson(const fs::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in, nullptr, false);
}

// The encounter maps: the dungeon records that are random dungeons.
std::vector<std::string> encounterMaps() {
    std::vector<std::string> out;
    const auto table = readJson(fs::path(MIRAGE_DATA_DIR) / "Text/Dungeons.json");
    for (const auto& [name, rec] : table.items())
        if (rec.is_object() && rec.value("isRandomDungeon", false)) out.push_back(name);
    return out;
}

// The story events that bring a wave of some encounter in.
std::set<std::string> waveGates() {
    std::set<std::string> out;
    for (const auto& name : encounterMaps()) {
        const auto map = readJson(fs::path(MIRAGE_DATA_DIR) / "Image/Battle" / name / (name + ".json"));
        if (!map.is_object() || !map.contains("enemyTrigger")) continue;
        for (const auto& t : map["enemyTrigger"])
            if (t.contains("appearOn") && t["appearOn"].is_string()) out.insert(t["appearOn"].get<std::string>());
    }
    return out;
}

struct StoryState {
    std::string name;
    std::string slotChain; // the kept chain whose slot is loaded
    int slot = 0;
    std::set<std::string> more; // story events started on top of the slot's
};

std::set<std::string> startedIn(const StoryState& s) {
    const auto j = readJson(e2e::storySlotFolder(s.slotChain, kLang) / ("saveSlot" + std::to_string(s.slot)));
    std::set<std::string> out;
    if (j.is_object() && j.contains("EventManager") && j["EventManager"].contains("startedEvent"))
        for (const auto& [name, on] : j["EventManager"]["startedEvent"].items())
            if (on == true) out.insert(name);
    return out;
}

std::vector<StoryState> storyStates() {
    std::vector<StoryState> out;
    std::vector<e2e::PlaythroughChain> kept;
    for (const auto& c : e2e::readPlaythrough(std::string(MIRAGE_SOURCE_DIR) + "/tests/e2e/Playthrough.txt"))
        if (c.kept) kept.push_back(c);
    std::vector<std::set<std::string>> records;
    for (const auto& c : kept) {
        out.push_back({"the slot of " + c.name, c.name, c.slot, {}});
        records.push_back(startedIn(out.back()));
    }
    for (const auto& gate : waveGates()) {
        // The events that lead to the gate, which a player has seen when it is about to start.
        std::set<std::string> before;
        for (auto p = Script::Game::Events::storyPredecessor(gate); p; p = Script::Game::Events::storyPredecessor(*p))
            before.insert(*p);
        if (before.empty()) continue; // the new game's first event: no encounter comes before it
        for (size_t i = kept.size(); i-- > 0;) {
            if (records[i].count(gate)) continue;
            StoryState s{"just before " + gate + " (the slot of " + kept[i].name + ")", kept[i].name, kept[i].slot, {}};
            for (const auto& e : before)
                if (!records[i].count(e)) s.more.insert(e);
            out.push_back(s);
            break;
        }
    }
    return out;
}

class Encounter : public ingame::InProcessGame, public ::testing::WithParamInterface<std::string> {
protected:
    void configure() override { ::Text::NewGameState::set("lang", kLang); }

    // Loads the state's slot from the documents, as the load page does, and adds its events.
    bool loadState(const StoryState& s) {
        const std::string file = "saveSlot" + std::to_string(s.slot);
        fs::copy_file(e2e::storySlotFolder(s.slotChain, kLang) / file, docs / file, fs::copy_options::overwrite_existing);
        for (const char* old : {".bak", ".new"}) fs::remove(docs / (file + old));
        auto reply = scene.dispatchEvent("debugLoadSlot", {{"slot", s.slot}});
        if (!reply.value("isSuccess", false)) return false;
        const bool settled = runUntil([] { return scene.Field && scene.Field->ready && !scene.LoadingScreen->isShown(); }, 900);
        for (const auto& e : s.more) scene.Field->EventManager->startedEvent.insert(e);
        return settled;
    }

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
    for (const auto& state : storyStates()) {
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
