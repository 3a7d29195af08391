/*
 * Owns the buildings and portals made from a map's records, fades them by tag, puts the buildings
 * into the field's layers and dims arrows whose doors are shut. The buildings map and the portals
 * vector own the objects, while made_, the tag sets and doorArrows_ hold plain pointers, so a
 * removal has to empty both sides together. Fades can also arrive as scene events, heard from
 * construction or resume until the next pause. Portals must exist before placeBuildings runs, as
 * it links each arrow to the doors it touches.
 */
#include "Script/Game/Fields/BuildingManager.h"

#include <algorithm>
#include <cmath>

#include "Script/Game/Fields/Sorter.h"
#include "Script/Scene.h"

namespace Script::Game::Fields {

BuildingManager::BuildingManager(FieldLayers* field, Sorter* sorter) : field_(field), sorter_(sorter) { listen(); }

BuildingManager::~BuildingManager() { unlisten(); }

void BuildingManager::listen() {
    // Id 0 stands for "not listening", so a resume without a pause before it adds no second pair
    // of listeners.
    if (fadeOutId_) return;
    fadeOutId_ = scene.addEventListener("fadeOutBuilding", [this](nlohmann::json& e) {
        fadeOutBuilding(e.value("target", std::string()));
    });
    fadeInId_ = scene.addEventListener("fadeInBuilding", [this](nlohmann::json& e) {
        fadeInBuilding(e.value("target", std::string()));
    });
}

void BuildingManager::unlisten() {
    if (fadeOutId_) scene.removeEventListener("fadeOutBuilding", fadeOutId_);
    if (fadeInId_) scene.removeEventListener("fadeInBuilding", fadeInId_);
    fadeOutId_ = fadeInId_ = 0;
}

Portal* BuildingManager::addPortal(const PortalRecord& record, bool isEvent) {
    // Each portal has its own allocation, so the returned pointer stays good while the vector
    // grows; it ends with removeAll.
    portals.push_back(std::make_unique<Portal>(record, isEvent, field_ ? field_->sceneKind() : SceneKind::None));
    scene.dispatchEvent("addMiniPortal", {{"target", record.section + "/" + record.targetKey + "/" + record.id}});
    return portals.back().get();
}

Building* BuildingManager::addBuilding(const PictureRecord& record) {
    auto b = std::make_unique<Building>(record, field_ ? field_->layer("sorted") : nullptr);
    // The overlay in force is applied here because setColorOverlay reaches just the buildings that
    // exist when it is called.
    b->setColorOverlay(overlay[0], overlay[1], overlay[2], overlay[3]);
    Building* raw = b.get();
    if (!record.tag.empty()) addTaggedObject(record.tag, raw);
    buildings[raw->img.get()] = std::move(b);
    made_.push_back(raw);
    return raw;
}

void BuildingManager::addTaggedObject(const std::string& tag, Fadable* object) { buildingsByTag[tag].insert(object); }

void BuildingManager::removeTaggedObject(const std::string& tag, Fadable* object) {
    auto it = buildingsByTag.find(tag);
    if (it != buildingsByTag.end()) it->second.erase(object);
}

void BuildingManager::removeAllBuilding() {
    // The pictures are marked and the sorter is told before anything is removed, so it can drop
    // them while they still exist. The portals stay.
    for (auto& [img, b] : buildings) b->img->willRemoved = true;
    if (sorter_) sorter_->removeUnused();
    for (auto& [img, b] : buildings) {
        if (!b->tag.empty()) removeTaggedObject(b->tag, b.get());
        b->remove();
    }
    buildings.clear();
    made_.clear();
    doorArrows_.clear();
}

void BuildingManager::removeAll() {
    for (auto& [img, b] : buildings) b->remove();
    buildings.clear();
    made_.clear();
    doorArrows_.clear();
    for (auto& p : portals) p->remove();
    portals.clear();
    buildingsByTag.clear();
}

void BuildingManager::setColorOverlay(double r, double g, double b, std::optional<double> a) {
    FieldManager::setColorOverlay(r, g, b, a);
    // The alpha argument may be absent, so the buildings take the stored one, as addBuilding does.
    for (auto& [img, bld] : buildings) bld->setColorOverlay(r, g, b, overlay[3]);
}

void BuildingManager::fadeOutBuilding(const std::string& tag) {
    auto it = buildingsByTag.find(tag);
    if (it == buildingsByTag.end()) return;
    // Walks a copy, so a fade that tags or untags an object cannot invalidate the loop.
    for (Fadable* f : std::set<Fadable*>(it->second)) f->fadeOut();
}

void BuildingManager::fadeInBuilding(const std::string& tag) {
    auto it = buildingsByTag.find(tag);
    if (it == buildingsByTag.end()) return;
    for (Fadable* f : std::set<Fadable*>(it->second)) f->fadeIn();
}

void BuildingManager::pause() {
    FieldManager::pause();
    unlisten();
}

void BuildingManager::resume() {
    FieldManager::resume();
    listen();
}

void BuildingManager::placeBuildings() {
    if (!field_) return;
    // In the map's order, so buildings level with each other stack the same way on every run.
    for (auto* b : made_)
        if (auto* l = field_->layer(b->order)) l->insert(b->img);
    linkDoorArrows();
    showDoorArrows();
}

void BuildingManager::linkDoorArrows() {
    doorArrows_.clear();
    // A story scene's doors never act: its arrows stay as drawn.
    const SceneKind kind = field_ ? field_->sceneKind() : SceneKind::None;
    if (kind != SceneKind::Battle && kind != SceneKind::City) return;
    for (auto* b : made_) {
        if (!Portal::isArrowPicture(b->name)) continue;
        const auto& img = *b->img;
        const double hw = img.width() * std::abs(img.xScale) / 2, hh = img.height() * std::abs(img.yScale) / 2;
        DoorArrow link{b, {}};
        for (auto& p : portals) {
            if (p->hidden || p->source != img.section || !p->body || !p->body->isActive()) continue;
            const auto s = p->sensorBounds();
            // The boxes must overlap; touching edges do not count. An arrow at x 100, 40 wide,
            // spans 80 to 120: a sensor from 110 to 150 is linked, one from 120 to 150 is not. The
            // absolute scale above keeps a mirrored arrow's half width positive.
            if (img.x - hw < s[2] && s[0] < img.x + hw && img.y - hh < s[3] && s[1] < img.y + hh) link.doors.push_back(p.get());
        }
        doorArrows_.push_back(std::move(link));
    }
}

void BuildingManager::showDoorArrows() {
    for (auto& [arrow, doors] : doorArrows_) {
        // One active door is enough to open the arrow. An arrow with no linked door counts as
        // shut.
        const bool open = std::any_of(doors.begin(), doors.end(), [](Portal* p) { return p->isActive(); });
        arrow->img->filter = open ? "" : "grayscale";
        arrow->img->alpha = open ? 1 : SHUT_ARROW_ALPHA;
    }
}

} // namespace Script::Game::Fields
