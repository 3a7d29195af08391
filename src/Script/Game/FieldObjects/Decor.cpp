/*
 * Keeps a decor object's building-tag membership paired, each add matched by one removal, and
 * turns a map record into a display placement. Joining and taking down both begin with leave, so
 * at most one membership is held at a time.
 */
#include "Script/Game/FieldObjects/Decor.h"

#include "Script/Game/Fields/BuildingManager.h"

namespace Script::Game::FieldObjects {

void DecorTag::join(const std::string& tag, Fields::Fadable* object) {
    leave();
    if (tag.empty() || !buildings_ || !object) return;
    buildings_->addTaggedObject(tag, object);
    tag_ = tag;
    object_ = object;
}

void DecorTag::leave() {
    // The stored pair is set only after a real add, so a second leave removes nothing.
    if (!tag_.empty() && buildings_ && object_) buildings_->removeTaggedObject(tag_, object_);
    tag_.clear();
    object_ = nullptr;
}

void DecorTag::takeDown(platform::DisplayObject& o, bool intoPool) {
    leave();
    if (intoPool) {
        o.isVisible = false;
        o.alpha = 0;
    }
    o.removeSelf();
}

void placeDecor(platform::DisplayObject& o, DecorInfo& info, const Fields::PictureRecord& r) {
    // The record's scale is a percentage: 200 gives 2, and a missing one gives 1.
    const double s = r.scale ? *r.scale / 100 : 1;
    o.rotation = r.rotation;
    o.xScale = r.flipH ? -s : s;
    o.yScale = r.flipV ? -s : s;
    o.x = r.x + r.width / 2;
    o.y = r.y + r.height / 2;
    // Taken after the position is set, so this is the box's centre, not the record's corner.
    info.startX = o.x;
    info.startY = o.y;
    info.movementSpeed = r.movementSpeed;
    info.tag = r.tag;
    info.layerName = r.order;
}

} // namespace Script::Game::FieldObjects
