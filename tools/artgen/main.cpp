// artgen: makes the game's pictures from its data (sprite descriptors, atlases,
// map records and a table of the pictures its code names), so every image the
// game loads exists as a PNG read like shipped art. Deterministic: the same data
// paints the same files.
//
//   artgen --data DIR --tables DIR --out DIR [--jobs N]   paint everything into DIR (and remove
//                                                         what an earlier run made there and this one does not)
//   artgen --data DIR --fill-frames                       write frame tables into frameless descriptors
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include "Bust.h"
#include "Canvas.h"
#include "Contest.h"
#include "Figure.h"
#include "FrameTables.h"
#include "Furniture.h"
#include "Ground.h"
#include "Loading.h"
#include "Painters.h"
#include "Painting.h"
#include "Parts.h"
#include "Sounds.h"
#include "Stale.h"

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using namespace artgen;

namespace {

json readJson(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return json::parse(s.str(), nullptr, false);
}

bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

struct Frame {
    double x = 0, y = 0, w = 0, h = 0;
    std::string name;     // its frame name, else its sequence's
    std::string sequence; // the first sequence showing it
    int index = 0, count = 1;
    double ox = 0, oy = 0; // where a trimmed frame's picture lies in its untrimmed cell
};

struct Job {
    std::string out;                 // path under the output folder
    std::string kind;                // figure, spirit, gate, effect, projectile, hud, item, portrait, scenery
    std::string who;                 // the character, creature or effect
    std::vector<Frame> frames;       // atlases; one frame for a single picture
};

struct Tables {
    json looks;
    fs::path data; // the data folder, for what a painter reads beside the frames
};

Rgba colour(const json& j, const char* key, const Rgba& fallback) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return fallback;
    return Rgba::hex(static_cast<unsigned>(std::stoul(it->get<std::string>(), nullptr, 16)));
}

// The townsfolk a parts atlas builds share its pieces; each kind wears clothes of its own (the
// table's townsfolk rows), so that two of them side by side are two people, and none wears the
// hero's blue or a companion's colours. Kinds of one atlas are numbered in name order: below
// cloths × trims no two get the same robe and trim.
void dressTownsperson(const json& table, Look& lk, int n) {
    auto pick = [&](const char* key, size_t at, Rgba& into) {
        if (!table.contains(key) || !table[key].is_array() || table[key].empty()) return;
        const json& list = table[key];
        const json& c = list[at % list.size()];
        if (c.is_string()) into = Rgba::hex(static_cast<unsigned>(std::stoul(c.get<std::string>(), nullptr, 16)));
    };
    const size_t k = static_cast<size_t>(std::max(0, n)), cloths = std::max<size_t>(1, table.value("cloths", json::array()).size());
    pick("cloths", k, lk.cloth);
    pick("trims", k / cloths + k, lk.trim);
    pick("hairs", k * 3, lk.hair);
}

// `kind` is the job's, or "townsperson" for a figure of the NPC folder.
Look lookFor(const Tables& t, const std::string& who, const std::string& kind) {
    Look lk;
    unsigned h = hashName(who);
    // Who has no row of the table still gets colours of its own, the same every run.
    lk.skin = Rgba::hex(0xe0b088).mix(Rgba::hex(0x7a4a2a), noise(1, 0, h) * 0.7);
    lk.hair = Rgba::hex(0x1a120c).mix(Rgba::hex(0xb08850), noise(2, 0, h) * 0.6);
    lk.cloth = Rgba{0.25 + 0.6 * noise(3, 0, h), 0.25 + 0.5 * noise(4, 0, h), 0.25 + 0.5 * noise(5, 0, h), 1};
    lk.trim = Rgba::hex(0xe0c070).mix(Rgba::hex(0xf0f0f0), noise(6, 0, h));
    lk.weapon = Rgba::hex(0xd0d4dc);
    lk.glow = elementColour(who);
    std::string best;
    for (auto& [key, fam] : t.looks["families"].items())
        if (has(who, key.c_str()) && key.size() > best.size()) {
            best = key;
            std::string f = fam.get<std::string>();
            lk.family = f == "Scorpion" ? Family::Scorpion : f == "Snake" ? Family::Snake : f == "Fly" ? Family::Fly
                      : f == "Bird" ? Family::Bird : f == "Toad" ? Family::Toad : f == "Beast" ? Family::Beast
                      : f == "Golem" ? Family::Golem : f == "Spirit" ? Family::Spirit : f == "Artefact" ? Family::Artefact
                      : Family::Human;
        }
    if (kind == "spirit") lk.family = Family::Spirit;
    if (kind == "gate") lk.family = Family::Gate;
    for (auto& u : t.looks["unarmed"])
        if (has(who, u.get<std::string>().c_str())) lk.armed = false;
    std::string row;
    for (auto& [key, v] : t.looks["looks"].items())
        if ((who == key || has(who, key.c_str())) && key.size() > row.size()) row = key;
    if (!row.empty()) {
        const json& r = t.looks["looks"][row];
        lk.skin = colour(r, "skin", lk.skin);
        lk.hair = colour(r, "hair", lk.hair);
        lk.cloth = colour(r, "cloth", lk.cloth);
        lk.trim = colour(r, "trim", lk.trim);
        lk.weapon = colour(r, "weapon", lk.weapon);
        lk.glow = colour(r, "glow", lk.glow);
    }
    if (const auto hash = who.find('#'); hash != std::string::npos && t.looks.contains("townsfolk"))
        dressTownsperson(t.looks["townsfolk"], lk, std::atoi(who.c_str() + hash + 1));
    // A townsperson of no row dresses as the townsfolk do, never in the hero's or a companion's colours.
    else if (kind == "townsperson" && row.empty() && lk.family == Family::Human && t.looks.contains("townsfolk"))
        dressTownsperson(t.looks["townsfolk"], lk, static_cast<int>(h % 48));
    return lk;
}

