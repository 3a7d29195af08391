// Whether a player who has not read the story's scripts can find its next step: the
// current-task panel shows the main quest's task, and where the hero stands in the
// section of the trigger the step waits for, the minimap marks it (a townsperson's
// quest mark, a spot's mark). The trigger each chain starts at is in
// tests/e2e/ChainTriggers.txt, the one each main quest's task waits for in
// tests/e2e/QuestTaskTriggers.txt; its place is read from the map's own data.
#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace e2e {

// The trigger a step (a chain's first, a main quest's task) waits for: a spot of the map ("spot", an event
// trigger named by its scene), a talk spot whose dialog starts the scene ("talk", an
// object by name) or a townsperson ("npc", by alias); "none" where no one place waits.
// `noQuest`: the chain starts where the slot holds no main quest (the story over, or
// a stretch the quests do not yet cover): the check expects the panel empty there, so
// the row is looked at again once a quest covers it.
struct StepTrigger {
    std::string step, map, kind, trigger;
    bool noQuest = false;
    int lineNumber = 0;
};

inline std::map<std::string, StepTrigger> readStepTriggers(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::map<std::string, StepTrigger> out;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        StepTrigger t;
        t.lineNumber = number;
        words >> t.step >> t.kind;
        if (t.kind != "none" && !(words >> t.map >> t.trigger))
            throw std::runtime_error(path + ":" + std::to_string(number) + ": a trigger needs its map and name");
        if (t.kind != "none" && t.kind != "spot" && t.kind != "talk" && t.kind != "npc")
            throw std::runtime_error(path + ":" + std::to_string(number) + ": kind \"" + t.kind + "\" is not spot, talk, npc or none");
        std::string more;
        if (words >> more) {
            if (more != "no-quest") throw std::runtime_error(path + ":" + std::to_string(number) + ": \"" + more + "\" is not no-quest");
            t.noQuest = true;
        }
        if (!out.emplace(t.step, t).second) throw std::runtime_error(path + ":" + std::to_string(number) + ": " + t.step + " twice");
    }
    return out;
}

