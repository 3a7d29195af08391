#pragma once
// Turns a map table into the content of the field: for play (with progress
// steps under the loading screen), per section, and for a story scene.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Script/Game/Fields/MapTable.h"
#include "Script/Game/Fields/SceneKind.h"

namespace Script::Game {
class Field;
}

namespace Script::Game::Fields {

struct ReadMapData {
    std::string name;
    SceneKind type = SceneKind::None;
    std::optional<std::string> section;
    std::string period = "noon";
    std::string option;
    bool isLoading = true;
};

class MapReader {
public:
    static constexpr const char* kName = "MapReader";
    explicit MapReader(Field* field) : field_(field) {}

    // False when the map could not be read (logged); the field stays as it was.
    bool readMap(const ReadMapData& data);
    void changeSection(const std::string& mapName, const std::string& section, const std::string& period);
    bool readEventMap(const std::string& name, SceneKind type, std::optional<std::string> section,
                      const std::string& period);

    std::string mapName;
    std::vector<const PictureRecord*> building, objects;
    std::vector<const OtherRecord*> breakables;
    std::set<const OtherRecord*> broken; // breakables broken during this visit
    std::shared_ptr<const MapTable> table;

    // The tile drawn in play for a background name.
    static std::string playBackgroundName(const std::string& name);
    // The effects parked ready at a read for play: "dirt" on every map, 21 on battle maps.
    static const std::vector<std::string>& preloads(SceneKind type);

private:
    bool start(const std::string& name, SceneKind type, std::optional<std::string> section);
    bool willBeLoaded(const StoryGate& gate) const;
    void step(double percent, bool add);
    // Every display-effect pool emptied and the skeletal sheets forgotten.
    static void forgetPooledEffects();
    // One ready instance parked in the pool of each name.
    static void preloadEffects(const std::vector<std::string>& names);
    Field* field_;
};

} // namespace Script::Game::Fields