// Frames of an atlas with the names and sequences that show them.
std::vector<Frame> atlasFrames(const json& j) {
    std::vector<Frame> out;
    const json* list = nullptr;
    if (j.contains("sheet") && j["sheet"].is_object() && j["sheet"].contains("frames") && j["sheet"]["frames"].is_array())
        list = &j["sheet"]["frames"];
    bool named = false;
    if ((!list || list->empty()) && j.contains("frames") && j["frames"].is_array()) {
        list = &j["frames"];
        named = true;
    }
    if (!list) return out;
    for (auto& f : *list) {
        if (!f.is_object()) continue;
        Frame fr{f.value("x", 0.0), f.value("y", 0.0), f.value("width", 0.0), f.value("height", 0.0), named ? f.value("name", "") : "",
                 "", 0, 1, f.value("sourceX", 0.0), f.value("sourceY", 0.0)};
        out.push_back(fr);
    }
    if (j.contains("frameIndex") && j["frameIndex"].is_object())
        for (auto& [name, v] : j["frameIndex"].items())
            if (v.is_number_integer() && v.get<int>() >= 1 && v.get<size_t>() <= out.size() && out[v.get<size_t>() - 1].name.empty())
                out[v.get<size_t>() - 1].name = name;
    auto seqs = j.contains("sequenceData") ? j["sequenceData"] : (j.contains("sequences") ? j["sequences"] : json::array());
    for (auto& s : seqs) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) continue;
        std::vector<int> idx;
        if (s.contains("frames") && s["frames"].is_array()) {
            for (auto& f : s["frames"])
                if (f.is_number_integer()) idx.push_back(f.get<int>());
        } else {
            for (int i = 0; i < s.value("count", 1); ++i) idx.push_back(s.value("start", 1) + i);
        }
        for (size_t k = 0; k < idx.size(); ++k) {
            if (idx[k] < 1 || static_cast<size_t>(idx[k]) > out.size()) continue;
            Frame& fr = out[static_cast<size_t>(idx[k]) - 1];
            if (!fr.sequence.empty()) continue;
            fr.sequence = s["name"].get<std::string>();
            fr.index = static_cast<int>(k);
            fr.count = static_cast<int>(idx.size());
        }
    }
    return out;
}

