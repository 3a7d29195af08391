/*
 * Turns a map's picture record into one still building picture. The constructor sizes and places
 * it through box and hands it to the parent; later calls only tint or remove it.
 */
#include "Script/Game/Building.h"

#include <algorithm>
#include <cmath>

namespace Script::Game {

// Scale is a percentage and a missing one means 1. A 200 x 100 record at 50 turned by -90 gives s
// 0.5 and, after the swap, a 50 x 100 box.
void Building::box(const Fields::PictureRecord& r, double& s, double& w, double& h) {
    s = r.scale ? *r.scale / 100 : 1;
    w = r.width * s;
    h = r.height * s;
    double rot = std::fmod(std::fabs(r.rotation), 360);
    if (rot == 90 || rot == 270) std::swap(w, h);
}

Building::Building(const Fields::PictureRecord& r, platform::Group* parent)
    : name(r.name), order(r.order), tag(r.tag), noOverlay(r.noOverlay) {
    double s, w, h;
    box(r, s, w, h);
    img = std::make_shared<BuildingImage>();
    img->path = "Image/Building/" + r.name + ".png";
    img->setSize(w, h);
    img->x = r.x + w / 2;
    img->y = r.y + h / 2;
    img->standInKind = "building";
    img->label = r.name;
    img->name = r.name;
    // The depth line lies relativeY below the top edge of the box.
    img->relativeY = r.relativeY ? std::optional<double>(*r.relativeY - h / 2) : std::optional<double>(0);
    img->rotation = r.rotation;
    // The scale is applied to the box and again to the picture, as the maps were made.
    img->xScale = r.flipH ? -s : s;
    img->yScale = r.flipV ? -s : s;
    img->movementSpeed = r.movementSpeed;
    img->startX = img->x;
    img->startY = img->y;
    img->section = r.section;
    img->type = "building";
    // Speeds above 1 blur by the excess: 1.2 gives 0.8, and from 1.5 on the amount stays at 2.
    if (r.movementSpeed && *r.movementSpeed > 1) {
        img->filter = "blur";
        img->filterAmount = std::min((*r.movementSpeed - 1) * 4, 2.0);
    }
    if (parent) parent->insert(img);
}

Building::~Building() = default;

// A missing alpha becomes 1; the former alpha is not kept.
void Building::setColorOverlay(double r, double g, double b, std::optional<double> a) {
    if (noOverlay || !img) return;
    img->fill = {r, g, b, a.value_or(1)};
}

void Building::remove() {
    if (img) img->removeSelf();
}

} // namespace Script::Game
