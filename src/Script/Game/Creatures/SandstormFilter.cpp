/*
 * Builds a 570 by 360 overlay that starts hidden and fully transparent, then centres and shows it;
 * placing leaves alpha at its present value.
 */
#include "Script/Game/Creatures/SandstormFilter.h"

#include "platform/Renderer.h"

namespace Script::Game::Creatures {

std::shared_ptr<platform::Image> makeSandstormFilter() {
    auto f = platform::newImage(nullptr, "Image/FieldObject/obstacle/sandstorm/filter.png", 570, 360);
    f->name = "sandstorm-filter";
    f->standInKind = "effect";
    f->alpha = 0;
    f->isVisible = false;
    return f;
}

void placeSandstormFilter(platform::Image& filter, platform::Group* screen) {
    // shared_from_this needs a filter already held by a shared_ptr. Without a screen it is still
    // centred and shown.
    if (screen) screen->insert(filter.shared_from_this());
    filter.x = platform::renderer().contentWidth() / 2;
    filter.y = platform::renderer().contentHeight() / 2;
    filter.isVisible = true;
}

} // namespace Script::Game::Creatures
