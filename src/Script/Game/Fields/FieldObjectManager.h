#pragma once
// The field's owner of every live field object of the current map. Objects
// come from their class's pool (FieldObject.h) through "addFieldObject" or
// addFieldObject(type, name, config); the manager colours, shows and layers
// them, drives classes and objects every frame and on pause, resume, story
// scenes and colour changes, activates classes per section from the town
// table, and records which one-time interactive objects were set off.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Script/Game/FieldObject.h"
#include "Script/Game/Fields/FieldManager.h"
#include "Script/Game/Fields/MapTable.h"

namespace Script::Game::FieldObjects { class HiddenDialog; }

namespace Script::Game::Fields {

class BuildingManager;
class Sorter;
class World;

class FieldObjectManager : public FieldManager {
public:
    static constexpr const char* kName = "FieldObjectManager";
    FieldObjectManager(World& world, BuildingManager* buildings, Sorter* sorter);
    ~FieldObjectManager() override;

    // ---- the type table, in its fixed order -------------------------------------
    struct ClassEntry {
        std::string type;
        std::unique_ptr<FieldObjectClass> cls;
    };
    std::vector<ClassEntry> classObjects;
    // The class of a type; null for a type outside the table.
    FieldObjectClass* classOf(const std::string& type) const;
    // Puts a class in a type's row (its own class replacing the least one); false
    // for a type outside the table.
    bool setClass(const std::string& type, std::unique_ptr<FieldObjectClass> cls);
    // The idle instances of every class ("Instances").
    FieldObjectInstances instances;

    // ---- live objects ---------------------------------------------------------
    // Every live object and the per-frame ones, keyed by display object, in order of adding.
    std::vector<std::shared_ptr<FieldObject>> objects;
    std::vector<std::shared_ptr<FieldObject>> activeObjects;
    // The talk spots among them, kept as they come and go (the story's marks read them every
    // few frames), and a count of each one come or gone.
    std::vector<std::shared_ptr<FieldObjects::HiddenDialog>> talkSpots;
    unsigned talkSpotsChanged = 0;

    // Takes an object of the type's class from its pool, colours, shows and
    // layers it; null (nothing added) for a type outside the table or a class
    // that is inactive or refuses the config.
    std::shared_ptr<FieldObject> addFieldObject(const std::string& type, const std::string& name,
                                                const FieldObjectConfig& config);
    // Where an object goes: a field layer's name or "filterScene", and its depth line's offset.
    struct Placement {
        std::string order = "sorted";
        std::optional<double> relativeY;
    };
    // The same with the placement given, not read from the config: the
    // weather adds its clouds and gusts this way every few seconds.
    std::shared_ptr<FieldObject> addFieldObject(const std::string& type, const std::string& name,
                                                const FieldObjectConfig& config, const Placement& at);
    // A map record; `tempRandomObject` flags the per-section random decor.
    // A map's record; `mapName` is written into its configuration when given.
    std::shared_ptr<FieldObject> addFieldObject(const PictureRecord& record, bool tempRandomObject = false,
                                                const std::string& mapName = "");
    // Disposes the live object of that display object into its pool; one that
    // is not live is only forgotten.
    void removeFieldObject(const platform::DisplayObject* group);
    void removeAllRandomObject();
    // Empties the pools, tells every class, removes every live object.
    void removeAll() override;
    void releaseAll();
    void changeSection(const std::string& section);
    void disarmAll();
    void showAll();
    void hideAll();
    // Resets every class, then activates those the town table names for the section.
    void setActiveFieldObject(const std::string& map, const std::string& section);
    void setColorOverlay(double r, double g, double b, std::optional<double> a = std::nullopt) override;
    void enterFrame(platform::FrameEvent& event) override;
    void pause() override;
    void resume() override;
    void setOnEvent(bool isEvent);

    // The live objects named so (empty when none); story scenes drive named decor with them.
    std::vector<FieldObject*> getFieldObject(const std::string& name) const;
    // The live object of a display object; null when none.
    FieldObject* liveObject(const platform::DisplayObject* group) const;

    // ---- one-time interactive objects -----------------------------------------
    // Trigger keys "<map>-<section>-<id>" of the one-time objects already set off.
    std::set<std::string> triggeredObjects;
    static std::string triggerKey(const std::string& map, const std::string& section, const std::string& id);
    // A saved key names an object of one of our maps, or is an older save's
    // key without a map name ("-<section>-<id>").
    static bool isObjectKeyOfKnownMap(const std::string& key);
    // A key of an older save that has no map name is taken over by the first
    // map that asks for that section and id.
    bool isInteractiveObjectTriggered(const std::string& map, const std::string& section, const std::string& id);
    // Records the key and answers true only in the current section and only the first time.
    bool TriggerInteractiveObject(const std::string& map, const std::string& section, const std::string& id);
    void save(nlohmann::ordered_json& savedState) const;
    void load(const nlohmann::ordered_json& loadedState);

    // The objects drawn on the screen now (a painted figure, a light): name, how opaque they
    // show and where, in content units; none that is hidden, clear or off the screen.
    nlohmann::json shownPictures() const;
    nlohmann::json probe() const;

private:
    void forget(const platform::DisplayObject* group);
    // The type's class when it is active; a type outside the table is logged.
    FieldObjectClass* activeClass(const std::string& type, const std::string& name) const;
    World& world_;
    Sorter* sorter_;
    int listener_ = 0;
};

} // namespace Script::Game::Fields
