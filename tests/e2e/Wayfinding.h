// Whether a player who has not read the story's scripts can find its next step: the
// current-task panel shows the main quest's task, and where the hero stands in the
// section of the trigger the step waits for, the minimap marks it (a townsperson's
// quest mark, a spot's mark). The trigger each chain starts at is in
// tests/e2e/ChainTriggers.txt; its place is read from the map's own data.
#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace e2e {

// The trigger a chain's first step waits for: a spot of the map ("spot", an event
// trigger named by its scene), a talk spot whose dialog starts the scene ("talk", an
// object by name) or a townsperson ("npc", by alias); "none" where no one place waits.
// `noQuest`: the chain starts where the slot holds no main quest (the story over, or
// a stretch the quests do not yet cover): the check expects the panel empty there, so
// the row is looked at again once a quest covers it.
struct ChainTrigger {
    std::string chain, map, kind, trigger;
    bool noQuest = false;
    int lineNumber = 0;
};

inline std::map<std::string, ChainTrigger> readChainTriggers(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::map<std::string, ChainTrigger> out;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        ChainTrigger t;
        t.lineNumber = number;
        words >> t.chain >> t.kind;
        if (t.kind != "none" && !(words >> t.map >> t.trigger))
            throw std::runtime_error(path + ":" + std::to_string(number) + ": a trigger needs its map and name");
        if (t.kind != "none" && t.kind != "spot" && t.kind != "talk" && t.kind != "npc")
            throw std::runtime_error(path + ":" + std::to_string(number) + ": kind \"" + t.kind + "\" is not spot, talk, npc or none");
        std::string more;
        if (words >> more) {
            if (more != "no-quest") throw std::runtime_error(path + ":" + std::to_string(number) + ": \"" + more + "\" is not no-quest");
            t.noQuest = true;
        }
        if (!out.emplace(t.chain, t).second) throw std::runtime_error(path + ":" + std::to_string(number) + ": " + t.chain + " twice");
    }
    return out;
}

// A map's module as the game reads it, from data/Image/City or data/Image/Battle.
inline nlohmann::json mapModule(const std::filesystem::path& data, const std::string& map) {
    for (const char* kind : {"City", "Battle"}) {
        const auto p = data / "Image" / kind / map / (map + ".json");
        if (std::filesystem::exists(p)) {
            std::ifstream in(p);
            return nlohmann::json::parse(in);
        }
    }
    return nullptr;
}

// Where the trigger stands in the map's data: its section and box (a townsperson's box
// is its point).
struct TriggerPlace {
    std::string section;
    double x = 0, y = 0, width = 0, height = 0;
    bool holds(double px, double py) const { return px >= x && px <= x + width && py >= y && py <= y + height; }
};

inline std::optional<TriggerPlace> placeOf(const nlohmann::json& module, const ChainTrigger& t) {
    if (!module.is_object()) return std::nullopt;
    // A spot's record gives its top-left corner; a talk spot's and a townsperson's their centre.
    const char* list = t.kind == "spot" ? "eventTrigger" : t.kind == "talk" ? "object" : "npc";
    const char* key = t.kind == "spot" ? "eventTrigger" : t.kind == "talk" ? "name" : "alias";
    if (!module.contains(list) || !module[list].is_array()) return std::nullopt;
    for (const auto& r : module[list])
        if (r.value(key, "") == t.trigger) {
            TriggerPlace p{r.value("section", ""), r.value("x", 0.0), r.value("y", 0.0), r.value("width", 0.0), r.value("height", 0.0)};
            if (t.kind != "spot") p.x -= p.width / 2, p.y -= p.height / 2;
            return p;
        }
    return std::nullopt;
}

