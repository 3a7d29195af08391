// The watcher over the story as a player sees it, fed the playthrough's dumps in frame order
// (one a second, with the frame's picture): no stretch of more than five seconds with the HUD
// hidden, no line shown and nothing on the screen moving; every line's speaker drawn on the
// screen, or a voice our table names as off screen; no frame of a story scene mostly near-white
// unless a white flash covers it; no pose a scene asks for missing from its sheet. Each fault is named by
// where it happens (the event and its beat, the map), not by frame, so a list of them holds
// while the story's frames move.
#pragma once

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace e2e {

// The parts of the probe the watcher reads beside the playthrough's own (kSightParts).
inline constexpr const char* kWatchParts = "picture,scene.HUD.visible,scene.Camera.flash,scene.field.player,scene.field.avatars";
inline constexpr long kWatchEvery = 60; // frames between two looks: a second

// Speakers heard and never seen, by their speaker key: a voice from outside the picture. Ziv
// lives in the hero's soul and speaks from it, shown or not.
inline const std::set<std::string>& offScreenVoices() {
    static const std::set<std::string> voices{"/d[ziv]"};
    return voices;
}

class StoryWatch {
public:
    static constexpr double kMostlyWhite = 0.05;
    static constexpr int kDeadSeconds = 5;

    void add(long frame, const nlohmann::json& d) {
        const std::string where = placeOf(d);
        const bool hud = at(d, "/scene/HUD/visible").value_or(true);
        const nlohmann::json::json_pointer box("/scene/HUD/Dialog");
        const bool line = d.contains(box) && d[box].value("shown", false);
        const std::string signature = d.contains("picture") ? d["picture"].value("signature", "") : "";
        const bool still = !signature.empty() && signature == lastSignature_;
        lastSignature_ = signature;
        if (!hud && !line && still) {
            if (deadFor_++ == 0) deadFrom_ = frame - kWatchEvery, deadWhere_ = where;
        } else {
            closeDead();
        }
        if (running(d) && d.contains("picture") && d["picture"].value("nearWhite", 0.0) > kMostlyWhite &&
            !at(d, "/scene/Camera/flash").value_or(false))
            note("a frame mostly near-white " + where);
        if (line && running(d)) speakerSeen(d, where);
    }
    // The log of the chain's last dump: poses the scenes asked for that no sheet has.
    void finish(const nlohmann::json& end) {
        closeDead();
        if (!end.contains("log")) return;
        for (const auto& l : end["log"]) {
            const std::string m = l.value("message", "");
            if (m.find("has no sequence") != std::string::npos) note("a pose missing: " + m);
        }
    }
    std::vector<std::string> faults; // each place once, in the order first seen

private:
    static std::optional<bool> at(const nlohmann::json& d, const char* path) {
        const nlohmann::json::json_pointer p(path);
        if (!d.contains(p) || !d[p].is_boolean()) return std::nullopt;
        return d[p].get<bool>();
    }
    static bool running(const nlohmann::json& d) {
        const nlohmann::json::json_pointer p("/scene/EventManager/running");
        return d.contains(p) && d[p].is_object();
    }
    static std::string placeOf(const nlohmann::json& d) {
        std::string event = "play";
        const nlohmann::json::json_pointer p("/scene/EventManager/running");
        if (d.contains(p) && d[p].is_object())
            event = d[p].value("name", "?") + " beat " + std::to_string(d[p].value("beat", 0));
        const nlohmann::json::json_pointer m("/scene/field/map/name");
        const std::string map = d.contains(m) && d[m].is_string() ? d[m].get<std::string>() : "no map";
        return "in " + event + " on " + map;
    }
    // A box on the screen (the content area, 568 by 320 units).
    static bool onScreen(const nlohmann::json& c) {
        if (!c.contains("drawnAt") || !c["drawnAt"].is_object() || c.value("drawn", true) == false) return false;
        const auto& b = c["drawnAt"];
        return b.value("xMax", -1.0) > 0 && b.value("xMin", 1e9) < 568 && b.value("yMax", -1.0) > 0 && b.value("yMin", 1e9) < 320;
    }
    static std::string lower(std::string s) {
        for (auto& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return s;
    }
    // The figure a speaker key names: "/p" the hero, "/a[x]" and "/d[x]" the one called x, else the name key.
    void speakerSeen(const nlohmann::json& d, const std::string& where) {
        const auto& box = d["scene"]["HUD"]["Dialog"];
        const std::string key = box.contains("npc") && box["npc"].is_string() ? box["npc"].get<std::string>() : "";
        if (key.empty() || offScreenVoices().count(key)) return;
        const nlohmann::json::json_pointer hero("/scene/field/player");
        if (key == "/p") {
            if (!(d.contains(hero) && onScreen(d[hero]))) note("the hero speaks unseen " + where);
            return;
        }
        std::string who = key;
        const bool djinn = key.rfind("/d[", 0) == 0;
        if (key.rfind("/a[", 0) == 0 || djinn) who = key.substr(3, key.size() - 4);
        who = lower(who);
        auto names = [&](const nlohmann::json& c) {
            for (const char* f : {"kind", "alias", "name"})
                if (c.contains(f) && c[f].is_string() && lower(c[f].get<std::string>()).find(who) != std::string::npos) return true;
            return djinn && c.value("kind", "") == "avatar";
        };
        // People and allies give the box they were drawn in; a foe says whether a sprite drew it;
        // the hero's djinn beside him whether it shows.
        for (const char* list : {"/scene/field/npcs", "/scene/field/allies/allies", "/scene/field/enemies", "/scene/field/avatars"}) {
            const nlohmann::json::json_pointer p(list);
            if (!d.contains(p) || !d[p].is_array()) continue;
            for (const auto& c : d[p]) {
                if (!names(c)) continue;
                if (c.contains("drawnAt") ? onScreen(c)
                                          : c.value("drawn", c.value("visible", false) && c.value("onField", true) && c.value("alpha", 1.0) > 0.1))
                    return;
            }
        }
        note("\"" + key + "\" (" + box.value("speaker", "") + ") speaks unseen " + where);
    }
    void closeDead() {
        if (deadFor_ > kDeadSeconds) {
            note("a dead screen " + deadWhere_);
            seen.push_back("a dead screen of " + std::to_string(deadFor_) + " s " + deadWhere_ + " from frame " + std::to_string(deadFrom_));
        }
        deadFor_ = 0;
    }
    void note(const std::string& fault) {
        if (std::find(faults.begin(), faults.end(), fault) == faults.end()) faults.push_back(fault);
    }

public:
    std::vector<std::string> seen; // the dead stretches with their length and first frame, to read
private:

    std::string lastSignature_;
    int deadFor_ = 0;
    long deadFrom_ = 0;
    std::string deadWhere_;
};

} // namespace e2e
