#include "Script/Game/Fields/FieldObjectManager.h"

#include <algorithm>
#include <cmath>

#include "Script/Game/Building.h"
#include "Script/Game/Fields/BuildingManager.h"
#include "Script/Scene.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"

namespace Script::Game::Fields {

void FieldObject::fadeOut() { fade_.fadeOut(shared_from_this()); }
void FieldObject::fadeIn() { fade_.fadeIn(shared_from_this()); }

FieldObjectManager::FieldObjectManager(FieldLayers* field, BuildingManager* buildings, Sorter* sorter)
    : field_(field), buildings_(buildings), sorter_(sorter) {
    // Story scripts place objects by event; the map reader calls addFieldObject directly.
    listener_ = scene.addEventListener("addFieldObject", [this](nlohmann::json& e) {
        const auto& config = e.contains("config") ? e["config"] : nlohmann::json::object();
        nlohmann::ordered_json rec = nlohmann::ordered_json::parse(config.dump());
        if (e.contains("type")) rec["type"] = e["type"];
        if (e.contains("object")) rec["name"] = e["object"];
        std::string why;
        auto r = parseObjectRecord(rec, why);
        if (!r) platform::log().warning("FieldObjectManager: addFieldObject refused: " + why);
        e["result"] = r && addFieldObject(*r) != nullptr;
    });
}

FieldObjectManager::~FieldObjectManager() {
    if (listener_) scene.removeEventListener("addFieldObject", listener_);
}

platform::BlendMode FieldObjectManager::blendForFolder(const std::string& folder, bool& noOverlay, std::string& standIn) {
    if (folder == "lampu" || folder == "compositing2") {
        noOverlay = true;
        standIn = "lamp";
        return platform::BlendMode::Add;
    }
    if (folder == "screen") {
        noOverlay = true;
        standIn = "effect";
        return platform::BlendMode::Screen;
    }
    if (folder == "shadow" || folder == "compositing" || folder == "puddle") {
        noOverlay = true;
        standIn = folder == "shadow" ? "shadow" : "compositing";
        return platform::BlendMode::Multiply;
    }
    standIn = "building";
    return platform::BlendMode::Normal;
}

std::shared_ptr<FieldObject> FieldObjectManager::addFieldObject(const PictureRecord& r, bool tempRandomObject) {
    auto o = std::make_shared<FieldObject>();
    o->kind = r.type;
    o->type = r.type;
    o->name = r.name;
    o->folder = r.folder;
    o->sequence = r.sequence;
    o->tag = r.tag;
    o->layerName = r.order;
    o->section = r.section;
    o->noOverlay = r.noOverlay;
    o->movementSpeed = r.movementSpeed;
    o->tempRandomObject = tempRandomObject;
    double s, w, h;
    Building::box(r, s, w, h);
    o->setSize(w, h);
    o->rotation = r.rotation;
    o->xScale = r.flipH ? -1 : 1;
    o->yScale = r.flipV ? -1 : 1;
    std::string standIn = "building";
    if (r.type == "random-object") {
        o->blendMode = blendForFolder(r.folder, o->noOverlay, standIn);
        o->path = "Image/FieldObject/random-object/" + (r.folder.empty() ? "" : r.folder + "/") + r.name +
                  (r.folder == "jpeg" ? ".jpg" : ".png");
        o->label = r.name;
        if (r.folder == "shadow" && field_ && field_->noonOrNightPeriod() == "night") o->alpha = 0.4;
    } else if (r.type == "animated-object") {
        o->path = "Image/FieldObject/animated-object/" + r.name + "/sprite.png";
        o->label = r.name + " " + r.sequence;
        standIn = "effect";
    } else if (r.type == "hidden-dialog") {
        o->type = "action-indicator";
        o->isVisible = false;
        o->label = r.name;
        standIn = "npc";
    } else {
        o->path = "Image/FieldObject/" + r.type + "/" + r.name + ".png";
        o->label = r.name;
        standIn = r.type == "obstacle" ? "effect" : "building";
    }
    o->standInKind = standIn;
    // Hidden dialogs give their centre; the others their top-left corner.
    o->x = r.type == "hidden-dialog" ? r.x : r.x + w / 2;
    o->y = r.type == "hidden-dialog" ? r.y : r.y + h / 2;
    o->startX = o->x;
    o->startY = o->y;
    o->relativeY = r.relativeY ? *r.relativeY - h / 2 : 0;
    if (r.movementSpeed && *r.movementSpeed > 1) {
        o->filter = "blur";
        o->filterAmount = std::min((*r.movementSpeed - 1) * 4, 2.0);
    }
    if (!o->noOverlay) o->fill = {overlay[0], overlay[1], overlay[2], 1};
    if (field_) {
        if (!field_->layer(r.order)) {
            platform::log().warning("FieldObjectManager: object \"" + r.name + "\" names no field layer \"" + r.order + "\"");
            return nullptr;
        }
        field_->somethingAdded(r.order, o);
    }
    if (!r.tag.empty() && buildings_) buildings_->addTaggedObject(r.tag, o.get());
    objects.push_back(o);
    return o;
}

void FieldObjectManager::drop(const std::shared_ptr<FieldObject>& o) {
    if (!o->tag.empty() && buildings_) buildings_->removeTaggedObject(o->tag, o.get());
    o->removeSelf();
}

void FieldObjectManager::removeAllRandomObject() {
    for (auto& o : objects)
        if (o->tempRandomObject) o->willRemoved = true;
    if (sorter_) sorter_->removeUnused();
    auto keep = std::partition(objects.begin(), objects.end(), [](const auto& o) { return !o->tempRandomObject; });
    for (auto it = keep; it != objects.end(); ++it) drop(*it);
    objects.erase(keep, objects.end());
}

void FieldObjectManager::removeFieldObject(platform::DisplayObject* object) {
    auto it = std::find_if(objects.begin(), objects.end(), [&](const auto& o) { return o.get() == object; });
    if (it == objects.end()) return;
    drop(*it);
    objects.erase(it);
}

void FieldObjectManager::removeAll() {
    for (auto& o : objects) drop(o);
    objects.clear();
}

void FieldObjectManager::setColorOverlay(double r, double g, double b, std::optional<double> a) {
    // An absent alpha keeps the stored one; orbs keep their own colour.
    FieldManager::setColorOverlay(r, g, b, a);
    for (auto& o : objects)
        if (!o->noOverlay && o->type != "orb" && o->type != "orb-red") o->fill = {r, g, b, overlay[3]};
}

std::vector<FieldObject*> FieldObjectManager::getFieldObject(const std::string& objectName) const {
    std::vector<FieldObject*> out;
    for (auto& o : objects)
        if (o->name == objectName) out.push_back(o.get());
    return out;
}

std::string FieldObjectManager::triggerKey(const std::string& map, const std::string& section, const std::string& id) {
    return map + "-" + section + "-" + id;
}

bool FieldObjectManager::isInteractiveObjectTriggered(const std::string& map, const std::string& section,
                                                      const std::string& id) const {
    return triggeredObjects.count(triggerKey(map, section, id)) > 0;
}

bool FieldObjectManager::TriggerInteractiveObject(const std::string& map, const std::string& section,
                                                  const std::string& id) {
    if (section != scene.section) return false;
    return triggeredObjects.insert(triggerKey(map, section, id)).second;
}

void FieldObjectManager::save(nlohmann::ordered_json& savedState) const {
    nlohmann::ordered_json set = nlohmann::ordered_json::object();
    for (auto& k : triggeredObjects) set[k] = true;
    savedState["FieldObjectManager"] = {{"triggeredObjects", set}};
}

void FieldObjectManager::load(const nlohmann::ordered_json& loadedState) {
    triggeredObjects.clear();
    platform::JsonReader in(loadedState, "saveSlot");
    in["FieldObjectManager"]["triggeredObjects"].forEachMember([this](const std::string& key, auto value) {
        if (value.flag(false)) triggeredObjects.insert(key);
    });
}

} // namespace Script::Game::Fields
