// The wayfinding check over small dumps, and its tables of chain and quest-task triggers
// against the chains, the quests and the maps' data.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <tuple>

#include "Playthrough.h"
#include "Wayfinding.h"

namespace {

using e2e::StepTrigger;
using nlohmann::json;

// A town of two sections with a spot in the second and a townsperson in the first.
const json kMap = json::parse(R"({
  "section": {"1": {"x": 0, "y": 0, "width": 1000, "height": 800}, "2": {"x": 1100, "y": 0, "width": 600, "height": 400}},
  "eventTrigger": [{"eventTrigger": "Meet-Somebody", "section": "2", "x": 1400, "y": 100, "width": 100, "height": 60}],
  "npc": [{"name": "man-1", "alias": "Helper", "section": "1", "x": 300, "y": 300}],
  "object": [{"type": "hidden-dialog", "name": "a-bed", "section": "2", "x": 1250, "y": 300, "width": 100, "height": 40}]
})");

// The hero in section 2 before the spot, the main quest's task on the panel, the spot marked.
json startDump() {
    // Marks are in map units divided by 20, measured from the map's origin and not the section's.
    // The spot's x and y are its corner, so its centre is (1400 + 50) / 20 = 72.5 and (100 + 30) /
    // 20 = 6.5. The side quest comes first in the active list, so a check that merely took the
    // first quest would pick the wrong one.
    return json::parse(R"({"scene": {
      "isGameLoaded": true,
      "EventManager": {"running": null},
      "QuestManager": {"active": {"side-1": {"main": false}, "story-1": {"main": true}}},
      "HUD": {"RecentTask": {"visible": true, "questName": "story-1", "description": "Meet somebody in the east room"},
              "MiniMap": {"markers": [{"kind": "spot", "event": "Meet-Somebody", "x": 72.5, "y": 6.5, "visible": true}]}},
      "field": {"map": {"name": "town"}, "section": "2",
                "npcs": [{"id": 7, "alias": "Helper", "questMark": "quest-available", "questMarkVisible": true}]}}})");
}

