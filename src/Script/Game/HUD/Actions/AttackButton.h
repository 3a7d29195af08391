#pragma once
// The attack button: a tap attacks or interacts, a hold of 300 ms draws soul
// orbs in, on a portal a press fills the portal bar fast. Its face follows
// what is in reach.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Script/Game/HUD/Actions/ActionButton.h"
#include "platform/Display.h"
#include "platform/Timers.h"

namespace Script::Game { class HUD; }

namespace Script::Game::HUDParts {

class AttackButton : public platform::Group, public ActionButton {
public:
    static constexpr const char* DEFAULT_FACE = "attack";
    static constexpr double HOLD_TIME = 300;

    struct Face {
        std::shared_ptr<platform::Group> group;
        std::shared_ptr<platform::Image> idle, click;
        bool isClicked() const { return click->isVisible; }
        void setClicked(bool on) {
            click->isVisible = on;
            idle->isVisible = !on;
        }
        void setActive(bool active, bool clicked) {
            group->isVisible = active;
            setClicked(active && clicked);
        }
    };

    explicit AttackButton(HUD& root);
    ~AttackButton() override;

    std::map<std::string, Face> buttons;
    std::string attackMode = DEFAULT_FACE;
    platform::TimerHandle holdTimer;
    std::optional<int> isFocused;
    // The face that a touch event pressed, for the probe: "free", "pressed", "held".
    std::string pressState() const;

    void initialize(double width, double height);
    void touch(const std::string& phase, const platform::TouchEvent& touch) override;
    const platform::DisplayObject& hitObject() const override { return *this; }
    std::string buttonName() const override { return "attack"; }
    void changeAttackButtonState(const nlohmann::json& event);
    void pause();
    void resume();
    void setVisibility(bool visible);
    void resize();

private:
    Face* active();
    void handBack(const platform::TouchEvent& touch, bool checkParalysis);
    // Sends the touch to the hero in the record kept from the last one.
    void sendTouch(const std::string& name, const platform::TouchEvent& touch);
    HUD& root_;
    nlohmann::json touchRecord_;
    int listener_ = 0;
    bool held_ = false; // the hold timer fired during this press
};

} // namespace Script::Game::HUDParts
