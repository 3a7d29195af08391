// The watcher over the story as a player sees it, fed the playthrough's dumps in frame order
// (one a second, with the frame's picture): no stretch of more than five seconds with the HUD
// hidden, no line shown, no panel to read (the room's result, the credits) and nothing on the screen moving (snow
// and sand blowing over an empty field is no move); every line's speaker drawn on the screen, or
// a voice our table names as off screen; no frame of a story scene mostly near-white and
// unreadable (nobody on it, or a figure bleached to a white ghost) unless a white flash covers
// it; no pose a scene asks for missing from its sheet. Each fault is named by
// where it happens (the event and its beat, the map), not by frame, so a list of them holds
// while the story's frames move.
#pragma once

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace e2e {

// The parts of the probe the watcher reads beside the playthrough's own (kSightParts).
inline constexpr const char* kWatchParts =
    "picture,scene.HUD.visible,scene.Camera.flash,scene.Camera.x,scene.Camera.y,scene.field.lineFraming,scene.field.player,scene.field.avatars,"
    "scene.field.pictures,"
    // the panels a player reads while the scene waits
    "scene.HUD.CreditRoll,scene.HUD.AreaName.visible,scene.HUD.Tutorial.visible,scene.HUD.PopUp.transitionCaption,scene.HUD.PopUp.open";
inline constexpr long kWatchEvery = 60; // frames between two looks: a second

// Speakers heard and never seen, by their speaker key: a voice from outside the picture. Ziv
// lives in the hero's soul and speaks from it, shown or not.
inline const std::set<std::string>& offScreenVoices() {
    static const std::set<std::string> voices{"/d[ziv]"};
    return voices;
}

// Voices a scene means to be heard from outside the picture, by the event (or the event and
// its beat, as the watcher names a place) and the speaker key: a voice on black or out of the
// dark, before the scene shows who speaks.
inline const std::map<std::string, std::set<std::string>>& sceneVoices() {
    static const std::map<std::string, std::set<std::string>> voices{
        {"Zared-Wakeup beat 4", {"/a[kareem]"}},           // the hero wakes in the dark to his grandfather's scolding
        {"Tutorial-Djinn beat 4", {"/a[jafar]"}},           // Jafar's voice from beyond the ring, before he walks in
        {"Brother-Scarf beat 5", {"???", "Shaman"}},        // the shaman's voice from the gorge's far end, before the view finds him
        {"Coop-End", {"/a[jameel]", "/p"}},                 // the co-op's last words, on black
        {"Eggs-End beat 5", {"/d[azalea]"}},                // Azalea speaks from the dagger the hero holds up
        {"QueenFlies-Meeting beat 1", {"Huntsman"}},        // his shout from up the cave, before the view goes to him
        {"QueenFlies-End beat 4", {"???"}},                 // Behran's challenge from beyond the hero's hiding place
        {"Aslan-Meet beat 4", {"???"}},                     // the lion's voice before he shows in the flash
        {"Aslan-Meet beat 5", {"/a[dunia]"}},               // Dunia's cry from beyond the screen, before she runs in
        {"Ziv-Stolen beat 1", {"Rough Man"}},               // the bargain overheard on black
        {"Azalea-Quest beat 3", {"Soldier", "Man's Voice"}}, // the raid outside, heard on black
        {"Azalea-Quest beat 5", {"Soldier", "Man's Voice"}}, // and as he wakes
        {"Azalea-Invite beat 18", {"Old Lady", "Porrah"}},  // voices in the dark before the morning
        {"Azalea-End beat 14", {"/a[jafar]", "Sultan"}},    // meanwhile at the palace, told on black
        {"Quake-Clue beat 3", {"/d[azalea]"}},              // Azalea in the hero's dagger, heard and not shown
        {"Eggs-Clue beat 7", {"/d[azalea]"}},               // from the dagger the hero holds out
        {"Inn-Found", {"Farzin"}},                          // his voice out of the dark beyond the pack
        {"Hadjara-Temple-Payment beat 2", {"???"}},         // the teacher in the shadows above, before the view finds him
        {"Hadjara-Inventor beat 8", {"/d[fuj]"}},           // one of the hero's djinn, speaking from within him as Ziv does
        {"Circus-End beat 3", {"Guard", "Balir", "Prince"}}, // far to the north, told on black
        {"Shammas-Invasion-7-Recurrent beat 1", {"/a[lila]", "/a[dunia]"}}, // the companions over the open gate's picture
        {"Shammas-Invasion-9-Recurrent beat 4", {"/a[jameel]"}},            // on black, the bridge behind them
        {"Shammas-Invasion-9-Recurrent beat 6", {"/p"}},                    // the hero alone on black, on to the palace
        {"Shammas-Invasion-10-Recurrent beat 6", {"The Usurper"}},          // the djinn's voice out of the flash, before it shows
        {"Shammas-Invasion-10-Recurrent beat 8", {"/p", "Prince Manasseh", "The Usurper"}}, // the nightmare, on black
        // The talks below Hamid's old house (told by busts, below): who has no bust is a voice.
        {"Outside-the-Palace", {"Guard"}},
        {"The-Throne", {"Minister", "The Usurper"}},
    };
    return voices;
}

// Talks the story tells by busts alone, by the event: the place is only a backdrop with the
// hero standing by himself, so a speaker is there when the dialog box shows his own bust.
inline const std::map<std::string, std::string>& bustToldTalks() {
    static const std::map<std::string, std::string> talks{
        {"After-Credits", "the hero and Lila, after the credits"},
        {"Outside-the-Palace", "the guards, the companions, Jafar and Balir, after the credits"},
        {"The-Throne", "the throne room told again by those who were there"},
    };
    return talks;
}

// Pictures of the field that stand for people, by the picture's name, and the speaker keys of
// those they show: the cast painted in the ending's picture, the hero and Lila on the roof of the
// last one. A figure faded out is no longer there. The lights over the last picture show
// nobody; their blink is a move on the screen like a painted figure's fade.
inline const std::map<std::string, std::set<std::string>>& paintedPeople() {
    static const std::map<std::string, std::set<std::string>> pictures{
        {"colored-Jafar", {"/a[jafar]"}},   {"colored-jameel", {"/a[jameel]"}}, {"colored-balir", {"/a[balir]"}},
        {"colored-lila", {"/a[lila]"}},     {"colored-zared", {"/p"}},          {"colored-dunia", {"/a[dunia]"}},
        {"colored-djinn", {"/d[ziv]", "/d[azalea]"}},
        {"post-credit-bg", {"/p", "/a[lila]"}},
        {"post-credit-bokeh1", {}},         {"post-credit-bokeh2", {}},
    };
    return pictures;
}

// Foes whose kind is written otherwise than the name their lines give: the cardinal, the
// circus's master, and the masked man and the djinn of the throne room where they speak as "???".
inline const std::map<std::string, std::vector<std::string>>& foeKinds() {
    static const std::map<std::string, std::vector<std::string>> kinds{
        {"Cardinal", {"kardinal"}}, {"Master", {"circus"}}, {"???", {"mysteryman", "final-boss"}}};
    return kinds;
}

// People a map stands at their place under its alias, not their name, by their speaker key:
// Jamal keeps the rare-goods stall of Tariq's market.
inline const std::map<std::string, std::vector<std::string>>& placeAliases() {
    static const std::map<std::string, std::vector<std::string>> aliases{{"Jamal", {"tariq-rare"}}};
    return aliases;
}

// Speakers with no name of their own, by their speaker key, and the kinds of figure (the start
// of a figure's kind) that play them: a guard's line is spoken by a soldier on the screen.
inline const std::map<std::string, std::vector<std::string>>& crowdRoles() {
    static const std::vector<std::string> soldiers{"swordman", "soldier", "pikeman", "archer", "rider", "cavalry", "algojo"};
    static const std::vector<std::string> townsmen{"man-", "rebel-", "veil-man", "smoker", "champion", "blacksmith", "exotic", "merchant"};
    static const std::vector<std::string> women{"woman-"};
    static const std::map<std::string, std::vector<std::string>> roles{
        {"Guard", soldiers},       {"Guard A", soldiers},     {"Guard B", soldiers},    {"Soldier", soldiers},
        {"Captain", soldiers},     {"Rebel", {"rebel"}},      {"Young Man", townsmen},  {"Fat Guy", townsmen},
        {"Thin Man", townsmen},    {"Bulky Guy", townsmen},   {"Lively Guy", townsmen}, {"Dapper Guy", townsmen},
        {"Ugly Guy", townsmen},    {"Big Guy", townsmen},     {"Rough Man", townsmen},  {"Shady Man", townsmen},
        {"Bald Man", townsmen},    {"Hired Man", townsmen},   {"Young Woman", women},   {"Old Lady", women},
        // Called by what they are: the man with the watch, and the djinn of the throne as its fight names it.
        {"Masked Man", {"mysteryman"}}, {"The Usurper", {"final-boss"}},
    };
    return roles;
}

class StoryWatch {
public:
    static constexpr double kMostlyWhite = 0.05;
    static constexpr int kDeadSeconds = 5;
    // A figure's box this near-white is a white ghost: the figure itself bleached, not snow round it.
    static constexpr double kGhostWhite = 0.8;

    // `between`: the probe half way since the last look, whose line a quick tap may have closed again.
    void add(long frame, const nlohmann::json& d, const nlohmann::json& between = nullptr) {
        const std::string where = placeOf(d);
        const bool hud = at(d, "/scene/HUD/visible").value_or(true);
        const bool line = lineShown(d);
        const std::string signature = d.contains("picture") ? d["picture"].value("signature", "") : "";
        const bool still = !signature.empty() && signature == lastSignature_;
        lastSignature_ = signature;
        // What moves on the screen is a figure: its box, pose or heading.
        const std::string figures = figuresDrawn(d);
        const bool nobodyMoves = figures == lastFigures_;
        lastFigures_ = figures;
        if (!hud && !line && !lineShown(between) && !panelShown(d) && (still || nobodyMoves)) {
            if (deadFor_++ == 0) deadFrom_ = frame - kWatchEvery, deadWhere_ = where;
        } else {
            closeDead();
        }
        // A panel over the scene (a pop-up, the pause menu) is paper to read, not the scene's light.
        if (running(d) && d.contains("picture") && d["picture"].value("nearWhite", 0.0) > kMostlyWhite &&
            !at(d, "/scene/Camera/flash").value_or(false) && !panelShown(d) && !readable(d))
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
    static bool lineShown(const nlohmann::json& d) {
        const nlohmann::json::json_pointer box("/scene/HUD/Dialog");
        return d.is_object() && d.contains(box) && d[box].value("shown", false);
    }
    static std::optional<bool> at(const nlohmann::json& d, const char* path) {
        const nlohmann::json::json_pointer p(path);
        if (!d.contains(p) || !d[p].is_boolean()) return std::nullopt;
        return d[p].get<bool>();
    }
    // A panel on the screen for the player to read or answer: the room's result, the credit roll,
    // a place's name, the caption between scenes, a pop-up, a lesson's hand, the pause menu, a game.
    static bool panelShown(const nlohmann::json& d) {
        for (const char* p : {"/scene/HUD/ClearDungeon/visible", "/scene/HUD/CreditRoll/shown", "/scene/HUD/AreaName/visible",
                              "/scene/HUD/PopUp/transitionCaption", "/scene/HUD/PopUp/open", "/scene/HUD/Tutorial/visible", "/scene/HUD/PauseMenu/open", "/scene/HUD/MiniGame/isVisible"})
            if (at(d, p).value_or(false)) return true;
        return false;
    }
    // Every figure on the screen as it is drawn, in one string: two looks that show them alike
    // show nobody move. A foe gives no box: where it stands on the screen is its place less the
    // camera's (a camera panning over the soldiers moves them on the screen).
    static std::string figuresDrawn(const nlohmann::json& d) {
        std::string out;
        auto add = [&](const nlohmann::json& c) {
            if (c.contains("drawnAt")) {
                if (!onScreen(c)) return;
            } else if (!c.value("drawn", false)) {
                return;
            } else if (auto at = onScreenAt(d, c)) {
                if (!at->second) return;
                out += std::to_string(std::lround(at->first.first)) + "," + std::to_string(std::lround(at->first.second));
            }
            for (const char* f : {"drawnAt", "state", "heading", "x", "y"})
                if (c.contains(f)) out += c[f].dump();
            out += ";";
        };
        const nlohmann::json::json_pointer hero("/scene/field/player");
        if (d.contains(hero)) add(d[hero]);
        for (const char* list : {"/scene/field/npcs", "/scene/field/allies/allies", "/scene/field/enemies", "/scene/field/avatars"}) {
            const nlohmann::json::json_pointer p(list);
            if (d.contains(p) && d[p].is_array())
                for (const auto& c : d[p]) add(c);
        }
        // A painted figure fading, a light blinking.
        for (const auto& pic : paintedOnScreen(d))
            out += pic.value("name", "") + ":" + std::to_string(std::lround(pic.value("alpha", 0.0) * 20)) + ";";
        return out;
    }
    // The pictures of people (and the lights) drawn on the screen now.
    static std::vector<nlohmann::json> paintedOnScreen(const nlohmann::json& d) {
        std::vector<nlohmann::json> out;
        const nlohmann::json::json_pointer p("/scene/field/pictures");
        if (!d.contains(p) || !d[p].is_array()) return out;
        for (const auto& pic : d[p])
            if (paintedPeople().count(pic.value("name", "")) && onScreen(pic)) out.push_back(pic);
        return out;
    }
    // A speaker painted in a picture on the screen, not faded out.
    static bool painted(const nlohmann::json& d, const std::string& key) {
        for (const auto& pic : paintedOnScreen(d))
            if (pic.value("alpha", 0.0) >= 0.5 && paintedPeople().at(pic.value("name", "")).count(key)) return true;
        return false;
    }
    // Where a figure with no box (a foe) stands on the screen: its place less the camera's, with
    // the shift a line's framing gives the view, and whether that is in view; none where the
    // probe gives no camera or place.
    static std::optional<std::pair<std::pair<double, double>, bool>> onScreenAt(const nlohmann::json& d, const nlohmann::json& c) {
        const nlohmann::json::json_pointer cx("/scene/Camera/x"), cy("/scene/Camera/y"), fx("/scene/field/lineFraming/x"),
            fy("/scene/field/lineFraming/y");
        if (!(d.contains(cx) && d[cx].is_number() && d.contains(cy) && d[cy].is_number())) return std::nullopt;
        if (!(c.contains("x") && c.contains("y") && c["x"].is_number() && c["y"].is_number())) return std::nullopt;
        const double sx = d.contains(fx) && d[fx].is_number() ? d[fx].get<double>() : 0, sy = d.contains(fy) && d[fy].is_number() ? d[fy].get<double>() : 0;
        const double x = c["x"].get<double>() - d[cx].get<double>() + 284 + sx, y = c["y"].get<double>() - d[cy].get<double>() + 160 + sy;
        return std::make_pair(std::make_pair(x, y), !(x < -32 || x > 600 || y < 0 || y > 400));
    }
    // Share near-white of the picture's grid cells under a box of the content area.
    static double whiteUnder(const nlohmann::json& grid, const nlohmann::json& b) {
        if (!grid.is_array() || grid.empty() || !grid[0].is_string()) return 0;
        const int rows = static_cast<int>(grid.size()), cols = static_cast<int>(grid[0].get<std::string>().size());
        auto cell = [](double v, int n, double extent) { return std::clamp(static_cast<int>(v * n / extent), 0, n - 1); };
        long sum = 0, cells = 0;
        for (int r = cell(b.value("yMin", 0.0), rows, 320); r <= cell(b.value("yMax", 0.0), rows, 320); ++r) {
            const std::string row = grid[static_cast<size_t>(r)].get<std::string>();
            for (int c = cell(b.value("xMin", 0.0), cols, 568); c <= cell(b.value("xMax", 0.0), cols, 568); ++c)
                sum += row.size() > static_cast<size_t>(c) ? row[static_cast<size_t>(c)] - '0' : 0, ++cells;
        }
        return cells ? static_cast<double>(sum) / (9.0 * cells) : 0;
    }
    // A light picture a player still reads: someone on it, and everyone on it in their colours.
    // A figure the screen's edge cuts is no ghost: what is left of its box on the screen is
    // mostly the ground by its feet or above its head.
    static bool readable(const nlohmann::json& d) {
        const auto& grid = d["picture"].contains("whiteGrid") ? d["picture"]["whiteGrid"] : nlohmann::json();
        if (grid.is_null()) return false;
        int drawn = 0;
        bool ghost = false;
        auto look = [&](const nlohmann::json& c) {
            if (!onScreen(c)) return;
            ++drawn;
            if (wholeOnScreen(c) && whiteUnder(grid, c["drawnAt"]) >= kGhostWhite) ghost = true;
        };
        const nlohmann::json::json_pointer hero("/scene/field/player");
        if (d.contains(hero)) look(d[hero]);
        for (const char* list : {"/scene/field/npcs", "/scene/field/allies/allies"}) {
            const nlohmann::json::json_pointer p(list);
            if (d.contains(p) && d[p].is_array())
                for (const auto& c : d[p]) look(c);
        }
        return drawn > 0 && !ghost;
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
    static bool wholeOnScreen(const nlohmann::json& c) {
        const auto& b = c["drawnAt"];
        return b.value("xMin", -1.0) >= 0 && b.value("xMax", 1e9) <= 568 && b.value("yMin", -1.0) >= 0 && b.value("yMax", 1e9) <= 320;
    }
    // A name as one word: lower case, without "-" and spaces ("inn-keeper" is the Innkeeper).
    static std::string words(const std::string& s) {
        std::string out;
        for (const char ch : s)
            if (ch != '-' && ch != ' ') out += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return out;
    }
    // The figure a speaker key names: "/p" the hero, "/a[x]" and "/d[x]" the one called x, else the name key.
    void speakerSeen(const nlohmann::json& d, const std::string& where) {
        const auto& box = d["scene"]["HUD"]["Dialog"];
        const std::string key = box.contains("npc") && box["npc"].is_string() ? box["npc"].get<std::string>() : "";
        if (key.empty() || offScreenVoices().count(key)) return;
        const auto& running = d["scene"]["EventManager"]["running"];
        const std::string event = running.value("name", "");
        for (const auto& scene : {event, event + " beat " + std::to_string(running.value("beat", 0))})
            if (auto v = sceneVoices().find(scene); v != sceneVoices().end() && v->second.count(key)) return;
        if (painted(d, key)) return;
        const nlohmann::json::json_pointer hero("/scene/field/player");
        if (key == "/p") {
            if (!(d.contains(hero) && onScreen(d[hero]))) note("the hero speaks unseen " + where);
            return;
        }
        std::string who = key;
        const bool djinn = key.rfind("/d[", 0) == 0;
        if (key.rfind("/a[", 0) == 0 || djinn) who = key.substr(3, key.size() - 4);
        who = words(who);
        // The portrait in the box names the figure who speaks, under whatever name the line gives.
        const std::string body = box.contains("bust") && box["bust"].is_object() ? box["bust"].value("body", "") : "";
        if (body == "ziv") return; // Ziv's face: his voice from the hero's soul, under any name
        if (bustToldTalks().count(event) && !body.empty() && (who.find(body) != std::string::npos || body.find(who) != std::string::npos))
            return;
        if (djinn && body == who) return; // a djinn's own face: its voice from the dagger it dwells in
        if (body == "zared") {
            if (!(d.contains(hero) && onScreen(d[hero]))) note("\"" + key + "\" (" + box.value("speaker", "") + ") speaks unseen " + where);
            return;
        }
        const auto role = crowdRoles().find(key);
        const auto foe = foeKinds().find(key);
        const auto place = placeAliases().find(key);
        auto names = [&](const nlohmann::json& c) {
            for (const char* f : {"kind", "alias", "name"}) {
                if (!c.contains(f) || !c[f].is_string()) continue;
                const std::string n = words(c[f].get<std::string>());
                // "thin" plays the Thin Man, "Info" the Informant: a name of four letters or more.
                if (n.find(who) != std::string::npos || (n.size() >= 4 && who.find(n) != std::string::npos)) return true;
                if (!body.empty() && n.find(body) != std::string::npos) return true;
            }
            if (role != crowdRoles().end())
                for (const auto& kind : role->second)
                    if (c.value("kind", "").rfind(kind, 0) == 0) return true;
            if (foe != foeKinds().end())
                for (const auto& kind : foe->second)
                    if (c.value("kind", "") == kind) return true;
            // The djinn a foe holds is drawn at his back while it shows (Siraj behind the master).
            const nlohmann::json::json_pointer held("/behaviour/djinn");
            if (c.contains(held) && c[held].is_object() && words(c[held].value("name", "")) == who && c[held].value("alpha", 0.0) > 0.1)
                return true;
            if (place != placeAliases().end())
                for (const auto& alias : place->second)
                    if (c.value("alias", "") == alias) return true;
            return djinn && c.value("kind", "") == "avatar";
        };
        // People and allies give the box they were drawn in; a foe says whether a sprite drew it;
        // the hero's djinn beside him whether it shows.
        for (const char* list : {"/scene/field/npcs", "/scene/field/allies/allies", "/scene/field/enemies", "/scene/field/avatars"}) {
            const nlohmann::json::json_pointer p(list);
            if (!d.contains(p) || !d[p].is_array()) continue;
            for (const auto& c : d[p]) {
                if (!names(c)) continue;
                if (c.contains("drawnAt")) {
                    if (onScreen(c)) return;
                    continue;
                }
                const auto at = onScreenAt(d, c);
                if (c.value("drawn", c.value("visible", false) && c.value("onField", true) && c.value("alpha", 1.0) > 0.1) && (!at || at->second))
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
    std::string lastFigures_;
    int deadFor_ = 0;
    long deadFrom_ = 0;
    std::string deadWhere_;
};

} // namespace e2e