TEST(Wayfinding, FindsWhatKeepsAPlayerFromTheNextStep) {
    // The fields are the step's name, the map, the kind of trigger and the trigger's own name; an
    // optional fifth says that no main quest should be active. A step of kind none starts without
    // the player going anywhere, so it names no map.
    const StepTrigger spot{"C", "town", "spot", "Meet-Somebody"}, helper{"C", "town", "npc", "Helper"}, none{"C", "", "none", ""};
    // Unlike the spot's, the bed's x and y are already its centre: 1250 / 20 = 62.5 and 300 / 20 =
    // 15 is the mark that passes below.
    const StepTrigger bed{"C", "town", "talk", "a-bed"};
    // Builds an edit that leaves one spot mark on the minimap. Its event is Sleep while the
    // trigger is a-bed, so the match has to come from the place and not from the name. At y 20 the
    // mark stands for 400 on the map, outside the bed's 280 to 320, and the fault is expected.
    auto bedMark = [](double x, double y) {
        return [x, y](json& d) {
            d["scene"]["HUD"]["MiniMap"]["markers"] = json::array({{{"kind", "spot"}, {"event", "Sleep"}, {"x", x}, {"y", y}, {"visible", true}}});
        };
    };
    // Builds an edit that puts the hero in section 1, where Helper stands, and leaves a single
    // townsperson marker. The marker carries only the id 7; the dump's npcs list ties that id to
    // the alias Helper. The icon decides the outcome: the quest mark's icon passes, the plain one
    // does not.
    auto npcMarker = [](const char* icon) {
        return [icon](json& d) {
            d["scene"]["field"]["section"] = "1";
            d["scene"]["HUD"]["MiniMap"]["markers"] = json::array({{{"kind", "npc"}, {"id", 7}, {"icon", icon}, {"visible", true}}});
        };
    };
    // Each case changes one thing in a fresh start dump and lists the exact faults it should give,
    // an empty list meaning the player can find the way. When the hero is in another section than
    // the trigger, no mark is expected and the panel alone must do. In the case of the mark moved
    // to x 40, that is 800 on the map, far from the spot's 1400 to 1500.
    struct Case {
        const char* what;
        StepTrigger step;
        std::function<void(json&)> edit;
        std::vector<std::string> faults;
    } cases[] = {
        {"the spot marked where it stands", spot, [](json&) {}, {}},
        {"the townsperson's quest mark on the minimap", helper, npcMarker("mini-map/quest-available"), {}},
        {"the hero in another section: the panel alone", spot, [](json& d) { d["scene"]["field"]["section"] = "1"; d["scene"]["HUD"]["MiniMap"]["markers"] = json::array(); }, {}},
        {"a step that starts by itself", none, [](json& d) { d["scene"]["HUD"]["MiniMap"]["markers"] = json::array(); }, {}},
        {"the talk spot marked at its centre", bed, bedMark(62.5, 15), {}},
        {"the talk spot's mark off its box", bed, bedMark(62.5, 20), {"the minimap does not mark talk a-bed in section 2 of town"}},
        {"no mark for the spot", spot, [](json& d) { d["scene"]["HUD"]["MiniMap"]["markers"] = json::array(); },
         {"the minimap does not mark spot Meet-Somebody in section 2 of town"}},
        {"the mark away from the spot", spot, [](json& d) { d["scene"]["HUD"]["MiniMap"]["markers"][0]["x"] = 40; },
         {"the minimap does not mark spot Meet-Somebody in section 2 of town"}},
        {"the mark hidden", spot, [](json& d) { d["scene"]["HUD"]["MiniMap"]["markers"][0]["visible"] = false; },
         {"the minimap does not mark spot Meet-Somebody in section 2 of town"}},
        {"the townsperson whose talk starts the scene, under the minimap's spot mark", helper,
         [](json& d) {
             // The hero has to share Helper's section, or the missing mark would not be looked for
             // at all.
             d["scene"]["field"]["section"] = "1";
             // With no quest mark of his own, the townsperson can be found only through the spot
             // mark over him.
             d["scene"]["field"]["npcs"][0]["questMark"] = nullptr;
             // The start dump gives him no position; this one matches the map's data, and 300 / 20
             // = 15 puts the mark below right on him.
             d["scene"]["field"]["npcs"][0]["x"] = 300, d["scene"]["field"]["npcs"][0]["y"] = 300;
             d["scene"]["HUD"]["MiniMap"]["markers"] = json::array({{{"kind", "spot"}, {"event", "Talk"}, {"x", 15}, {"y", 15}, {"visible", true}}});
         },
         {}},
        {"the townsperson as a plain marker", helper, npcMarker("mini-map/NPC"),
         {"the minimap does not mark npc Helper in section 1 of town"}},
        {"the townsperson without his mark", helper,
         [&](json& d) {
             // The minimap is put right first, so that the hidden quest mark is the only thing
             // wrong. It still gives two faults, because a marker does not count for a townsperson
             // whose own mark is not visible.
             npcMarker("mini-map/quest-available")(d);
             d["scene"]["field"]["npcs"][0]["questMarkVisible"] = false;
         },
         {"townsperson Helper carries no quest mark", "the minimap does not mark npc Helper in section 1 of town"}},
        {"the panel hidden", spot, [](json& d) { d["scene"]["HUD"]["RecentTask"]["visible"] = false; },
         {"main quest story-1 is active but the task panel is hidden"}},
        {"the panel empty", spot, [](json& d) { d["scene"]["HUD"]["RecentTask"]["description"] = ""; },
         {"main quest story-1 is active but the task panel is empty"}},
        {"the panel on a side quest", spot, [](json& d) { d["scene"]["HUD"]["RecentTask"]["questName"] = "side-1"; },
         {"the task panel shows side-1, no main quest under way"}},
        {"no main quest under way", none, [](json& d) { d["scene"]["QuestManager"]["active"].erase("story-1"); },
         {"no main quest is active: the task panel has nothing to show"}},
        {"no main quest where the table says so", {"C", "", "none", "", true}, [](json& d) { d["scene"]["QuestManager"]["active"].erase("story-1"); }, {}},
        {"a main quest where the table says none", {"C", "", "none", "", true}, [](json&) {},
         {"main quest story-1 is active where the table says none is: mend the row"}},
        {"a trigger the map does not hold", {"C", "town", "spot", "Nobody"}, [](json&) {}, {"spot Nobody is not in the data of map town"}},
        {"the game not loaded", spot, [](json& d) { d["scene"]["isGameLoaded"] = false; }, {"the game is not loaded"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Edits erase and overwrite parts of the dump, so each case needs its own copy.
        auto d = startDump();
        c.edit(d);
        // The whole list is compared, so an extra fault, a missing one or a different order fails
        // the case as well as a wrong wording.
        EXPECT_EQ(e2e::wayfindingFaults(d, c.step, kMap), c.faults);
    }
}

// The row's trigger stands in its map's data, in a section of the map; with `boxed`, a
// spot with a place to step on (not one that fires as a room's last enemy falls).
void expectInMapData(const StepTrigger& t, bool boxed = false) {
    // Such a row has no place to look up, and its map may be empty.
    if (t.kind == "none") return;
    const auto module = e2e::moduleHolding(std::string(MIRAGE_SOURCE_DIR) + "/data", t);
    // A fatal assertion returns from this helper only; the caller's loop carries on with its next
    // row. It also keeps the lines below from reading a map that was not found.
    ASSERT_TRUE(module.is_object()) << "no map " << t.map;
    const auto place = e2e::placeOf(module, t);
    // Has to come before the place is dereferenced in the checks that follow.
    ASSERT_TRUE(place.has_value()) << t.trigger << " is not in " << t.map;
    EXPECT_TRUE(module["section"].contains(place->section)) << "section " << place->section;
    // The sum is enough to tell a box from none: 100 by 60 gives 160 and passes, 0 by 0 fails.
    if (boxed) {
        EXPECT_GT(place->width + place->height, 0) << "a spot with no box: the step waits on no place";
    }
}

// Every chain that starts from a slot has its row, and each row's trigger stands in its map's data.
TEST(Wayfinding, EveryChainHasItsTriggerAndTheMapHoldsIt) {
    const std::string root = MIRAGE_SOURCE_DIR;
    const auto table = e2e::readStepTriggers(root + "/tests/e2e/ChainTriggers.txt");
    const auto chains = e2e::readPlaythrough(root + "/tests/e2e/Playthrough.txt");
    // Guards against an empty or misread playthrough, with which the loop below would check
    // nothing and pass.
    ASSERT_GE(chains.size(), 2u);
    for (const auto& c : chains) {
        // A negative value marks a chain that does not start from a slot, so it needs no row.
        if (c.loaded < 0) continue;
        SCOPED_TRACE(c.name);
        const auto t = table.find(c.name);
        // Fatal, since the row is dereferenced next; the first chain without a row therefore ends
        // the whole test.
        ASSERT_NE(t, table.end()) << "no row";
        expectInMapData(t->second);
    }
    // The other direction: a row left behind after its chain was renamed or removed is caught
    // here. All chains count, also those skipped above for not starting from a slot.
    for (const auto& [name, row] : table) {
        bool played = false;
        for (const auto& c : chains) played |= c.name == name;
        EXPECT_TRUE(played) << name << " is no chain of the playthrough";
    }
}

// A run's dumps as the story's chains see them: the quest moves on during a scene, and the
// check looks, once the player has been free for a while, for the trigger of the new task.
TEST(Wayfinding, EachQuestStepIsCheckedOnceThePlayerIsFreeToLook) {
    // Keyed by the quest's task name, which the dumps give as currentTask. The tasks "gone" and
    // "third" used below have no row here on purpose.
    const std::map<std::string, e2e::StepTrigger> table{
        {"first", {"first", "town", "npc", "Helper"}}, {"second", {"second", "town", "spot", "Meet-Somebody"}}};
    // A look is due 100 frames after the player is first seen free, and a failed one may be made
    // good within 200 more. With the scene over at frame 60, the first look is at 160. If it fails
    // but the look at 190 succeeds, nothing is told; if it still fails at 360, which is 160 + 200,
    // the fault stands even though 390 is right. A scene that starts at 90, before the look is
    // due, means the player has already found the trigger.
    constexpr long kSettle = 100, kWindow = 200;
    // The dump at `frame`: the quest at `task`, a scene running or not, the spot's mark at `markX`.
    auto at = [](long frame, const char* task, bool scene, double markX, std::function<void(json&)> edit = nullptr) {
        // Starts from the dump with everything in order, so a case needs to state only what
        // differs.
        auto d = startDump();
        d["scene"]["QuestManager"]["active"]["story-1"]["currentTask"] = task;
        // The panel follows the quest by default; a case about a panel left behind sets it back
        // through its edit.
        d["scene"]["HUD"]["RecentTask"]["taskName"] = task;
        // Left null, this means that no scene runs and the player may be free.
        if (scene) d["scene"]["EventManager"]["running"] = {{"name", "Meet-Helper"}};
        d["scene"]["HUD"]["MiniMap"]["markers"][0]["x"] = markX;
        // Runs last so that it can override what was set above. The default is an empty function,
        // which would throw if called.
        if (edit) edit(d);
        return std::pair{frame, d};
    };
    auto panelHidden = [](json& d) { d["scene"]["HUD"]["RecentTask"]["visible"] = false; };
    struct Case {
        const char* what;
        // Frames rise within a run, and the first dump sets the task the chain started on. That
        // task is not checked: the run that stays on "first" with its mark at 40 gives no fault.
        // Only a task the quest moves to later is looked at, and once it has passed it is left
        // alone, as in the run whose mark goes wrong at 400 after a good look at 300.
        std::vector<std::pair<long, json>> run;
        std::vector<std::string> faults;
    } cases[] = {
        {"the next spot marked after the scene", {at(0, "first", false, 72.5), at(30, "second", true, 40), at(60, "second", false, 72.5), at(160, "second", false, 72.5)}, {}},
        {"the next spot's mark elsewhere",
         {at(0, "first", false, 72.5), at(30, "second", true, 72.5), at(60, "second", false, 40), at(160, "second", false, 40)},
         {"frame 160, task second of story-1: the minimap does not mark spot Meet-Somebody in section 2 of town"}},
        {"the panel back a moment after the scene", {at(0, "first", false, 72.5), at(30, "second", true, 72.5), at(60, "second", false, 72.5, panelHidden), at(160, "second", false, 72.5)}, {}},
        {"a door's fade hides the panel at one look, the next finds it",
         {at(0, "first", false, 72.5), at(30, "second", true, 72.5), at(60, "second", false, 72.5), at(160, "second", false, 72.5, panelHidden),
          at(190, "second", false, 72.5)},
         {}},
        {"looks that fail through the whole window: told, whatever comes after",
         {at(0, "first", false, 72.5), at(30, "second", true, 72.5), at(60, "second", false, 40), at(160, "second", false, 40),
          at(360, "second", false, 40), at(390, "second", false, 72.5)},
         {"frame 360, task second of story-1: the minimap does not mark spot Meet-Somebody in section 2 of town"}},
        {"a lesson leads the way: no look",
         {at(0, "first", false, 72.5), at(30, "second", true, 72.5),
          at(60, "second", false, 40, [](json& d) { d["scene"]["HUD"]["RecentTask"]["isTutorial"] = true; }),
          at(300, "second", false, 40, [](json& d) { d["scene"]["HUD"]["RecentTask"]["isTutorial"] = true; })},
         {}},
        {"the panel hidden for good",
         {at(0, "first", false, 72.5), at(30, "second", true, 72.5), at(60, "second", false, 72.5, panelHidden), at(160, "second", false, 72.5, panelHidden)},
         {"frame 160, task second of story-1: main quest story-1 is active but the task panel is hidden"}},
        {"the score of a cleared dungeon over the field is no time to look",
         {at(0, "first", false, 72.5), at(30, "second", true, 72.5),
          at(130, "second", false, 72.5, [&](json& d) { panelHidden(d), d["scene"]["HUD"]["ClearDungeon"]["visible"] = true; }),
          at(160, "second", false, 72.5, panelHidden), at(260, "second", false, 72.5)},
         {}},
        {"the trigger met at once: nothing to find", {at(0, "first", false, 72.5), at(30, "second", true, 40), at(60, "second", false, 40), at(90, "second", true, 40)}, {}},
        {"the run's first task is the chain's start: not looked at again", {at(0, "first", false, 40), at(200, "first", false, 40)}, {}},
        {"a task that came and went within the scene",
         {at(0, "first", false, 72.5), at(30, "gone", true, 40), at(60, "second", true, 40), at(90, "second", false, 72.5), at(190, "second", false, 72.5)}, {}},
        {"the panel left on the task before",
         {at(0, "first", false, 72.5), at(30, "second", true, 72.5),
          at(130, "second", false, 72.5, [](json& d) { d["scene"]["HUD"]["RecentTask"]["taskName"] = "first"; }),
          at(230, "second", false, 72.5, [](json& d) { d["scene"]["HUD"]["RecentTask"]["taskName"] = "first"; })},
         {"frame 230, task second of story-1: the task panel still shows task first"}},
        {"a task with no row", {at(0, "first", false, 72.5), at(30, "third", false, 72.5), at(130, "third", false, 72.5)},
         {"frame 130, task third of story-1: no row in tests/e2e/QuestTaskTriggers.txt"}},
        {"checked once, not at every dump after", {at(0, "first", false, 72.5), at(200, "second", false, 72.5), at(300, "second", false, 72.5), at(400, "second", false, 40)}, {}},
    };
    // The small map in a data folder of its own, as the game's would hold it.
    const auto data = std::filesystem::path(::testing::TempDir()) / "wayfinding-data";
    // The folders follow the layout in which the map named by the dump, town, is looked up.
    // Creating them again on a later run is no error.
    std::filesystem::create_directories(data / "Image" / "City" / "town");
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before any case reads it.
    std::ofstream(data / "Image" / "City" / "town" / "town.json") << kMap.dump();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The checker carries the current task, the wait and any failed look from dump to dump, so
        // sharing one between cases would mix their runs.
        e2e::QuestSteps steps(table, data, kSettle, kWindow);
        for (const auto& [frame, d] : c.run) steps.add(frame, d);
        // Settles a look that failed but whose window had not run out when the dumps ended.
        // Without it, a run whose last dump is the failed look at 160 would report nothing.
        steps.finish();
        EXPECT_EQ(steps.faults, c.faults);
    }
}

// Every task of every main quest has its row, each row names a task of a main quest, and
// each row's trigger stands in its map's data, in a section of the map, where the hero can step.
TEST(Wayfinding, EveryMainQuestTaskHasItsTriggerAndTheMapHoldsIt) {
    const std::string root = MIRAGE_SOURCE_DIR;
    const auto table = e2e::readStepTriggers(root + "/tests/e2e/QuestTaskTriggers.txt");
    std::ifstream in(root + "/data/Text/Quests.json");
    const auto quests = json::parse(in);
    std::set<std::string> tasks;
    for (const auto& [id, q] : quests.items()) {
        // A quest without the flag counts as a side quest and needs no rows.
        if (!q.value("isMainQuest", false)) continue;
        for (const auto& t : q["tasks"]) {
            const std::string name = t["name"];
            SCOPED_TRACE("task " + name + " of " + id);
            // Noted before the row is looked up, for the reverse check after the loop, which needs
            // the names from all main quests together.
            tasks.insert(name);
            const auto row = table.find(name);
            ASSERT_NE(row, table.end()) << "no row";
            // Asks for a box too, because a quest step has to wait on a place the hero can reach
            // by walking.
            expectInMapData(row->second, true);
        }
    }
    // Catches rows whose task was renamed or dropped from the quests.
    for (const auto& [name, row] : table) EXPECT_TRUE(tasks.count(name)) << name << " is no task of a main quest";
}

} // namespace

