/*
 * Looks up a joined ally by name through the scene's current field, giving null while there is no
 * field or no ally manager.
 */
#include "Script/Game/Events/SiegeScene.h"

#include "Script/Game/Creatures/Ally.h"
#include "Script/Game/Field.h"
#include "Script/Game/Fields/AllyManager.h"
#include "Script/Scene.h"

namespace Script::Game::Events {

Creature* SiegeScene::joinedAlly(const std::string& name) {
    if (!scene.Field || !scene.Field->AllyManager) return nullptr;
    return scene.Field->AllyManager->getJoinedAlly(name);
}

} // namespace Script::Game::Events