// What keeps a player from finding the step in the probe dump `d` of the game.
inline std::vector<std::string> wayfindingFaults(const nlohmann::json& d, const ChainTrigger& t, const nlohmann::json& module) {
    std::vector<std::string> faults;
    const auto& s = d["scene"];
    if (s.value("isGameLoaded", false) != true) return {"the game is not loaded"};
    if (!s["EventManager"]["running"].is_null()) return {"a scene is running: nothing to find yet"};
    // The main quests under way (the panel shows the one taken last), and what the panel shows.
    std::vector<std::string> mains;
    for (const auto& [id, q] : s["QuestManager"]["active"].items())
        if (q.value("main", false)) mains.push_back(id);
    const auto& panel = s["HUD"]["RecentTask"];
    const std::string shown = panel.value("questName", "");
    if (t.noQuest) {
        if (!mains.empty()) faults.push_back("main quest " + mains.front() + " is active where the table says none is: mend the row");
    } else if (mains.empty()) {
        faults.push_back("no main quest is active: the task panel has nothing to show");
    } else if (panel.value("visible", false) != true || panel.value("description", "").empty()) {
        faults.push_back("main quest " + mains.front() + " is active but the task panel is " + (panel.value("visible", false) ? "empty" : "hidden"));
    } else if (std::find(mains.begin(), mains.end(), shown) == mains.end()) {
        faults.push_back("the task panel shows " + shown + ", no main quest under way");
    }
    if (t.kind == "none") return faults;
    const auto place = placeOf(module, t);
    if (!place) {
        faults.push_back(t.kind + " " + t.trigger + " is not in the data of map " + t.map);
        return faults;
    }
    // The minimap shows the section the hero is in: elsewhere the panel's words lead him.
    const auto& f = s["field"];
    const std::string map = f["map"].is_object() ? f["map"].value("name", "") : f.value("map", "");
    if (map != t.map || f.value("section", "") != place->section) return faults;
    const auto& markers = s["HUD"]["MiniMap"]["markers"];
    bool marked = false;
    if (t.kind != "npc") {
        for (const auto& m : markers)
            marked |= m.value("kind", "") == "spot" && (t.kind == "talk" || m.value("event", "") == t.trigger) &&
                      m.value("visible", false) && place->holds(m.value("x", 0.0) * 20, m.value("y", 0.0) * 20);
    } else {
        // His quest mark over him and on the minimap, or, where his talk starts the scene, the minimap's spot mark on him.
        for (const auto& n : f["npcs"]) {
            if (n.value("alias", "") != t.trigger) continue;
            const bool carries = n["questMark"].is_string() && n.value("questMarkVisible", false);
            bool onMinimap = false, spotOn = false;
            for (const auto& m : markers) {
                if (!m.value("visible", false)) continue;
                onMinimap |= m.value("kind", "") == "npc" && m["id"] == n["id"] && m.value("icon", "").rfind("mini-map/quest-", 0) == 0;
                spotOn |= m.value("kind", "") == "spot" && std::abs(m.value("x", 0.0) * 20 - n.value("x", 0.0)) <= 20 &&
                          std::abs(m.value("y", 0.0) * 20 - n.value("y", 0.0)) <= 20;
            }
            if (spotOn) marked = true;
            else if (!carries) faults.push_back("townsperson " + t.trigger + " carries no quest mark");
            else marked |= onMinimap;
        }
    }
    if (!marked)
        faults.push_back("the minimap does not mark " + t.kind + " " + t.trigger + " in section " + place->section + " of " + t.map);
    return faults;
}

// The chain's first step can be found in the dump of its start.
inline void expectWayfinding(const std::string& chain, const nlohmann::json& start) {
    static const auto table = readChainTriggers(std::string(MIRAGE_SOURCE_DIR) + "/tests/e2e/ChainTriggers.txt");
    const auto t = table.find(chain);
    if (t == table.end()) {
        ADD_FAILURE() << chain << " has no row in tests/e2e/ChainTriggers.txt";
        return;
    }
    const auto module = t->second.kind == "none" ? nlohmann::json() : mapModule(std::string(MIRAGE_SOURCE_DIR) + "/data", t->second.map);
    EXPECT_EQ(wayfindingFaults(start, t->second, module), std::vector<std::string>{})
        << "what keeps a player from finding the first step of " << chain << " (tests/e2e/ChainTriggers.txt:" << t->second.lineNumber << ")";
}

} // namespace e2e
