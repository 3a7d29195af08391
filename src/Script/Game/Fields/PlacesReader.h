#pragma once
// Builds the world map from its table "Image.Places.Maps.<name>": the
// background, the place icons, the roads, the opened places and the marker
// on the place the player comes from. Runs inside the map-loading task.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/Game/Places/Place.h"
#include "Script/Tools/Utils.h"

namespace Script::Game {
class Field;
}

namespace Script::Game::Fields {

class PlacesReader {
public:
    static constexpr const char* kName = "PlacesReader";
    explicit PlacesReader(Field* field);
    ~PlacesReader();
    PlacesReader(const PlacesReader&) = delete;
    PlacesReader& operator=(const PlacesReader&) = delete;

    // False when the table cannot be read at all (logged; nothing was built).
    bool readPlaces(const std::string& name, const std::string& lastPlace, bool isLoading = true);

    // The table's checked parts: records with a place row, roads of two dots or more
    // between listed places (what is skipped is logged).
    struct Table {
        double width = 0, height = 0;
        std::vector<Places::PlaceRecord> places;
        Tools::Utils::RoadGraph road;
    };
    static std::optional<Table> readTable(const std::string& name);
    // The names quest tasks open: each active quest's tasks up to its current one.
    std::vector<std::string> questPlaces() const;
    // The places the current task of each open quest names: the world map marks them.
    std::vector<std::string> taskPlaces() const;
    // The opened places shown and the places of the current tasks marked, as the quests stand.
    void showQuestPlaces();

private:
    void step(double percent, bool add, bool isLoading);
    Field* field_;
    int listener_ = 0;
};

} // namespace Script::Game::Fields
