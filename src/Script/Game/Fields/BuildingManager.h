#pragma once
// Buildings of the current section, the portals of the map and the fade sets.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Script/Game/Building.h"
#include "Script/Game/Fields/FieldManager.h"
#include "Script/Game/Portal.h"

namespace Script::Game::Fields {

class Sorter;

class BuildingManager : public FieldManager {
public:
    static constexpr const char* kName = "BuildingManager";
    BuildingManager(FieldLayers* field, Sorter* sorter);
    ~BuildingManager() override;

    std::map<const platform::DisplayObject*, std::unique_ptr<Building>> buildings;
    std::map<std::string, std::set<Fadable*>> buildingsByTag;
    std::vector<std::unique_ptr<Portal>> portals;

    Portal* addPortal(const PortalRecord& record, bool isEvent = false);
    Building* addBuilding(const PictureRecord& record);
    void addTaggedObject(const std::string& tag, Fadable* object);
    void removeTaggedObject(const std::string& tag, Fadable* object);
    void removeAllBuilding();
    void removeAll() override;
    void setColorOverlay(double r, double g, double b, std::optional<double> a = std::nullopt) override;
    void fadeOutBuilding(const std::string& tag);
    void fadeInBuilding(const std::string& tag);
    void pause() override;
    void resume() override;
    // Puts every building into the layer its order names.
    void placeBuildings();
    // An arrow on the ground is drawn shut while no door under it acts.
    void showDoorArrows();
    static constexpr double SHUT_ARROW_ALPHA = 0.55;

private:
    void listen();
    void unlisten();
    FieldLayers* field_;
    Sorter* sorter_;
    // The buildings in the order the map made them: the map above is keyed by address.
    std::vector<Building*> made_;
    // The section's arrows, each with the doors made under it.
    struct DoorArrow {
        Building* arrow;
        std::vector<Portal*> doors;
    };
    std::vector<DoorArrow> doorArrows_;
    void linkDoorArrows();
    int fadeOutId_ = 0, fadeInId_ = 0;
};

} // namespace Script::Game::Fields
