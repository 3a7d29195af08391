// The field on the world map: entering it, the arrival save and the
// camera and HUD around it.
#include "Script/Game/Field.h"

#include "Script/Game/Fields/PlacesReader.h"
#include "Script/Game/Places/PlacePlayer.h"
#include "Script/Scene.h"
#include "Text/Dictionary.h"
#include "platform/DataModules.h"
#include "platform/Composer.h"
#include "platform/Log.h"
#include "platform/PicturesAhead.h"

namespace Script::Game {

using Fields::SceneKind;

void Field::attachPlaces() {
    PlacesReader = std::make_unique<Fields::PlacesReader>(this);
    SaveSlot->setOwner("PlaceManager", {[this](nlohmann::ordered_json& s) { PlaceManager->save(s); },
                                        [this](const nlohmann::ordered_json& s) { PlaceManager->load(s); }});
    auto& host = PlaceManager->host;
    host.cameraPosition = [this] { return Camera->getPosition(); };
    host.setCameraPosition = [this](double x, double y) { Camera->setPosition(x, y); };
    host.followMarker = [this] {
        if (PlaceManager->placePlayer) Camera->chaseCharacter(PlaceManager->placePlayer);
    };
}

bool Field::isWorldMap(const std::string& name) {
    return Fields::SaveSlot::isPlainMapName(name) && platform::data().exists("Image.Places.Maps." + name);
}

bool Field::enterWorldMap(const MapEntry& d, const std::string& period) {
    const SceneKind leftType = scene.type;
    const std::string leftMap = scene.current;
    scene.current = d.name;
    scene.type = SceneKind::Places;
    scene.section.clear();
    scene.sectionData.reset();
    scene.mapTable.reset();
    // Where the marker stands: the place given, else the map left, else the outlined place.
    // Asked for again while on it, the world map left is no place: the marker keeps its own.
    std::string lastScene = d.lastScene && !d.lastScene->empty() ? *d.lastScene : isWorldMap(leftMap) ? "" : leftMap;
    if (lastScene.empty()) lastScene = PlaceManager->currentActive.empty() ? Fields::PlaceManager::DEFAULT_PLACE : PlaceManager->currentActive;
    if (!PlacesReader->readPlaces(d.name, lastScene, d.isLoading)) {
        scene.current = leftMap;
        scene.type = leftType;
        return false;
    }
    zoom(1);
    scene.dispatchEvent("displayHUD", {{"mode", "places"}});
    // The world map names its places itself; the banner of the map left behind would cover the place panel.
    scene.dispatchEvent("hideAreaName");
    Camera->chaseCharacter(PlaceManager->placePlayer);
    Camera->update();
    AllyManager->removeAll();
    scene.dispatchEvent("updatePlayerHUD");
    Player->updateMapPosition();
    fillField();
    Sorter->firstTimeSorting();
    mediaOnEnter(d.name, SceneKind::Places, period);
    // What the place shows is read while it loads, not on the frames that first show it.
    platform::readyPictures(platform::composer().stage(), platform::Pictures::Shown);
    ready = true;
    scene.lastMapName = d.name;
    scene.lastMapType = SceneKind::Places;
    return true;
}

void Field::arrivalSave() {
    // The arrival after the ending is not saved; the next one is.
    if (scene.alreadyEnding) {
        scene.alreadyEnding = false;
        return;
    }
    scene.dispatchEvent("displayAlertMessage", {{"text", ::Text::Dictionary::instance().longText("SystemSave4")},
                                                {"mode", "notification"},
                                                {"hideDelay", 4000}});
    scene.dispatchEvent("saveAll");
}

} // namespace Script::Game