std::string kindOfAtlas(const std::string& rel, std::string& who) {
    auto parts = [&]() {
        std::vector<std::string> p;
        std::stringstream ss(rel);
        std::string s;
        while (std::getline(ss, s, '/')) p.push_back(s);
        return p;
    }();
    auto at = [&](size_t i) { return i < parts.size() ? parts[i] : std::string(); };
    std::string top = at(0) == "Title" ? "Title" : at(1);
    who = at(2).empty() ? top : at(2);
    if (top == "Title" || top == "HUD" || top == "Places") {
        if (has(rel, "/bust/")) return "portrait";
        if (top == "Places" && (at(2) == "Player" || at(2) == "Enemy")) {
            who = at(2) == "Player" ? "Player" : "soldier";
            return "figure";
        }
        return "hud";
    }
    if (top == "DroppedItem") return "item";
    if (top == "Djinn") return at(2) == "summon-effect" ? "effect" : (has(rel, "sprite.json") ? "spirit" : "effect");
    if (top == "SummonGate") return has(rel, "sprite.json") ? "gate" : "figure";
    if (top == "NPC" && at(2) == "Parts") {
        who = "Parts-" + fs::path(at(3)).stem().string();
        return "parts";
    }
    if (top == "Enemy" || top == "Player" || top == "NPC" || top == "Ally" || top == "Avatar") {
        if (top == "Player" || top == "Avatar") who = "Player";
        if (top == "Enemy" && !has(rel, "sprite.json") && !has(rel, "poses.json")) return "effect";
        if ((top == "NPC" || top == "Ally") && has(rel, "djinn")) return "spirit";
        if (top == "NPC" && has(rel, "smoke")) return "effect";
        return "figure";
    }
    if (top == "MiniGame" && at(2) == "EatingContest" && !has(rel, "fire") && !has(rel, "effect")) return "contest";
    if (top == "MiniGame") return has(rel, "fire") || has(rel, "effect") ? "effect" : "hud";
    if (top == "Projectile") return "projectile";
    if (top == "Breakable") return "scenery";
    if (top == "FieldObject") return has(rel, "animated-object") || has(rel, "obstacle") || has(rel, "sand-trail") ? "effect" : "scenery";
    return "effect";
}

// "man#3" for a person the parts list builds from "Image.NPC.Parts.man", the fourth of that
// atlas's kinds in name order, else "".
std::string townspersonOf(const json& list, const std::string& kind) {
    if (!list.is_object() || !list.contains(kind) || !list[kind].is_object()) return "";
    const std::string sheet = list[kind].value("sheet", "");
    int n = 0;
    for (auto& [other, entry] : list.items()) {
        if (other == kind) break;
        if (entry.is_object() && entry.value("sheet", "") == sheet) ++n;
    }
    return sheet.substr(sheet.rfind('.') + 1) + "#" + std::to_string(n);
}

// The same for the scene poses of such a person (Image/NPC/balir/poses.json).
std::string partAtlasOf(const json& list, const std::string& rel) {
    const fs::path p(rel);
    if (p.filename() != "poses.json" || p.parent_path().parent_path() != "Image/NPC") return "";
    return townspersonOf(list, p.parent_path().filename().string());
}

// The parts' places of the atlas's first build: the builds differ only by a shift.
std::map<std::string, Pt> partPlaces(const json& atlas) {
    std::map<std::string, Pt> out;
    auto rel = atlas.find("relativePosition");
    if (rel == atlas.end() || !rel->is_object() || rel->empty() || !rel->begin()->is_object()) return out;
    for (auto& [name, place] : rel->begin()->items())
        if (place.is_object()) out[name] = {place.value("x", 0.0), place.value("y", 0.0)};
    return out;
}

// A bust layer's speaker, layer and expression from its frame name: "lila-hood-sad-face" is Lila in her
// hood, the face layer, sad; "dagger-besar-shock" the hero's big dagger, shocked.
struct BustLayer {
    std::string speaker, layer, expression;
};
BustLayer bustLayerOf(const std::string& frame) {
    const auto last = frame.rfind('-');
    if (last == std::string::npos) return {frame, "body", "default"};
    const std::string tail = frame.substr(last + 1);
    if (tail == "body" || tail == "face" || tail == "blink") {
        const std::string rest = frame.substr(0, last);
        const auto e = rest.rfind('-');
        if (e == std::string::npos) return {rest, tail, "default"};
        return {rest.substr(0, e), tail, rest.substr(e + 1)};
    }
    // An accessory: its owner is the first word, the hero's for a dagger.
    const std::string layer = frame.substr(0, last), owner = layer.substr(0, layer.find('-'));
    return {owner == "dagger" ? "zared" : owner, layer, tail};
}

// A speaker as his portrait shows him: his colours and the cut of his hair (the table's busts rows).
Sitter sitterOf(const Tables& t, const std::string& speaker) {
    const json rows = t.looks.value("busts", json::object());
    const json row = rows.contains(speaker) ? rows[speaker] : json::object();
    Sitter s;
    s.style.hair = row.value("hair", s.style.hair);
    s.style.beard = row.value("beard", false);
    s.style.old = row.value("old", false);
    s.look = lookFor(t, row.value("look", speaker), "figure");
    return s;
}

void paintBust(const Tables& t, Canvas& c, const Frame& f) {
    const BustLayer b = bustLayerOf(f.name);
    const Sitter s = sitterOf(t, b.speaker);
    paintBustLayer(c, f.ox, f.oy, b.layer, b.expression, s.look, s.style);
}

