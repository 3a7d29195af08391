#include "Script/Game/FieldObjects/Picture.h"

#include <algorithm>

#include "Script/Game/Building.h"
#include "Script/Game/Fields/BuildingManager.h"
#include "Script/Game/Fields/World.h"
#include "platform/Log.h"

namespace Script::Game::FieldObjects {

// Writes `standIn` on every path but only ever raises `noOverlay`, so the caller must pass in a
// flag that already holds its default. Folder names must match exactly; an empty or unlisted one
// gives Normal and "building".
platform::BlendMode Picture::blendForFolder(const std::string& folder, bool& noOverlay, std::string& standIn) {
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

std::optional<Fields::PictureRecord> Picture::readConfig(const std::string& type, const std::string& name,
                                                         const FieldObjectConfig& config, std::string& why) {
    if (!config.is_object()) {
        why = "the config is not a record";
        return std::nullopt;
    }
    // Works on a copy because the config is const. The type and name passed in overwrite those in
    // the record, so the two cannot disagree when it is parsed.
    FieldObjectConfig rec = config;
    rec["type"] = type;
    rec["name"] = name;
    return Fields::parseObjectRecord(rec, why, false);
}

std::optional<Fields::PictureRecord> Picture::readCreation(const std::string& type, const std::string& name,
                                                           const FieldObjectConfig& config) {
    std::string why;
    auto r = readConfig(type, name, config, why);
    if (!r) platform::log().warning("FieldObjectManager: \"" + type + "\" object \"" + name + "\" refused: " + why);
    return r;
}

std::optional<Fields::PictureRecord> Picture::readUse(const std::string& type, const std::string& name,
                                                      const FieldObjectConfig& config) {
    std::string why;
    auto r = readConfig(type, name, config, why);
    if (!r) platform::log().warning("FieldObject: \"" + name + "\" keeps its last place: " + why);
    return r;
}

Picture::Picture(Fields::World& world, const Fields::PictureRecord& r, Fields::BuildingManager* buildings)
    : FieldObject(world, r.type, r.name), tag_(buildings) {
    image = std::make_shared<PictureImage>();
    group = image;
    auto& o = *image;
    o.kind = r.type;
    o.type = r.type;
    o.name = r.name;
    o.folder = r.folder;
    o.sequence = r.sequence;
    o.willRemoved = false;
    std::string standIn = "building";
    if (r.type == "random-object") {
        o.blendMode = blendForFolder(r.folder, o.noOverlay, standIn);
        // An empty folder leaves out its slash too: name "a" gives "random-object/a.png", while
        // folder "jpeg" gives "random-object/jpeg/a.jpg".
        o.path = "Image/FieldObject/random-object/" + (r.folder.empty() ? "" : r.folder + "/") + r.name +
                 (r.folder == "jpeg" ? ".jpg" : ".png");
        o.label = r.name;
    } else if (r.type == "animated-object") {
        o.path = "Image/FieldObject/animated-object/" + r.name + "/sprite.png";
        o.label = r.name + " " + r.sequence;
        standIn = "effect";
    } else if (r.type == "hidden-dialog") {
        // Only the image's type is renamed; its kind and the field object's own type stay
        // "hidden-dialog", which place() and setVisible() test.
        o.type = "action-indicator";
        o.label = r.name;
        standIn = "npc";
    } else {
        o.path = "Image/FieldObject/" + r.type + "/" + r.name + ".png";
        o.label = r.name;
        standIn = r.type == "obstacle" || r.type == "orb" || r.type == "orb-red" ? "effect" : "building";
    }
    o.standInKind = standIn;
    // Kept before any use can add its own wish, so that show() can start from the folder's rule
    // each time.
    folderNoOverlay_ = o.noOverlay;
    o.isVisible = false;
    o.alpha = 0;
}

Picture::~Picture() = default;

void Picture::place(const Fields::PictureRecord& r) {
    auto& o = *image;
    double s, w, h;
    Building::box(r, s, w, h);
    o.setSize(w, h);
    o.sequence = r.sequence;
    o.section = r.section;
    // The image is reused, so a blur from an earlier use has to be cleared before this one decides
    // on its own.
    o.filter.clear();
    o.filterAmount = 0;
    o.willRemoved = false;
    if (r.type == "hidden-dialog") {
        // Hidden dialog spots give their centre and are never drawn.
        o.rotation = r.rotation;
        o.xScale = r.flipH ? -1 : 1;
        o.yScale = r.flipV ? -1 : 1;
        o.x = o.startX = r.x;
        o.y = o.startY = r.y;
        o.tag = r.tag;
        o.layerName = r.order;
        o.movementSpeed = r.movementSpeed;
        o.alpha = 1;
        o.isVisible = false;
        return;
    }
    placeDecor(o, o, r);
    // Multiplies the scale placeDecor has left, so it has to follow that call. At 1.002 a picture
    // 1000 wide is drawn 1002 wide.
    if (r.folder == "compositing") {
        o.xScale *= COMPOSITING_SCALE;
        o.yScale *= COMPOSITING_SCALE;
    }
    // Blur grows with the speed above 1 and stops at 2: speed 1.25 gives 1, and 1.5 or more gives
    // 2. A missing speed or one up to 1 stays sharp.
    if (r.movementSpeed && *r.movementSpeed > 1) {
        o.filter = "blur";
        o.filterAmount = std::min((*r.movementSpeed - 1) * 4, 2.0);
    }
    const bool random = r.type == "random-object";
    // Night is asked at the moment of placing, so a shown shadow keeps its alpha until it is
    // placed again. The zero alpha on the next line has to come later to win over this value.
    o.alpha = random && ((r.folder == "shadow" && world.isNight()) || r.name == "sandman-sec11-asep") ? DIM_ALPHA : 1;
    if (random && (r.name == "throne-room2-shadow" || r.name == "throne-room-comp3")) o.alpha = 0;
    // Sets both scales outright, unlike the compositing step, which multiplies them.
    if (random && r.name == "summit1-saturations") o.xScale = o.yScale = SATURATIONS_SCALE;
    o.isVisible = true;
}

void Picture::show(const FieldObjectConfig& config) {
    auto r = readUse(type, name, config);
    // Returns before any field is changed, so a refused use leaves place, tint rule and tag as
    // they were.
    if (!r) return;
    // A folder's blend is the instance's own; this use may still ask for no tint.
    image->noOverlay = folderNoOverlay_ || r->noOverlay;
    image->resetFade();
    place(*r);
    tag_.join(r->tag, image.get());
}

void Picture::dispose() {
    tag_.takeDown(*image, true);
    FieldObject::dispose();
}

void Picture::remove() { tag_.takeDown(*image, false); }

void Picture::setColorOverlay(double r, double g, double b, double a) {
    // The colour is dropped, not stored, when overlays are off; allowing them later does not bring
    // it back.
    if (!image->noOverlay) image->fill = {r, g, b, a};
}

void Picture::setVisible() { image->isVisible = type != "hidden-dialog"; }
void Picture::setInvisible() { image->isVisible = false; }

void PictureClass::setActive(const nlohmann::ordered_json& config) {
    // Sand trails and winds are switched on by the value true.
    active_ = config.is_boolean() ? config.get<bool>() : !config.is_null();
}

std::shared_ptr<FieldObject> PictureClass::create(const std::string& type, const std::string& name,
                                                  const FieldObjectConfig& config) {
    auto r = Picture::readCreation(type, name, config);
    if (!r) return nullptr;
    return std::make_shared<Picture>(world, *r, buildings_);
}

} // namespace Script::Game::FieldObjects
