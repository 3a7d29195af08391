#pragma once
// The option page of the system page: the sound and music volumes and the
// controls' opacity on sliders, vibration, the frame rate, the language, the
// dialog speed and the clean install. A change goes at once to the settings and to what
// uses them, and into the app-wide save, so it outlives the run.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Display.h"
#include "platform/ScrollView.h"

namespace Script::Game::HUDParts { class PauseMenu; }

namespace Script::Game::HUDParts::PauseMenus {

class OptionPage : public platform::Group {
public:
    OptionPage(PauseMenu& menu, double left, double top, double width, double height);

    struct Slider {
        std::string name;
        std::shared_ptr<platform::Group> group;
        std::shared_ptr<platform::Image> track, knob;
        std::shared_ptr<platform::Rect> touch;
        double w = 0; // the knob runs from -w to +w
        std::optional<int> focus;
        void setValue(double ratio);
        int value() const;
    };
    // A two-picture switch or the three-picture dialog-speed button.
    struct Toggle {
        std::string name;
        std::shared_ptr<platform::Group> group;
        std::vector<std::shared_ptr<platform::Image>> looks;
        int current = 0; // switches: 1 on, 0 off; the dialog speed: 1 to 3
        std::optional<int> focus;
        std::function<void()> action;
        void show(int look);
    };
    std::map<std::string, Slider> sliders; // "sfx", "bgm", "dpad"
    std::map<std::string, Toggle> toggles; // "vibrate", "fps", "language" (when shown), "dialog", "reset"
    std::shared_ptr<platform::ScrollView> scroll;

    // value 0 to 100: the setting and what uses it.
    void setSlider(const std::string& name, int value);
    // The controls from the current settings (as a touch would set them, without sound or pop-up).
    void refresh();
    void listen(bool on);
    void resetScroll() { scroll->scrollTo(0); }
    nlohmann::json probe() const;

private:
    void sliderTouch(Slider& s, platform::TouchEvent& e);
    void toggleTouch(Toggle& t, platform::TouchEvent& e);
    void setSwitch(const std::string& name, bool on);
    void setSpeed(int speed);
    PauseMenu& menu_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

} // namespace Script::Game::HUDParts::PauseMenus