// People of every sheet stand one height on screen: the game draws an enemy's cell at one scale and a
// hero's, an ally's or a townsman's at another, so a person's height in his cell is that height over his
// sheet's scale. A cell too small for it (a child's) is filled. 0: no height asked for.
// The scale the game draws a sheet at (people.drawnAt by the sheet's folder); 0 when the table names none.
double drawnAt(const Tables& t, const std::string& out) {
    const json drawn = t.looks.value("people", json::object()).value("drawnAt", json::object());
    const auto first = out.find('/');
    const std::string top = first == std::string::npos ? "" : out.substr(first + 1, out.find('/', first + 1) - first - 1);
    return drawn.contains(top) && drawn[top].is_number() ? std::max(0.0, drawn[top].get<double>()) : 0;
}

// The game stands a sheet's cell `relativeY` off the creature's place, where its shadow lies: the feet go
// there, h / 2 - relativeY / scale from the cell's top, kept in the cell's lower half.
double groundOf(const json& descriptor, const std::string& sequence, double scale, double h) {
    if (scale <= 0 || !descriptor.contains("relativeY") || !descriptor["relativeY"].is_object()) return 0;
    const json& r = descriptor["relativeY"];
    if (!r.contains(sequence) || !r[sequence].is_number()) return 0;
    return std::clamp(h / 2 - r[sequence].get<double>() / scale, 0.55 * h, 0.97 * h);
}

double personHeight(const Tables& t, const std::string& out) {
    const json people = t.looks.value("people", json::object());
    const double scale = drawnAt(t, out);
    return scale > 0 && people.contains("height") && people["height"].is_number() ? people["height"].get<double>() / scale : 0;
}

// A map's random object ("desert pohon-kering-2": its folder, then its name) as the furnisher's piece
// its name says it is ("decor-desert-deadtree-pohon-kering-2"), else "": the folder alone says nothing
// of the thing, so a dry tree in the desert folder is a tree, not a patch of the desert's sand.
std::string randomObjectDecor(const Tables& t, const std::string& who) {
    const auto space = who.find(' ');
    if (space == std::string::npos || !t.looks.contains("randomObjects")) return "";
    const json& table = t.looks["randomObjects"];
    if (!table.is_object() || !table.contains("kinds") || !table["kinds"].is_object()) return "";
    const std::string folder = who.substr(0, space), name = who.substr(space + 1);
    std::string kind, word;
    for (auto& [w, k] : table["kinds"].items())
        if (k.is_string() && has(name, w.c_str()) && w.size() > word.size()) word = w, kind = k.get<std::string>();
    if (kind.empty()) return "";
    std::string style = "desert";
    if (table.contains("styles") && table["styles"].is_object() && table["styles"].contains(folder) && table["styles"][folder].is_string())
        style = table["styles"][folder].get<std::string>();
    return "decor-" + style + "-" + kind + "-" + name;
}

