#pragma once
// The pick-up button: shown while an item lies in reach; a press picks one
// item up and holding it picks one more every 10 frames.
#include <memory>

#include "Script/Game/HUD/Actions/ActionButton.h"
#include "platform/Display.h"
#include "platform/Runtime.h"

namespace Script::Game { class HUD; }

namespace Script::Game::HUDParts {

class PickupButton : public platform::Group {
public:
    static constexpr int REPEAT_FRAMES = 10;

    // The button proper, driven by the cluster.
    class Button : public platform::Group, public ActionButton {
    public:
        explicit Button(PickupButton& owner) : owner_(owner) { name = "pickupButton"; }
        std::shared_ptr<platform::Image> idle, selected;
        bool isPressed() const { return selected && selected->isVisible; }
        void setPressed(bool on);
        void touch(const std::string& phase, const platform::TouchEvent& touch) override;
        const platform::DisplayObject& hitObject() const override { return *this; }
        std::string buttonName() const override { return "pickup"; }

    private:
        PickupButton& owner_;
    };

    explicit PickupButton(HUD& root);
    ~PickupButton() override;

    std::shared_ptr<Button> button;
    int counter = 0;

    void initialize(double width, double height);
    void resize();
    void setVisibility(bool visible);
    // A press the cluster stops following while paused ends here.
    void pause() { button->setPressed(false); }
    void resume() {}
    void enterFrame(platform::FrameEvent& event);
    ActionButton* buttonProtocol() const { return button.get(); }
    HUD& root() const { return root_; }

private:
    HUD& root_;
    int showListener_ = 0, hideListener_ = 0;
};

} // namespace Script::Game::HUDParts
