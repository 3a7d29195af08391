#pragma once
// The panel of up to four option buttons the dialog box offers: two columns
// and two rows, disabled options greyed out, the pick reported to a callback.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Display.h"

namespace Script::Tools { class TextArea; }
namespace Script::Game { class HUD; }

namespace Script::Game::HUDParts {

class Choices : public platform::Group {
public:
    using OnClick = std::function<void(int index)>;

    struct Choice {
        int index = 0;
        bool isDisabled = false;
        std::optional<int> isFocused;
        std::shared_ptr<platform::Group> group;
        std::shared_ptr<platform::Image> idle, pressed;
        std::shared_ptr<Tools::TextArea> label;
        std::string text; // the label as given
        int column = -1, row = -1;
    };

    explicit Choices(HUD& root);

    std::array<Choice, 4> choices;
    OnClick onClick;

    void initialize();
    // align: "left", "right", or anything else for the centre.
    void show(const std::vector<std::string>& options, OnClick click, const std::string& align = "center",
              const std::vector<bool>& disabledOptions = {});
    void hide();
    void setPosition(size_t count, const std::string& align);

    nlohmann::json probe() const;

private:
    void showChoice(Choice& c, const std::string& text, bool disabled);
    void hideChoice(Choice& c);
    void setLook(Choice& c, bool isPressed);
    bool touch(Choice& c, platform::TouchEvent& e);

    HUD& root_;
    long shows_ = 0;
};

} // namespace Script::Game::HUDParts