void paintJob(const Tables& t, const Job& job, const fs::path& outDir) {
    double W = 1, H = 1;
    for (auto& f : job.frames) {
        W = std::max(W, f.x + f.w);
        H = std::max(H, f.y + f.h);
    }
    Canvas c(static_cast<int>(std::ceil(W)), static_cast<int>(std::ceil(H)));
    Look look = lookFor(t, job.who, job.kind == "figure" && job.out.starts_with("Image/NPC/") ? "townsperson" : job.kind);
    const json descriptor = job.kind == "figure" ? readJson(t.data / fs::path(job.out).replace_extension(".json")) : json::object();
    if (job.kind == "parts") {
        // A townsperson's own picture ("Parts-woman#3") is laid out as his atlas.
        const auto hash = job.who.find('#');
        const fs::path source = hash == std::string::npos ? fs::path(job.out).replace_extension(".json")
                                                          : fs::path("Image/NPC/Parts") / (job.who.substr(6, hash - 6) + ".json");
        const auto places = partPlaces(readJson(t.data / source));
        std::vector<PartCell> cells;
        for (auto& f : job.frames) {
            auto at = places.find(f.name);
            const Pt place = at != places.end() ? at->second : Pt{};
            cells.push_back({f.name, f.x, f.y, f.w, f.h, place.x, place.y});
        }
        paintParts(c, cells, look);
    }
    for (auto& f : job.frames) {
        if (f.w <= 0 || f.h <= 0 || job.kind == "parts") continue;
        if (job.kind == "bust") {
            paintBust(t, c, f);
            continue;
        }
        if (job.kind == "ground") {
            paintGround(c, job.who);
            continue;
        }
        if (job.kind == "contest") {
            paintContestFrame(c, f.x, f.y, f.w, f.h, f.name, lookFor(t, "Player", "figure"),
                              lookFor(t, "champion", "figure"), lookFor(t, "jameel", "figure"));
            continue;
        }
        if (job.kind == "loading") {
            paintLoadingPicture(c, job.who);
            continue;
        }
        std::string name = !f.name.empty() ? f.name : (!f.sequence.empty() ? f.sequence : job.who);
        if (job.kind == "figure" || job.kind == "spirit" || job.kind == "gate") {
            Look lk = look;
            if (job.kind == "figure" && lk.family == Family::Human) lk.height = personHeight(t, job.out);
            if (job.kind == "figure") lk.ground = groundOf(descriptor, f.sequence, drawnAt(t, job.out), f.h);
            if (job.kind == "figure" && lk.family == Family::Spirit && !has(job.who, "djinn") && !has(job.who, "ghost")) lk.family = Family::Human;
            paintFigure(c, f.x, f.y, f.w, f.h, lk, {f.sequence.empty() ? name : f.sequence, f.index, f.count});
        } else if (job.kind == "projectile") {
            paintProjectile(c, f.x, f.y, f.w, f.h, job.who + " " + name, f.index, f.count);
        } else if (job.kind == "effect") {
            paintEffect(c, f.x, f.y, f.w, f.h, job.who + " " + name, f.index, f.count);
        } else if (job.kind == "item") {
            paintItemIcon(c, f.x, f.y, f.w, f.h, name);
        } else if (job.kind == "portrait") {
            paintPortrait(c, f.x, f.y, f.w, f.h, job.who + name, name);
        } else if (job.kind == "scenery" && job.who.rfind("credit ", 0) == 0 &&
                   paintEndingPicture(c, f.x, f.y, f.w, f.h, job.who.substr(7), [&t](const std::string& who) { return sitterOf(t, who); })) {
            continue;
        } else if (job.kind == "scenery") {
            static const json noStyles = json::object();
            const std::string decor = randomObjectDecor(t, job.who);
            if (!paintFurniture(c, f.x, f.y, f.w, f.h, decor.empty() ? job.who : decor, t.looks.contains("styles") ? t.looks["styles"] : noStyles))
                paintScenery(c, f.x, f.y, f.w, f.h, job.who + " " + name);
        } else {
            // A panel's face ("dunia-icon") in the colours of the one it shows, when the table has them.
            const std::string face = name.ends_with("-icon") ? name.substr(0, name.size() - 5) : name.starts_with("ava-") ? name.substr(4) : "";
            const bool ownFace = !face.empty() && t.looks["looks"].contains(face);
            const Look faceLook = ownFace ? lookFor(t, face, "figure") : Look{};
            if (ownFace) paintPortrait(c, f.x, f.y, f.w, f.h, name, "neutral", &faceLook);
            else if (has(name, "ava-") || (has(name, "icon") && has(job.out, "djinn"))) paintPortrait(c, f.x, f.y, f.w, f.h, name, name);
            else if (ownFace) paintPortrait(c, f.x, f.y, f.w, f.h, name, "neutral", &faceLook);
            else if (name == "bg1" || name == "bg2") paintScenery(c, f.x, f.y, f.w, f.h, "background-desert");
            // A digit sheet's colour comes from its file: damage, critical or damage taken. A digit goes by
            // its frame's name or its sequence's ("standart-3" shows the sequence "3").
            else if (const std::string& d = name.size() == 1 ? name : f.sequence; d.size() == 1 && d[0] >= '0' && d[0] <= '9')
                paintHud(c, f.x, f.y, f.w, f.h, job.out + "/" + d);
            else paintHud(c, f.x, f.y, f.w, f.h, name);
        }
    }
    fs::path p = outDir / job.out;
    fs::create_directories(p.parent_path());
    if (!c.savePNG(p.string())) std::cerr << "artgen: cannot write " << p << ": " << IMG_GetError() << "\n";
}

