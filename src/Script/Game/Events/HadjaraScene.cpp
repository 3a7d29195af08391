/*
 * Rescales the section or fades its weather through the scene's current field; without a field, or
 * a camera for the weather, only the log line remains.
 */
#include "Script/Game/Events/HadjaraScene.h"

#include "Script/Game/Field.h"
#include "Script/Scene.h"

namespace Script::Game::Events {

void HadjaraScene::sectionScale(double scale) {
    if (scene.Field) scene.Field->adaptSectionScale(scale);
    scene.log("Event section scale", cls.name, scale);
}

void HadjaraScene::weatherFadesOut(double ms) {
    if (scene.Field && scene.Field->Camera) scene.Field->Camera->weatherFadeOut(ms);
    scene.log("Event weather fades", cls.name, ms);
}

} // namespace Script::Game::Events
