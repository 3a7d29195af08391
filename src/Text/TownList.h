#pragma once
// The place table "Text.TownList": one row per map the field enters, read on
// every entry by the field, the loading screen and the music.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Text {

struct PlaceRow {
    std::string name;
    std::optional<std::string> onMapName, dummyName, onLoadingName, nameMode, displaySubName;
    std::string bgm;
    nlohmann::ordered_json fieldObjectConfig = nlohmann::ordered_json::object();
    std::optional<std::vector<std::string>> snow;
    std::string displayName = "$TOWNLIST$";
    std::string onBookName, onBookDetail;
};

class TownList {
public:
    static TownList& instance();
    // Null for a place the table lacks (logged once per place).
    const PlaceRow* row(const std::string& place);
    // Whether the table has the place, without a line when it has not.
    bool has(const std::string& place);
    static bool isCity(const std::string& place);
    // The place as a task names it: its name, and the world map's place it is reached
    // through when that is another one (a town's cave, its quarter); empty for none.
    std::string taskPlaceName(const std::string& place);
    // The row's "all" entry with the section's entry laid over it.
    nlohmann::ordered_json getFieldObjectConfig(const std::string& map, const std::string& section);
    void reload();

private:
    void load();
    bool loaded_ = false;
    std::map<std::string, PlaceRow> rows_;
};

} // namespace Text