void mapPictures(const json& map, std::map<std::string, Job>& jobs) {
    auto add = [&](const std::string& out, const std::string& name, double w, double h) {
        // Big pictures are painted at half size at most: they are drawn scaled to the record's size.
        double k = std::min(1.0, 512.0 / std::max(w, h));
        Job j{out, "scenery", name, {{0, 0, std::max(4.0, std::round(w * k)), std::max(4.0, std::round(h * k)), name, "", 0, 1}}};
        jobs.emplace(out, j);
    };
    auto each = [&](const json& node, auto&& fn) {
        if (node.is_array()) for (auto& r : node) fn(r);
        else if (node.is_object())
            for (auto& [k, r] : node.items()) {
                if (r.is_object() && r.contains("name")) fn(r);
                else if (r.is_array())
                    for (auto& e : r) fn(e);
            }
    };
    if (map.contains("building"))
        each(map["building"], [&](const json& r) {
            if (r.is_object() && r.contains("name") && r["name"].is_string())
                add("Image/Building/" + r["name"].get<std::string>() + ".png", r["name"].get<std::string>(), r.value("width", 128.0), r.value("height", 128.0));
        });
    auto object = [&](const json& r) {
        if (!r.is_object() || !r.contains("name") || !r["name"].is_string()) return;
        std::string type = r.value("type", ""), name = r["name"].get<std::string>(), folder = r.value("folder", "");
        if (type == "random-object" && folder != "jpeg")
            add("Image/FieldObject/random-object/" + (folder.empty() ? "" : folder + "/") + name + ".png",
                (folder.empty() ? "" : folder + " ") + name, r.value("width", 64.0), r.value("height", 64.0));
        else if (type != "animated-object" && type != "hidden-dialog" && !type.empty() && type != "random-object")
            add("Image/FieldObject/" + type + "/" + name + ".png", name, r.value("width", 64.0), r.value("height", 64.0));
    };
    if (map.contains("object")) each(map["object"], object);
    // A chest's two pictures, shut and searched.
    if (map.contains("searchable"))
        each(map["searchable"], [&](const json& s) {
            for (const char* state : {"close", "open"})
                if (s.is_object() && s.contains(state)) object(s[state]);
        });
    // The grounds: a story scene lays its background's tiles by their own names (desert, sand-cave-01).
    std::function<void(const json&)> grounds = [&](const json& node) {
        if (node.is_array())
            for (auto& e : node) grounds(e);
        if (!node.is_object()) return;
        if (node.contains("pattern") && node["pattern"].is_array())
            for (auto& l : node["pattern"])
                if (l.is_object() && l.contains("name") && l["name"].is_string()) {
                    const std::string n = l["name"].get<std::string>();
                    if (n.empty() || n.find('/') != std::string::npos || n.find("..") != std::string::npos) continue;
                    const std::string out = "Image/Background/tile/" + n + ".png";
                    jobs.emplace(out, Job{out, "ground", n, {{0, 0, 256, 256, n, "", 0, 1}}});
                }
        for (auto& [k, v] : node.items())
            if (k != "pattern") grounds(v);
    };
    if (map.contains("background")) grounds(map["background"]);
    // A door's open and closed pictures (a cupboard pushed aside) are random objects too.
    if (map.contains("portal") && map["portal"].is_object())
        for (auto& [section, byKey] : map["portal"].items())
            if (byKey.is_object())
                for (auto& [key, byId] : byKey.items())
                    if (byId.is_object())
                        for (auto& [id, door] : byId.items())
                            for (const char* side : {"open", "close"})
                                if (door.is_object() && door.contains(side)) object(door[side]);
}

// The world map's places: a town or a dungeon mouth, its ring when chosen, and the shadow under it.
void worldMapIcons(const json& map, std::map<std::string, Job>& jobs) {
    const std::string folder = "Image/Places/Icons/";
    jobs.emplace(folder + "shadow.png", Job{folder + "shadow.png", "scenery", "shadow", {{0, 0, 96, 48, "shadow", "", 0, 1}}});
    for (auto& p : map["place"]) {
        if (!p.is_object() || !p.contains("icon") || !p["icon"].is_string()) continue;
        std::string icon = p["icon"].get<std::string>();
        double w = std::max(8.0, p.value("width", 64.0)) * 2, h = std::max(8.0, p.value("height", 52.0)) * 2;
        bool town = p.value("type", "") == "City";
        jobs.emplace(folder + icon + "-icon.png",
                     Job{folder + icon + "-icon.png", "scenery", town ? "house " + icon : "rock cave " + icon, {{0, 0, w, h, town ? "house " + icon : "rock " + icon, "", 0, 1}}});
        jobs.emplace(folder + icon + "-selected.png",
                     Job{folder + icon + "-selected.png", "hud", "icon-selected", {{0, 0, w, h, "icon-selected", "", 0, 1}}});
    }
}

// A creature's shadow, as wide as its hit box and a third as high: the game draws it at its file's size.
void addShadow(const std::string& out, const json& descriptor, std::map<std::string, Job>& jobs) {
    double w = 60;
    if (auto hb = descriptor.find("hitBoundary"); hb != descriptor.end() && hb->is_object() && hb->value("width", 0.0) > 0)
        w = hb->value("width", 60.0);
    const double h = std::max(10.0, std::round(w * 0.35));
    jobs.emplace(out, Job{out, "scenery", "shadow", {{0, 0, std::round(w), h, "shadow", "", 0, 1}}});
}

