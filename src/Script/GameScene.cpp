#include "Script/GameScene.h"

#include "Script/Scene.h"
#include "platform/Log.h"

namespace Script {

void GameScene::create(platform::Group& view) {
    scene.view = std::static_pointer_cast<platform::Group>(view.shared_from_this());
    view.name = kName;
    platform::log().info("GameScene created");
}

void GameScene::destroy() {}

} // namespace Script
