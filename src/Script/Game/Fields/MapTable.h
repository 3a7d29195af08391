#pragma once
// The map table: a map module parsed once into typed, immutable records.
// "Image.<type>.<name>.<name>" is read on first use and kept for the run;
// a module that is missing or of the wrong shape gives no table (one log
// line), and a record that cannot be read, or that names a section, a map
// or an NPC kind that does not exist, is skipped with one log line.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Script::Game::Fields {

using Json = nlohmann::ordered_json;

// The story and day gate of a record.
struct StoryGate {
    std::optional<std::string> appearOn, disappearOn, appearOrder, dayPreference;
};

struct SectionRecord {
    std::string id;
    double x = 0, y = 0, width = 0, height = 0;
    double scale = 1;
};

struct BackgroundLayer {
    std::string name;
    double x = 0, y = 0;
    std::optional<double> width, height; // default: the map's size
};

struct BackgroundEntry {
    std::string section;
    std::vector<BackgroundLayer> pattern;
    std::vector<std::string> mask; // mask i belongs to layer i + 1
};

// Shared by buildings, objects and the door pictures of portals.
struct PictureRecord {
    std::string type; // objects: "random-object", "animated-object", "hidden-dialog", "interactiveObject"
    std::string name, folder, sequence;
    double x = 0, y = 0, width = 0, height = 0;
    std::optional<double> scale; // percent
    double rotation = 0;
    bool flipH = false, flipV = false;
    std::string order = "sorted";
    std::optional<double> relativeY, movementSpeed;
    bool noOverlay = false, noParY = false;
    std::string tag;
    std::string section;
    StoryGate gate;
    Json raw; // the whole record, for the owners of its other fields
};

struct PortalRecord {
    std::string section;   // where it stands (the reader's `name`)
    std::string targetKey; // the key it is filed under
    std::string id;
    std::string type;      // "section", "City", "Battle", "Places"
    std::string target;
    std::optional<std::string> targetSection, targetPortal; // `section`, `portal`
    std::vector<std::string> eventTrigger; // tried in turn; a single one is a list of one
    // Handed unchanged to the events the door starts: the teleport's destination
    // record, or a word for other events; null when the door has none.
    Json splitTele;
    double centerX = 0, centerY = 0, width = 0, height = 0, rotation = 0;
    // How far the sensor reaches past the door's rectangle on each side, in the door's own
    // frame: out to the walkable edge behind a door, so that the hero who walks at it stops
    // inside it. The hero still arrives at the door's middle.
    struct Reach {
        double left = 0, right = 0, top = 0, bottom = 0;
    } reach;
    std::optional<PictureRecord> open, close;
    bool hidden = false;
    // Places past the door that its sign names after its own target (town-list names): the
    // temple beyond the fields, the town beyond a hall's rooms.
    std::vector<std::string> leadsTo;
    StoryGate gate;
};

// Records whose fields belong to other managers: typed where this module
// reads them, the rest kept for their owners.
struct OtherRecord {
    std::string section;
    std::string type, name;
    StoryGate gate;
    Json raw;
};

struct MapTable {
    std::string name, sceneType;
    double width = 0, height = 0;
    std::string startPortal;
    double startPositionX = 0, startPositionY = 0;
    std::map<std::string, SectionRecord> section;
    std::vector<BackgroundEntry> background; // in section-id order
    std::vector<PortalRecord> portal;        // by section, target key, id
    std::vector<PictureRecord> building, object;
    std::vector<OtherRecord> trap, searchable, breakable, npc, gate, obstacle, enemy;
    std::vector<OtherRecord> enemyTrigger, gateTrigger, questTrigger, eventTrigger;
    Json raw; // the module as read (the copy `map` of the scene is made from it)

    const SectionRecord* sectionRecord(const std::string& id) const;
    const PortalRecord* portalRecord(const std::string& section, const std::string& key, const std::string& id) const;

    // Parses a module; nullopt (with the reason) when its shape is wrong.
    // Records that cannot be read are left out and described in `skipped`.
    static std::optional<MapTable> parse(const Json& module, const std::string& name, const std::string& sceneType,
                                         std::string& why, std::vector<std::string>& skipped);
};

// One object record on its own (story scripts place objects by event).
std::optional<PictureRecord> parseObjectRecord(const Json& record, std::string& why, bool needsType = true);

// The gate rule; `hasStarted` answers for a story event, `period` is "noon" or "night".
bool passesGate(const StoryGate& gate, const std::function<bool(const std::string&)>& hasStarted,
                const std::string& period);

// Section ids compared as numbers (the reader's "exclude-prior" options); a
// non-numeric id compares as not before.
bool sectionBefore(const std::string& a, const std::string& b);

class MapTables {
public:
    static MapTables& instance();
    static std::string moduleName(const std::string& sceneType, const std::string& name);
    // The kept table; null (logged once per read) when the module is missing or malformed.
    std::shared_ptr<const MapTable> get(const std::string& sceneType, const std::string& name);
    bool exists(const std::string& sceneType, const std::string& name) const;
    void clear() { tables_.clear(); }
    // Tables kept that nobody holds: the latest asked for, the rest read again when asked.
    static constexpr std::size_t kUnheldKept = 4;
    std::size_t kept() const { return tables_.size(); }

private:
    void dropUnknownReferences(MapTable& t, std::vector<std::string>& skipped) const;
    // A long session's maps would each stay: those nobody holds past the latest few go.
    void dropUnheld();
    struct Kept {
        std::shared_ptr<const MapTable> table;
        unsigned long asked = 0;
    };
    std::map<std::string, Kept> tables_;
    unsigned long asked_ = 0;
};

} // namespace Script::Game::Fields