// The shadows the game looks for beside a creature's sheet (Image/Enemy/bandit/bandit-shadow.png), and
// those of the NPCs put together from parts, named by their list (Image/NPC/man-1/man-1-shadow.png).
void creatureShadows(const fs::path& data, const std::string& rel, const json& j, std::map<std::string, Job>& jobs) {
    std::vector<std::string> p;
    std::stringstream ss(rel);
    for (std::string s; std::getline(ss, s, '/');) p.push_back(s);
    static const std::set<std::string> creatures{"Ally", "Avatar", "Breakable", "Djinn", "Enemy", "NPC", "SummonGate"};
    if (p.size() == 4 && p[0] == "Image" && creatures.count(p[1]) && p[3] == "sprite.json")
        addShadow("Image/" + p[1] + "/" + p[2] + "/" + p[2] + (p[1] == "Avatar" ? "-avatar-shadow.png" : "-shadow.png"), j, jobs);
    if (rel != "Image/NPC/Parts/NPCList.json") return;
    for (auto& [name, entry] : j.items()) {
        if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) continue;
        json sheet = json::object();
        if (entry.is_object() && entry.contains("sheet") && entry["sheet"].is_string()) {
            std::string module = entry["sheet"].get<std::string>();
            std::replace(module.begin(), module.end(), '.', '/');
            if (module.find("..") == std::string::npos) sheet = readJson(data / (module + ".json"));
        }
        addShadow("Image/NPC/" + name + "/" + name + "-shadow.png", sheet.is_object() ? sheet : json::object(), jobs);
    }
}

// The picture each townsperson of the parts list is drawn from: the pieces of his atlas, laid out
// as the atlas lays them, in his own clothes.
void townsfolkPictures(const fs::path& data, const json& list, std::map<std::string, Job>& jobs) {
    if (!list.is_object()) return;
    for (auto& [kind, entry] : list.items()) {
        if (!entry.is_object() || !entry.contains("sprite") || !entry["sprite"].is_string() || !entry.contains("sheet") ||
            !entry["sheet"].is_string())
            continue;
        const std::string out = entry["sprite"].get<std::string>();
        std::string module = entry["sheet"].get<std::string>();
        std::replace(module.begin(), module.end(), '.', '/');
        if (out.find("..") != std::string::npos || module.find("..") != std::string::npos || !out.ends_with(".png")) continue;
        if (out == module + ".png") continue; // the atlas's own picture, painted in the atlas's look
        const json sheet = readJson(data / (module + ".json"));
        if (!sheet.is_object()) continue;
        if (module.rfind("Image/NPC/Parts/", 0) != 0) continue; // where the painter finds the atlas again
        jobs.emplace(out, Job{out, "parts", "Parts-" + townspersonOf(list, kind), atlasFrames(sheet)});
    }
}

