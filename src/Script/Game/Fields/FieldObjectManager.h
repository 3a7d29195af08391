#pragma once
// Field objects: the least form the map needs. It makes the pictures the
// map tables place (still pictures, looping decor, hidden dialogs,
// interactive objects, traps) as stand-ins in their layers, with the blend
// mode their folder asks for, and joins tagged ones to their fade set.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "Script/Game/Fields/FieldManager.h"
#include "Script/Game/Fields/MapTable.h"
#include "Script/Game/Fields/Sorter.h"

namespace Script::Game::Fields {

class BuildingManager;

class FieldObject : public FieldDisplay<platform::Image>, public Fadable {
public:
    static constexpr double FADE_ALPHA = 0.5;
    std::string kind, folder, sequence, tag, layerName;
    bool noOverlay = false;
    bool tempRandomObject = false; // a per-section still picture
    std::optional<double> movementSpeed;
    double startX = 0, startY = 0;
    void fadeOut() override;
    void fadeIn() override;

private:
    CountedFade fade_{FADE_ALPHA};
};

class FieldObjectManager : public FieldManager {
public:
    static constexpr const char* kName = "FieldObjectManager";
    FieldObjectManager(FieldLayers* field, BuildingManager* buildings, Sorter* sorter);
    ~FieldObjectManager() override;

    std::vector<std::shared_ptr<FieldObject>> objects;

    // Makes the object of a record and puts it into its layer.
    std::shared_ptr<FieldObject> addFieldObject(const PictureRecord& record, bool tempRandomObject = false);
    void removeAllRandomObject();
    void removeFieldObject(platform::DisplayObject* object);
    void removeAll() override;
    void setActiveFieldObject(const std::string&, const std::string&) {}
    void changeSection(const std::string&) {}
    void releaseAll() {}
    void setColorOverlay(double r, double g, double b, std::optional<double> a = std::nullopt) override;

    // ---- objects by name and one-time interactive objects ----------------------------
    // The live objects named so (empty when none); story scenes drive named decor with them.
    std::vector<FieldObject*> getFieldObject(const std::string& name) const;
    // Trigger keys "<map>-<section>-<id>" of the one-time objects already set off.
    std::set<std::string> triggeredObjects;
    static std::string triggerKey(const std::string& map, const std::string& section, const std::string& id);
    bool isInteractiveObjectTriggered(const std::string& map, const std::string& section, const std::string& id) const;
    // Records the key and answers true only in the current section and only the first time.
    bool TriggerInteractiveObject(const std::string& map, const std::string& section, const std::string& id);
    void save(nlohmann::ordered_json& savedState) const;
    void load(const nlohmann::ordered_json& loadedState);

    // The blend mode and the stand-in a still picture's folder gives.
    static platform::BlendMode blendForFolder(const std::string& folder, bool& noOverlay, std::string& standIn);

private:
    void drop(const std::shared_ptr<FieldObject>& o);
    FieldLayers* field_;
    BuildingManager* buildings_;
    Sorter* sorter_;
    int listener_ = 0;
};

} // namespace Script::Game::Fields
