#pragma once
// The action indicator: an animated balloon over the interactable in reach,
// which also sets the attack button's face.
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/Display.h"
#include "platform/Runtime.h"

namespace Script::Game { class HUD; }

namespace Script::Game::HUDParts {

class UIAtlas;

class ActionIndicator : public platform::Group {
public:
    explicit ActionIndicator(HUD& root);
    ~ActionIndicator() override;

    std::shared_ptr<const UIAtlas> atlas;
    std::shared_ptr<platform::Image> balloon;
    std::shared_ptr<platform::Sprite> sprite;
    nlohmann::json position = nlohmann::json::object();
    std::string state;

    void initialize();
    void displayActionIndicator(const nlohmann::json& event);
    void enterFrame(platform::FrameEvent& event);
    void pause();
    void resume();

private:
    HUD& root_;
    int listener_ = 0;
};

} // namespace Script::Game::HUDParts
