/*
 * Builds a dot as an image inside a group: position, visibility and removal go through the group,
 * colour through the image.
 */
#include "Script/Game/Places/Road.h"

namespace Script::Game::Places {

Road::Road(double x, double y, std::string f, std::string t) : from(std::move(f)), to(std::move(t)) {
    group = std::make_shared<Fields::FieldDisplay<platform::Group>>();
    group->type = "road";
    group->x = x;
    group->y = y;
    dot = platform::newImage(group.get(), "Image/Places/Road/dot.png", 9, 9);
    dot->standInKind = "road";
    // Starts hidden, so isShown() is false until other code sets this flag.
    group->isVisible = false;
}

void Road::setColorOverlay(double r, double g, double b, std::optional<double> a) {
    // An omitted alpha means fully opaque.
    if (dot) dot->fill = platform::Color{r, g, b, a.value_or(1)};
}

void Road::remove() {
    if (group) group->removeSelf();
}

} // namespace Script::Game::Places