namespace {

// A task whose step lies on another place of the world map than the step before it (in the
// main story, the step before it in the story's order) names that place in its words, by the
// label the world map gives it, in each language.
TEST(Wayfinding, EveryTaskWhoseStepLiesOnAnotherPlaceNamesItByItsWorldMapLabel) {
    using ordered = nlohmann::ordered_json;
    const std::string root = MIRAGE_SOURCE_DIR;
    auto read = [&](const std::string& path) {
        std::ifstream in(root + "/data/Text/" + path);
        return ordered::parse(in);
    };
    const auto table = e2e::readStepTriggers(root + "/tests/e2e/QuestTaskTriggers.txt");
    const ordered quests = read("Quests.json"), towns = read("TownList.json");
    struct Language {
        const char* name;
        ordered quests, towns;
    };
    std::vector<Language> languages;
    // The two spellings build the file names: English, for instance, reads
    // EN/Quests-Localized-en.json and EN/TownList-Localized-en.json.
    for (const auto& [name, folder, suffix] : {std::tuple{"Indonesian", "ID", "id"}, {"English", "EN", "en"}, {"Japanese", "JP", "jp"}})
        languages.push_back({name, read(std::string(folder) + "/Quests-Localized-" + suffix + ".json"),
                             read(std::string(folder) + "/TownList-Localized-" + suffix + ".json")});
    // The world map's place of a map: a town's quarters and a dungeon's rooms are the town's or the dungeon's.
    auto placeOf = [&](const std::string& map) -> std::string {
        // An empty answer means that the map has no place on the world map, and the loop below
        // passes over such tasks.
        if (map.empty() || !towns.contains(map)) return "";
        // A map without onMapName is its own place.
        return towns[map].value("onMapName", map);
    };
    // Gives an empty string for a missing key, a value that is not a string or a row that is not
    // an object, so callers test for emptiness alone. The key is checked before it is read,
    // because reading an absent key of a const object is undefined.
    auto text = [](const ordered& row, const char* key) {
        return row.is_object() && row.contains(key) && row[key].is_string() ? row[key].get<std::string>() : std::string();
    };
    std::string story; // where the main story's last step lay
    int checked = 0;
    for (const auto& [id, q] : quests.items()) {
        const bool main = q.value("isMainQuest", false);
        // A main quest carries on from where the one before it ended. A side quest starts with no
        // place, so its first placed task has nothing to differ from and is not checked.
        std::string before = main ? story : "";
        for (size_t i = 0; i < q["tasks"].size(); ++i) {
            const auto& t = q["tasks"][i];
            const auto row = table.find(text(t, "name"));
            // For a main task the trigger's row decides where the step lies. A side task, or a
            // main one whose row is missing or of kind none, falls back on the quest's own data:
            // its dungeon first, then its map.
            std::string map = main && row != table.end() && row->second.kind != "none" ? row->second.map : text(t, "dungeon");
            if (map.empty()) map = text(t, "map");
            const std::string place = placeOf(map);
            // Leaves the last known place as it was: with tasks at A, nowhere and B, the third is
            // still compared with A.
            if (place.empty()) continue;
            if (!before.empty() && place != before) {
                SCOPED_TRACE("task " + std::to_string(i + 1) + " of " + id + ", at " + map + " on " + place + ", after " + before);
                for (const auto& l : languages) {
                    // Both branches yield a value, so this is a copy that the const reference
                    // keeps alive, and not a reference into the translated quests.
                    const auto& tasks = l.quests.contains(id) ? l.quests[id]["tasks"] : ordered();
                    // Translated tasks are matched by position, not by name, so they must keep the
                    // order of the main file. A list that is too short counts as having no words.
                    const std::string words = tasks.is_array() && i < tasks.size() ? text(tasks[i], "description") : "";
                    const std::string label = text(l.towns.contains(place) ? l.towns[place] : ordered(), "displayName");
                    // An empty label would be found in any sentence, and the check on the words
                    // would pass without testing anything.
                    ASSERT_FALSE(label.empty()) << "the world map gives " << place << " no label in " << l.name;
                    if (words.empty()) {
                        // The game's own sentence names the dungeon or the map it sends the player to, with the
                        // world map's place it lies in (StepWords.ATaskNamesAPlaceReachedThroughAnother…).
                        EXPECT_TRUE(text(t, "category") == "clear" || text(t, "category") == "goto" || !text(t, "dungeon").empty())
                            << "in " << l.name << " the task's words name no place";
                    } else {
                        // The label must appear letter for letter, capitals included; an inflected
                        // or shortened form fails.
                        EXPECT_NE(words.find(label), std::string::npos) << "in " << l.name << " \"" << words << "\" does not name " << label;
                    }
                }
                // Counts moves from one place to another, once each and not once per language.
                ++checked;
            }
            before = place;
        }
        // Side quests leave the story's place untouched, and so does a main quest before any place
        // is known.
        if (main && !before.empty()) story = before;
    }
    // Shows that the comparison really ran: were the places or rows no longer resolved, each task
    // would be skipped and the test would pass empty.
    EXPECT_GT(checked, 20) << "so few tasks lie elsewhere";
}

} // namespace
