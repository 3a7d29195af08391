#pragma once
// The one scene that holds the game; its view becomes the root `scene`.
#include "platform/Composer.h"

namespace Script {

class GameScene : public platform::Scene {
public:
    static constexpr const char* kName = "Script.GameScene";
    void create(platform::Group& view) override;
    void destroy() override;
};

} // namespace Script
