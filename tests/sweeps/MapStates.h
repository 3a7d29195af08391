#pragma once
// Every map in each state of the story that changes which of its pieces and doors show: the
// time of day (noon, night) and each story event its records name (with the events that lead
// to it by the story's order), kept where the pieces and doors shown differ from a new game's
// at noon and from every state kept before.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EveryMap.h"
#include "Script/Game/Events/StoryOrder.h"
#include "Script/Game/Fields/MapTable.h"

namespace sweeps {

namespace mapstates {

using Json = nlohmann::json;

inline std::optional<std::string> text(const Json& r, const char* key) {
    if (r.contains(key) && r[key].is_string()) return r[key].get<std::string>();
    return std::nullopt;
}
inline Script::Game::Fields::StoryGate gateOf(const Json& r) {
    return {text(r, "appearOn"), text(r, "disappearOn"), text(r, "appearOrder"), text(r, "dayPreference")};
}
// The gates of the map's pieces (buildings, pictures) and doors, in the file's order.
inline std::vector<Script::Game::Fields::StoryGate> gates(const Json& m) {
    std::vector<Script::Game::Fields::StoryGate> out;
    for (const char* key : {"building", "object"})
        if (m.contains(key) && m[key].is_array())
            for (const auto& r : m[key])
                if (r.is_object()) out.push_back(gateOf(r));
    if (m.contains("portal") && m["portal"].is_object())
        for (const auto& [section, targets] : m["portal"].items())
            if (targets.is_object())
                for (const auto& [target, ids] : targets.items())
                    if (ids.is_object())
                        for (const auto& [id, r] : ids.items())
                            if (r.is_object()) out.push_back(gateOf(r));
    return out;
}
// The story's events before `event` and itself.
inline std::set<std::string> upTo(const std::string& event) {
    std::set<std::string> out{event};
    for (auto p = Script::Game::Events::storyPredecessor(event); p && !out.count(*p);
         p = Script::Game::Events::storyPredecessor(*p))
        out.insert(*p);
    return out;
}

} // namespace mapstates

inline std::vector<MapCase> everyMapInItsStoryStates() {
    namespace fs = std::filesystem;
    using namespace mapstates;
    std::vector<MapCase> out;
    for (const MapCase& c : everyMap()) {
        std::ifstream in(fs::path(MIRAGE_DATA_DIR) / "Image" / c.type / c.map / (c.map + ".json"));
        const Json m = Json::parse(in, nullptr, false);
        if (!m.is_object()) continue;
        const auto g = gates(m);
        std::set<std::string> events, periods{"noon"};
        for (const auto& r : g) {
            for (const auto* e : {&r.appearOn, &r.disappearOn})
                if (*e) events.insert(**e);
            if (r.dayPreference) periods.insert("night");
        }
        std::vector<std::pair<std::string, std::set<std::string>>> stories{{"", {}}};
        for (const auto& e : events) stories.push_back({e, upTo(e)});
        std::set<std::vector<bool>> seen;
        for (const std::string period : {"noon", "night"}) {
            if (!periods.count(period)) continue;
            for (const auto& [event, started] : stories) {
                std::vector<bool> shown;
                for (const auto& r : g)
                    shown.push_back(Script::Game::Fields::passesGate(r, [&started = started](const std::string& e) { return started.count(e) > 0; }, period));
                if (!seen.insert(shown).second) continue;
                if (period == "noon" && event.empty()) continue; // a new game's: the sweeps over every map see it
                MapCase s = c;
                s.period = period;
                s.started = started;
                s.state = period + (event.empty() ? "" : " after " + event);
                out.push_back(std::move(s));
            }
        }
    }
    return out;
}

// The test's name: its type, map and state.
inline std::string mapStateName(const ::testing::TestParamInfo<MapCase>& i) {
    std::string n = i.param.type + "_" + i.param.map + "_" + i.param.state;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

} // namespace sweeps