// A map's module as the game reads it, from data/Image/City or data/Image/Battle (a map
// of both names, the town's and the fight's, by `kind`).
inline nlohmann::json mapModule(const std::filesystem::path& data, const std::string& map, const char* only = nullptr) {
    for (const char* kind : {"City", "Battle"}) {
        const auto p = data / "Image" / kind / map / (map + ".json");
        if ((!only || std::string(only) == kind) && std::filesystem::exists(p)) {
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

inline std::optional<TriggerPlace> placeOf(const nlohmann::json& module, const StepTrigger& t) {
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

// The module of the trigger's map that holds it (the town's first), or the town's where none does.
inline nlohmann::json moduleHolding(const std::filesystem::path& data, const StepTrigger& t) {
    auto module = mapModule(data, t.map);
    if (!placeOf(module, t))
        if (auto fight = mapModule(data, t.map, "Battle"); placeOf(fight, t)) return fight;
    return module;
}

// A part of a probe dump, or null where the dump has none: a const json's [] on a missing key
// reads past the end of its map.
inline const nlohmann::json& part(const nlohmann::json& j, const char* key) {
    static const nlohmann::json none;
    if (!j.is_object()) return none;
    const auto it = j.find(key);
    return it == j.end() ? none : *it;
}
// The part `key` as an object (empty where the dump has none), for its values.
inline const nlohmann::json& object(const nlohmann::json& j, const char* key) {
    static const nlohmann::json empty = nlohmann::json::object();
    const auto& p = part(j, key);
    return p.is_object() ? p : empty;
}

// What keeps a player from finding the step in the probe dump `d` of the game.
inline std::vector<std::string> wayfindingFaults(const nlohmann::json& d, const StepTrigger& t, const nlohmann::json& module) {
    std::vector<std::string> faults;
    const auto& s = part(d, "scene");
    if (part(s, "isGameLoaded") != true) return {"the game is not loaded"};
    if (!part(part(s, "EventManager"), "running").is_null()) return {"a scene is running: nothing to find yet"};
    // The main quests under way (the panel shows the one taken last), and what the panel shows.
    std::vector<std::string> mains;
    for (const auto& [id, q] : part(part(s, "QuestManager"), "active").items())
        if (q.value("main", false)) mains.push_back(id);
    const auto& panel = object(part(s, "HUD"), "RecentTask");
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
    const auto& f = object(s, "field");
    const std::string map = part(f, "map").is_object() ? part(f, "map").value("name", "") : f.value("map", "");
    if (map != t.map || f.value("section", "") != place->section) return faults;
    const auto& markers = part(part(part(s, "HUD"), "MiniMap"), "markers");
    bool marked = false;
    if (t.kind != "npc") {
        for (const auto& m : markers)
            marked |= m.value("kind", "") == "spot" && (t.kind == "talk" || m.value("event", "") == t.trigger) &&
                      m.value("visible", false) && place->holds(m.value("x", 0.0) * 20, m.value("y", 0.0) * 20);
    } else {
        // His quest mark over him and on the minimap, or, where his talk starts the scene, the minimap's spot mark on him.
        for (const auto& n : part(f, "npcs")) {
            if (n.value("alias", "") != t.trigger) continue;
            const bool carries = part(n, "questMark").is_string() && n.value("questMarkVisible", false);
            bool onMinimap = false, spotOn = false;
            for (const auto& m : markers) {
                if (!m.value("visible", false)) continue;
                onMinimap |= m.value("kind", "") == "npc" && part(m, "id") == part(n, "id") && m.value("icon", "").rfind("mini-map/quest-", 0) == 0;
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

// The main quests' tasks under way in the dump `d`, by quest.
inline std::map<std::string, std::string> mainTasks(const nlohmann::json& d) {
    std::map<std::string, std::string> out;
    const nlohmann::json::json_pointer at("/scene/QuestManager/active");
    if (!d.contains(at) || !d[at].is_object()) return out;
    for (const auto& [id, q] : d[at].items())
        if (q.value("main", false) && q.contains("currentTask") && q["currentTask"].is_string()) out[id] = q["currentTask"];
    return out;
}

// The steps of a run: fed its dumps in frame order, it looks at each task a main quest
// comes to wherever the player is free to look about (no scene running, no line, menu,
// mini-game, lesson or dungeon's score over the field), from `settle` frames after the
// task came or the field was given back (the panel takes a moment to return). One look
// that finds the way passes the step; a step whose every look failed, through `window`
// frames of looks or to its end, is told with what its last look found (a door's fade
// hides the panel for a moment, so no single look decides). A task that comes and goes
// within a scene was never the player's to find. The tasks of the run's first dump are
// the chain's start, which expectWayfinding checks. finish() tells the steps still open.
class QuestSteps {
public:
    QuestSteps(std::map<std::string, StepTrigger> table, std::filesystem::path data, long settle = 240, long window = 600)
        : table_(std::move(table)), data_(std::move(data)), settle_(settle), window_(window) {}
    void add(long frame, const nlohmann::json& d) {
        using Pointer = nlohmann::json::json_pointer;
        if (!d.contains(Pointer("/scene/isGameLoaded")) || d[Pointer("/scene/isGameLoaded")] != true) return;
        const auto now = mainTasks(d);
        for (auto p = steps_.begin(); p != steps_.end();) {
            const auto task = now.find(p->first);
            if (task != now.end() && task->second == p->second.task) {
                ++p;
                continue;
            }
            tell(p->second);
            p = steps_.erase(p);
        }
        if (started_)
            for (const auto& [quest, task] : now)
                if (const auto was = tasks_.find(quest); was == tasks_.end() || was->second != task) steps_[quest] = Step{quest, task, frame, -1, {}};
        tasks_ = now;
        started_ = true;
        auto on = [&](const char* at) { return d.contains(Pointer(at)) && d[Pointer(at)] == true; };
        const Pointer running("/scene/EventManager/running");
        if ((d.contains(running) && !d[running].is_null()) || on("/scene/HUD/Dialog/shown") || on("/scene/HUD/PauseMenu/open") ||
            on("/scene/HUD/ClearDungeon/visible") || on("/scene/HUD/MiniGame/isVisible") || on("/scene/HUD/RecentTask/isTutorial")) {
            freeSince_ = -1;
            return;
        }
        if (freeSince_ < 0) freeSince_ = frame;
        for (auto p = steps_.begin(); p != steps_.end();) {
            Step& step = p->second;
            if (frame - std::max(freeSince_, step.since) < settle_) {
                ++p;
                continue;
            }
            auto found = look(frame, d, step);
            if (step.firstLook < 0) step.firstLook = frame;
            if (found.empty() || frame - step.firstLook >= window_) {
                step.faults = std::move(found);
                tell(step);
                p = steps_.erase(p);
            } else {
                step.faults = std::move(found);
                ++p;
            }
        }
    }
    void finish() {
        for (auto& [quest, step] : steps_) tell(step);
        steps_.clear();
    }
    std::vector<std::string> faults;

private:
    struct Step {
        std::string quest, task;
        long since = 0, firstLook = -1;
        std::vector<std::string> faults; // what the last look found
    };
    void tell(const Step& step) { faults.insert(faults.end(), step.faults.begin(), step.faults.end()); }
    std::vector<std::string> look(long frame, const nlohmann::json& d, const Step& step) {
        const std::string at = "frame " + std::to_string(frame) + ", task " + step.task + " of " + step.quest + ": ";
        const auto row = table_.find(step.task);
        if (row == table_.end()) return {at + "no row in tests/e2e/QuestTaskTriggers.txt"};
        std::vector<std::string> out;
        const auto& panel = object(part(part(d, "scene"), "HUD"), "RecentTask");
        if (panel.value("questName", "") == step.quest && panel.value("taskName", "") != step.task)
            out.push_back(at + "the task panel still shows task " + panel.value("taskName", ""));
        const StepTrigger& t = row->second;
        if (t.kind != "none" && !modules_.count(step.task)) modules_[step.task] = moduleHolding(data_, t);
        for (const auto& fault : wayfindingFaults(d, t, t.kind == "none" ? nlohmann::json() : modules_[step.task]))
            out.push_back(at + fault);
        return out;
    }
    std::map<std::string, StepTrigger> table_;
    std::filesystem::path data_;
    long settle_, window_;
    std::map<std::string, nlohmann::json> modules_;
    std::map<std::string, std::string> tasks_;
    std::map<std::string, Step> steps_; // by quest: the task it came to, not yet found
    long freeSince_ = -1;
    bool started_ = false;
};

// The steps of a story chain, checked against tests/e2e/QuestTaskTriggers.txt.
inline QuestSteps storyQuestSteps() {
    static const auto table = readStepTriggers(std::string(MIRAGE_SOURCE_DIR) + "/tests/e2e/QuestTaskTriggers.txt");
    return QuestSteps(table, std::string(MIRAGE_SOURCE_DIR) + "/data");
}

// The chain's first step can be found in the dump of its start.
inline void expectWayfinding(const std::string& chain, const nlohmann::json& start) {
    static const auto table = readStepTriggers(std::string(MIRAGE_SOURCE_DIR) + "/tests/e2e/ChainTriggers.txt");
    const auto t = table.find(chain);
    if (t == table.end()) {
        ADD_FAILURE() << chain << " has no row in tests/e2e/ChainTriggers.txt";
        return;
    }
    const auto module = t->second.kind == "none" ? nlohmann::json() : moduleHolding(std::string(MIRAGE_SOURCE_DIR) + "/data", t->second);
    EXPECT_EQ(wayfindingFaults(start, t->second, module), std::vector<std::string>{})
        << "what keeps a player from finding the first step of " << chain << " (tests/e2e/ChainTriggers.txt:" << t->second.lineNumber << ")";
}

} // namespace e2e
