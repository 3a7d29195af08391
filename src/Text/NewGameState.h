#pragma once
// The build settings and new-game state ("Text.NewGameState"), read once.
// Command-line overrides (--set KEY=VALUE) are applied on top of the file.
#include <string>

#include <nlohmann/json.hpp>

namespace Text {

class NewGameState {
public:
    // The record; an empty object (and one log line) when the file is missing or malformed.
    static const nlohmann::ordered_json& get();
    // Sets the global language code from the record, once, as loading the module does.
    static void load();
    static void set(const std::string& key, nlohmann::ordered_json value);
    // The record as the file holds it, without the overrides: the build's own values.
    static const nlohmann::ordered_json& fileRecord();
    static void reset();

    static bool flag(const std::string& key, bool fallback = false);
    static std::string text(const std::string& key, const std::string& fallback = "");
    static double number(const std::string& key, double fallback = 0);
};

// "true" -> true, "12" -> 12, "{...}" -> object, anything else a string.
nlohmann::ordered_json parseSettingValue(const std::string& value);

} // namespace Text