int paintAll(const fs::path& data, const fs::path& tablesDir, const fs::path& outDir, int jobsN) {
    Tables t;
    t.looks = readJson(tablesDir / "Looks.json");
    t.data = data;
    json images = readJson(tablesDir / "Images.json");
    if (t.looks.is_discarded() || images.is_discarded()) {
        std::cerr << "artgen: the tables in " << tablesDir << " are unreadable\n";
        return 1;
    }
    std::map<std::string, Job> jobs;
    const json partsList = readJson(data / "Image" / "NPC" / "Parts" / "NPCList.json");
    std::vector<fs::path> files;
    for (const char* top : {"Image", "Title"})
        if (fs::is_directory(data / top))
            for (auto& e : fs::recursive_directory_iterator(data / top))
                if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (auto& p : files) {
        std::string rel = fs::relative(p, data).generic_string();
        json j = readJson(p);
        if (!j.is_object()) continue;
        if (j.contains("building") || j.contains("section")) {
            mapPictures(j, jobs);
            continue;
        }
        if (j.contains("place") && j["place"].is_array()) {
            worldMapIcons(j, jobs);
            continue;
        }
        creatureShadows(data, rel, j, jobs);
        auto frames = atlasFrames(j);
        if (frames.empty()) continue;
        // Every bust frame is a picture of its own.
        if (rel.starts_with("Image/HUD/bust/")) {
            for (auto& f : frames)
                if (!f.name.empty() && f.name.find('/') == std::string::npos && f.name.find("..") == std::string::npos) {
                    Job b{"Image/HUD/bust/" + f.name + ".png", "bust", f.name, {f}};
                    b.frames[0].x = b.frames[0].y = 0;
                    jobs.emplace(b.out, b);
                }
            continue;
        }
        Job job;
        job.out = rel.substr(0, rel.size() - 5) + ".png";
        job.kind = kindOfAtlas(rel, job.who);
        // A person built from parts poses in the look of the parts he is made of, unarmed as they are.
        if (const auto atlas = partAtlasOf(partsList, rel); !atlas.empty()) job.who = "Parts-" + atlas;
        job.frames = std::move(frames);
        // The sheets each language and frame rate asks for: the title's in Japanese, the HUD's in
        // Japanese and at 30 frames a second (HUDjap, HUDSD, HUDSDjap).
        std::vector<std::string> variants;
        if (rel == "Title/title.json") variants = {"jap"};
        if (rel == "Image/HUD/HUD.json" || rel == "Image/HUD/HUD2.json" || rel == "Image/HUD/HUDspecial.json")
            variants = {"jap", "SD", "SDjap"};
        for (auto& v : variants) {
            Job copy = job;
            copy.out = job.out.substr(0, job.out.size() - 4) + v + ".png";
            jobs.emplace(copy.out, copy);
        }
        jobs.emplace(job.out, std::move(job));
    }
    townsfolkPictures(data, partsList, jobs);
    for (auto& im : images["images"]) {
        Job j{im["path"], im.value("paint", "hud"), im.value("name", ""), {{0, 0, im.value("width", 64.0), im.value("height", 64.0), im.value("name", ""), "", 0, 1}}};
        jobs.emplace(j.out, j);
    }
    // The loading screen's pictures of the places the place rows name, and those the code names.
    std::set<std::string> loading;
    for (auto& n : images["loading"])
        if (n.is_string()) loading.insert(n.get<std::string>());
    const json towns = readJson(data / "Text" / "TownList.json");
    if (towns.is_object())
        for (auto& [k, row] : towns.items())
            if (row.is_object() && row.contains("onLoadingName") && row["onLoadingName"].is_string()) loading.insert(row["onLoadingName"].get<std::string>());
    for (auto& n : loading) {
        if (n.empty() || n.find('/') != std::string::npos || n.find("..") != std::string::npos) continue;
        const std::string out = "Image/Loading/" + n + ".png";
        jobs.emplace(out, Job{out, "loading", n, {{0, 0, 568, 360, n, "", 0, 1}}});
    }
    auto& tiles = images["tiles"];
    for (auto& n : tiles["names"])
        for (auto& s : tiles["suffixes"]) {
            std::string name = n.get<std::string>() + s.get<std::string>();
            double size = tiles.value("size", 256.0);
            Job j{tiles.value("folder", "") + name + ".png", "ground", name, {{0, 0, size, size, name, "", 0, 1}}};
            jobs.emplace(j.out, j);
        }
    std::vector<const Job*> list;
    for (auto& [k, j] : jobs) list.push_back(&j);
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (int i = 0; i < std::max(1, jobsN); ++i)
        pool.emplace_back([&] {
            for (size_t k; (k = next++) < list.size();) paintJob(t, *list[k], outDir);
        });
    for (auto& th : pool) th.join();
    const auto sounds = makeSounds(data, tablesDir, outDir, jobsN);
    std::set<std::string> madeSet;
    for (auto* j : list) madeSet.insert(j->out);
    madeSet.insert(sounds.begin(), sounds.end());
    const int stale = removeStale(outDir, madeSet);
    // The list of what was made, written last: the build's mark that the run is complete.
    std::ostringstream made;
    for (auto& m : madeSet) made << m << "\n";
    std::ofstream(outDir / kMadeList, std::ios::binary) << made.str();
    std::cout << "artgen: " << list.size() << " pictures, " << sounds.size() << " sounds in " << outDir.string();
    if (stale > 0) std::cout << ", " << stale << " no longer made removed";
    std::cout << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    fs::path data, tables, out;
    bool fill = false;
    int jobsN = 4;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--data") data = value();
        else if (a == "--tables") tables = value();
        else if (a == "--out") out = value();
        else if (a == "--jobs") jobsN = std::atoi(value().c_str());
        else if (a == "--fill-frames") fill = true;
        else {
            std::cerr << "artgen: unknown option " << a << "\n";
            return 2;
        }
    }
    if (data.empty() || (!fill && (tables.empty() || out.empty()))) {
        std::cerr << "usage: artgen --data DIR --tables DIR --out DIR [--jobs N] | artgen --data DIR --fill-frames\n";
        return 2;
    }
    if (fill) {
        std::cout << "artgen: filled " << fillFrameTables(data) << " frame tables\n";
        return 0;
    }
    fs::create_directories(out);
    return paintAll(data, tables, out, jobsN);
}
