/*
 * Keeps the settings record in one static state and reads the module on first use. Three objects
 * work together: the file as read, the overrides, and the record that merges both, which the typed
 * getters read. Overrides may be set before or after the first read with the same result.
 */
#include "Text/NewGameState.h"

#include "Script/Globals.h"
#include "platform/DataModules.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"
#include "platform/Utf8.h"

namespace Text {

namespace {
struct State {
    bool loaded = false;
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    nlohmann::ordered_json file = nlohmann::ordered_json::object(); // as read, before any override
    nlohmann::ordered_json overrides = nlohmann::ordered_json::object();
};
State& state() {
    static State s;
    return s;
}
} // namespace

const nlohmann::ordered_json& NewGameState::get() {
    auto& s = state();
    if (!s.loaded) {
        // Set before reading, so a missing or malformed module isn't tried again until reset().
        s.loaded = true;
        auto m = platform::data().get("Text.NewGameState");
        if (m && m->is_object()) {
            s.record = *m;
        } else {
            if (m) platform::log().error("Text.NewGameState is not a JSON object; using built-in defaults");
            s.record = nlohmann::ordered_json::object();
        }
        // The copy is taken before the overrides are merged, which keeps fileRecord() free of
        // them.
        s.file = s.record;
        for (auto& [k, v] : s.overrides.items()) s.record[k] = v;
    }
    return s.record;
}

void NewGameState::load() {
    const auto& r = get();
    auto it = r.find("lang");
    if (it != r.end()) {
        // The code may be a string or a number: both "1" and 1 give "1". Other types give "",
        // which leaves the language as it is.
        std::string code = it->is_string() ? it->get<std::string>() : it->is_number() ? std::to_string(it->get<int>()) : "";
        if (code == "0" || code == "1" || code == "2") Script::lang = code;
        else platform::log().warning("Text.NewGameState: unknown language code, keeping " + Script::lang);
    }
}

void NewGameState::set(const std::string& key, nlohmann::ordered_json value) {
    auto& s = state();
    // Kept even when nothing is loaded yet, so that the first get() can apply it; a loaded record
    // is patched directly as well.
    s.overrides[key] = value;
    if (s.loaded) s.record[key] = std::move(value);
}

const nlohmann::ordered_json& NewGameState::fileRecord() {
    get();
    return state().file;
}

// Drops the overrides too, not just the loaded record.
void NewGameState::reset() { state() = State{}; }

// The getters don't convert: a flag stored as 1 or "true" gives the fallback.
bool NewGameState::flag(const std::string& key, bool fallback) {
    const auto& r = get();
    auto it = r.find(key);
    return it != r.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

std::string NewGameState::text(const std::string& key, const std::string& fallback) {
    const auto& r = get();
    auto it = r.find(key);
    return it != r.end() && it->is_string() ? it->get<std::string>() : fallback;
}

double NewGameState::number(const std::string& key, double fallback) {
    const auto& r = get();
    auto it = r.find(key);
    return it != r.end() && it->is_number() ? it->get<double>() : fallback;
}

// Text that parses as JSON takes its JSON type, so 12 becomes a number and "12" in quotes stays a
// string; night doesn't parse and is kept as text.
nlohmann::ordered_json parseSettingValue(const std::string& value) {
    if (value.empty()) return value;
    std::string why;
    auto j = platform::parseJson(value, why);
    if (!j) return platform::validUtf8(value); // plain text: night, Tutorial
    return *j;                                 // true, 12, "quoted", {...}
}

} // namespace Text
