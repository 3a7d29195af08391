#include "Script/Game/Places/MapDrag.h"

#include <algorithm>
#include <cmath>

#include "Script/Game/Fields/PlaceManager.h"
#include "Script/Game/Places/PlacePlayer.h"
#include "platform/Runtime.h"

namespace Script::Game::Places {

void MapDrag::build(platform::Group& layer, double w, double h) {
    remove();
    w_ = w;
    h_ = h;
    mapPanel = platform::newRect(nullptr, w / 2, h / 2, w, h);
    mapPanel->name = "mapPanel";
    mapPanel->hasFill = false;
    mapPanel->isVisible = false;
    mapPanel->isHitTestable = true;
    mapPanel->onTouch = [this](platform::TouchEvent& e) { return touch(e); };
    layer.insert(0, mapPanel); // beneath the icons
    manager_.hud().setCentered(true);
    calculate();
}

void MapDrag::calculate() {
    nearX = manager_.nearestPlaceX();
    nearY = manager_.nearestPlaceY();
    farX = manager_.furthestPlaceX();
    farY = manager_.furthestPlaceY();
}

void MapDrag::began(const platform::TouchEvent&) {
    if (!exists()) return;
    calculate();
    std::tie(posCameraX, posCameraY) = viewPosition();
    retakeAtFirstMove_ = true;
}

void MapDrag::moved(const platform::TouchEvent& e) {
    if (!exists()) return;
    auto& hud = manager_.hud();
    // A centred view still follows the marker until the finger moves.
    if (retakeAtFirstMove_ && hud.isCentered()) std::tie(posCameraX, posCameraY) = viewPosition();
    retakeAtFirstMove_ = false;
    // With no place opened the box is empty: the camera stays where it is.
    nowX = nearX <= farX ? std::clamp(posCameraX - (e.x - e.xStart), nearX, farX) : posCameraX;
    nowY = nearY <= farY ? std::clamp(posCameraY - (e.y - e.yStart), nearY, farY) : posCameraY;
    if (manager_.host.setCameraPosition) manager_.host.setCameraPosition(nowX, nowY);
    hud.setCentered(false);
}

void MapDrag::ended(const platform::TouchEvent&) {
    if (!exists()) return;
    if (!manager_.hud().isCentered()) manager_.hud().showCenterButton();
    mapPanel->x = w_ / 2;
    mapPanel->y = h_ / 2;
}

// The drag pans from what the player sees. A centred view follows the marker, but
// the map's edges hold the camera back: near an edge the marker is off the view's
// centre, and a drag counted from the marker would spend its first stretch doing nothing.
std::pair<double, double> MapDrag::viewPosition() const {
    if (manager_.host.cameraPosition) return manager_.host.cameraPosition();
    if (manager_.placePlayer) return {manager_.placePlayer->getX(), manager_.placePlayer->getY()};
    return {posCameraX, posCameraY};
}

bool MapDrag::touch(platform::TouchEvent& e) {
    if (manager_.isPaused) return false;
    if (e.phase == "began") {
        platform::runtime().setFocus(mapPanel, e.id);
        began(e);
    } else if (e.phase == "moved") {
        moved(e);
    } else if (e.phase == "ended" || e.phase == "cancelled") {
        platform::runtime().setFocus(nullptr, e.id);
        ended(e);
    }
    return true;
}

void MapDrag::remove() {
    if (mapPanel) {
        mapPanel->onTouch = nullptr;
        mapPanel->removeSelf();
    }
    mapPanel.reset();
}

} // namespace Script::Game::Places
