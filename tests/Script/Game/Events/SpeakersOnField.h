#pragma once
// Who speaks a scene's line must stand on the field while it shows: the hero,
// his companion djinn shown beside him, an actor the scene cast or called by
// alias, an enemy it made, an ally it took into the party, or a person of the
// staged map's own records. A speaker known by another name than its sheet's
// (a stranger played by a rebel's sheet) and a voice the story means unseen
// are named in tests/data/SceneVoices.json, scene by scene, as is a djinn who speaks
// from the hero's dagger with no actor of him on the field and his companion hidden.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "../FakeWorld.h"
#include "Text/Dictionary.h"

namespace storytest {

class SpeakersOnField {
public:
    // The names an actor answers to: as given, lower-cased, and the sheet's first word ("dunia-city" is Dunia).
    static std::set<std::string> namesOf(const std::string& k) {
        std::string low = k;
        for (auto& ch : low) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        std::set<std::string> out{k, low};
        if (auto dash = low.find('-'); dash != std::string::npos) out.insert(low.substr(0, dash));
        return out;
    }

    // The speaker of a line in `event` is on the field of `stage`, or a voice its scene hears unseen.
    // Who stood on the field at the last line asked about.
    std::string present;
    bool heard(const std::string& event, const testworld::FakeStage& stage, const std::string& speaker) {
        if (stage.covered || stage.backCovered || speaker == "/p") return true;
        const bool isAlly = speaker.rfind("/a[", 0) == 0 && speaker.back() == ']';
        const bool isDjinn = speaker.rfind("/d[", 0) == 0 && speaker.back() == ']';
        const std::string who = isAlly || isDjinn ? speaker.substr(3, speaker.size() - 4) : speaker;
        // The hero's companion speaks beside him while he is shown.
        if (isDjinn && who == "ziv" && stage.avatarShown) return true;
        // The dictionary keys the shown name is written for (the name itself when none: a name given as it stands).
        std::set<std::string> keys{who};
        if (!isAlly && !isDjinn)
            for (const auto& [key, _] : names().items())
                if (Text::D().name(key) == who) keys.insert(key);
        std::set<std::string> present;
        for (const auto& k : stage.onField) present.insert(k);
        for (const auto& k : peopleOf(stage.map, stage.sectionName)) present.insert(k);
        // A scene played where the hero stands has the people of the place that starts it.
        for (const auto& [map, section] : startPlaces(event))
            for (const auto& k : peopleOf(map, section)) present.insert(k);
        this->present.clear();
        for (const auto& k : present) this->present += (this->present.empty() ? "" : ", ") + k;
        const auto& voices = table().value(event, nlohmann::json::object());
        for (const auto& key : keys) {
            auto said = voices.value(key, nlohmann::json::array());
            if (!said.is_array()) said = nlohmann::json::array({said});
            for (const auto& voice : said)
                if (voice == "off-stage" || (isAlly && voice == "party") || (isDjinn && voice == "blade")) return true;
            for (const auto& k : present) {
                for (const auto& voice : said)
                    if (voice.is_string() && k == voice.get<std::string>()) return true;
                for (const auto& n : namesOf(k))
                    if (n == key) return true;
            }
        }
        return false;
    }

private:
    static const nlohmann::json& names() {
        static const nlohmann::json n = [] {
            std::ifstream in(std::string(MIRAGE_DATA_DIR) + "/Text/Dictionary.json");
            auto d = nlohmann::json::parse(in, nullptr, false);
            return d.is_object() && d.contains("names") ? d["names"] : d;
        }();
        return n;
    }
    static const nlohmann::json& table() {
        static const nlohmann::json t = [] {
            std::ifstream in(std::string(MIRAGE_SOURCE_DIR) + "/tests/data/SceneVoices.json");
            return nlohmann::json::parse(in, nullptr, false);
        }();
        return t;
    }
    static std::vector<std::string> mapNames() {
        std::vector<std::string> out;
        for (const char* kind : {"City", "Battle"})
            for (const auto& e : std::filesystem::directory_iterator(std::string(MIRAGE_DATA_DIR) + "/Image/" + kind))
                if (e.is_directory()) out.push_back(std::string(kind) + "/" + e.path().filename().string());
        return out;
    }
    static nlohmann::json readMap(const std::string& kindAndName) {
        const std::string name = kindAndName.substr(kindAndName.find('/') + 1);
        std::ifstream in(std::string(MIRAGE_DATA_DIR) + "/Image/" + kindAndName + "/" + name + ".json");
        auto d = nlohmann::json::parse(in, nullptr, false);
        return d.is_object() ? d : nlohmann::json::object();
    }
    // Where each event is started from: the map and section of the trigger or person that names it.
    static std::set<std::pair<std::string, std::string>> startPlaces(const std::string& event) {
        static const auto places = [] {
            std::map<std::string, std::set<std::pair<std::string, std::string>>> out;
            for (const auto& m : mapNames()) {
                const auto d = readMap(m);
                const std::string name = m.substr(m.find('/') + 1);
                for (const char* list : {"npc", "eventTrigger"})
                    if (d.contains(list) && d[list].is_array())
                        for (const auto& r : d[list])
                            if (r.is_object() && r.contains("eventTrigger") && r["eventTrigger"].is_string())
                                out[r["eventTrigger"].get<std::string>()].insert({name, r.value("section", std::string("1"))});
            }
            return out;
        }();
        auto it = places.find(event);
        return it == places.end() ? std::set<std::pair<std::string, std::string>>{} : it->second;
    }
    // The people a map's records stand in a section.
    std::set<std::string> peopleOf(const std::string& map, const std::string& section) {
        const std::string key = map + "/" + section;
        auto it = people_.find(key);
        if (it != people_.end()) return it->second;
        std::set<std::string> out;
        for (const char* kind : {"City/", "Battle/"}) {
            const auto d = readMap(kind + map);
            if (!d.contains("npc") || !d["npc"].is_array()) continue;
            for (const auto& n : d["npc"]) {
                if (!n.is_object() || n.value("section", std::string("1")) != section) continue;
                for (const char* field : {"name", "alias"})
                    if (n.contains(field) && n[field].is_string()) out.insert(n[field].get<std::string>());
            }
        }
        return people_[key] = out;
    }
    std::map<std::string, std::set<std::string>> people_;
};

} // namespace storytest
