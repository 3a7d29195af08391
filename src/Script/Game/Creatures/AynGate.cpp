/*
 * Places a light and its mark at the edge of the view, building the two images on first use and
 * showing or hiding them together.
 */
#include "Script/Game/Creatures/AynGate.h"

#include "platform/Renderer.h"

namespace Script::Game::Creatures {

void AynGate::make() {
    if (light) return;
    light = platform::newImage(nullptr, "Image/Djinn/ayn/ayn-light.png", LIGHT_W, LIGHT_H);
    light->blendMode = platform::BlendMode::Add;
    light->standInKind = "effect";
    mark = platform::newImage(nullptr, "Image/Djinn/ayn/ayn-mark.png", MARK_W, MARK_H);
    mark->standInKind = "effect";
    hide();
}

void AynGate::open(platform::Group& group, double fromCamera, double y, double drop) {
    make();
    light->alpha = 0;
    light->yScale = 0.01;
    mark->alpha = 0;
    // With a view 480 wide and fromCamera 100, the mark stands at 100 - 240 + 28.5 = -111.5 and
    // the light at -111.5 + 257.4 = 145.9.
    mark->x = fromCamera - platform::renderer().contentWidth() / 2 + MARK_W / 2;
    mark->y = y + drop * MARK_H;
    light->x = mark->x + 0.45 * LIGHT_W;
    light->y = mark->y;
    group.insert(mark);
    group.insert(light);
    light->isVisible = mark->isVisible = true;
}

void AynGate::hide() {
    if (light) light->isVisible = mark->isVisible = false;
}

void AynGate::remove() {
    // Emptying the pointers lets a later open() build the images again.
    for (auto* i : {&light, &mark})
        if (*i) (*i)->removeSelf(), i->reset();
}

} // namespace Script::Game::Creatures
