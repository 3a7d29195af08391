// What a player can see and answer, read from the probe: the faults that stop a player who
// plays by taps with every line shown. Shared by the story playthrough and the scenarios
// that play the story as a player does.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace e2e {

// The parts of the probe these checks read, for a dump taken only to check them.
inline constexpr const char* kSightParts =
    "scene.isGameLoaded,scene.HUD.Dialog,scene.field.enemies,scene.field.npcs,scene.field.allies.allies,render,"
    // the wayfinding of each quest step (Wayfinding.h)
    "scene.EventManager.running,scene.QuestManager.active,scene.HUD.RecentTask,scene.HUD.MiniMap.markers,scene.field.map.name,"
    "scene.field.section,scene.HUD.PauseMenu.open,scene.HUD.ClearDungeon.visible,scene.HUD.MiniGame.isVisible";

// The box on screen names its speaker and shows words, no code of the text format.
inline std::vector<std::string> unreadableLine(const nlohmann::json& d) {
    std::vector<std::string> out;
    const nlohmann::json::json_pointer at("/scene/HUD/Dialog");
    const nlohmann::json box = d.contains(at) ? d[at] : nlohmann::json::object();
    if (box.value("visible", false) != true || box.value("typing", false) != false) return out;
    for (const char* part : {"speaker", "text"}) {
        const std::string t = box.contains(part) && box[part].is_string() ? box[part].get<std::string>() : "";
        if (t.empty())
            out.push_back(std::string("the box shows no ") + part + " (" + box.value("npc", "") + ": " +
                          (box.contains("text") && box["text"].is_string() ? box["text"].get<std::string>() : "") + ")");
        for (const char* code : {"/p", "/a[", "/d[", "/e[", "#WORDS:", "localized nil"})
            if (t.find(code) != std::string::npos) out.push_back("the box shows " + std::string(code) + ": " + t);
    }
    return out;
}

// A line painted over by something else (a menu's veil), creatures of the field that no
// sprite of the stage draws, stand-ins drawn (where the dump's frame was drawn), an
// unreadable line.
inline std::vector<std::string> sightFaults(const nlohmann::json& d) {
    std::vector<std::string> out = unreadableLine(d);
    const nlohmann::json::json_pointer box("/scene/HUD/Dialog");
    if (d.contains(box) && d[box].value("shown", false) == true && d[box].value("coveredBy", "") != "")
        out.push_back("the line \"" + d[box].value("text", "") + "\" is under " + d[box].value("coveredBy", ""));
    auto undrawn = [&](const char* list, const char* key) {
        const nlohmann::json::json_pointer at(std::string("/scene/field/") + list);
        if (!d.contains(at) || !d[at].is_array()) return;
        for (const auto& c : d[at]) {
            if (c.value("drawn", true) == true || c.value("willRemoved", false) == true) continue;
            if (c.contains("hp") && c["hp"].is_number() && c["hp"].get<double>() <= 0) continue;
            out.push_back(std::string(list) + " " + c.value(key, c.value("kind", "?")) + " at " +
                          std::to_string(static_cast<int>(c.value("x", 0.0))) + "," +
                          std::to_string(static_cast<int>(c.value("y", 0.0))) + " has no sprite on the stage");
        }
    };
    undrawn("enemies", "kind");
    undrawn("npcs", "alias");
    undrawn("allies/allies", "kind");
    if (d.contains("render") && d["render"].value("standIns", 0) > 0)
        out.push_back("stand-ins drawn for " + d["render"]["standInImages"].dump());
    return out;
}

// Lines that stay on the screen while taps come: fed the dumps of a run in frame order and
// whether a tap came since the dump before, it names each line left unanswered for
// `limitFrames` (10 s) of taps.
class UnansweredLines {
public:
    explicit UnansweredLines(long limitFrames = 600) : limit_(limitFrames) {}
    void add(long frame, const nlohmann::json& d, bool tapped) {
        const nlohmann::json::json_pointer at("/scene/HUD/Dialog");
        const bool open = d.contains(at) && d[at].value("shown", false) == true && d[at].value("optionsUp", false) == false;
        const std::string line = open ? d[at].value("npc", "") + ": " + std::to_string(d[at].value("page", 0)) + " " +
                                            d[at].value("text", "")
                                      : "";
        if (!open || line != line_) {
            line_ = line;
            since_ = -1;
        }
        if (open && tapped && since_ < 0) since_ = frame;
        if (since_ >= 0 && frame - since_ >= limit_ && !told_.count(line)) {
            told_.insert(line);
            faults.push_back("frame " + std::to_string(frame) + ": the line \"" + line + "\" answers no tap since frame " +
                             std::to_string(since_));
        }
    }
    std::vector<std::string> faults;

private:
    long limit_;
    std::string line_;
    long since_ = -1;
    std::set<std::string> told_;
};

} // namespace e2e
