#pragma once
// The one description panel of the pause menu: a title and two numbered tabs
// (1 the effect, 2 the description), and the slot whose description it shows,
// highlighted. Pages borrow it: the last page that showed it holds it.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Display.h"

namespace Script::Game::HUDParts {
class PauseMenu;
}
namespace Script::Tools { class TextArea; }

namespace Script::Game::HUDParts::PauseMenus {

class DescriptionPanel : public platform::Group {
public:
    static constexpr int DEFAULT_INDEX = 1;
    static constexpr double WIDTH = 190, HEIGHT = 100;
    // The colour of the words printed on the panel.
    static const platform::Color INK;

    explicit DescriptionPanel(PauseMenu& menu);

    std::shared_ptr<platform::DisplayObject> bg;
    std::shared_ptr<platform::Rect> rect;
    std::shared_ptr<platform::Text> title;
    std::array<std::shared_ptr<Tools::TextArea>, 2> pages; // rich text
    std::array<std::string, 2> texts;                        // what they show, as given
    std::array<std::shared_ptr<platform::Group>, 2> tabs;
    int currentIndex = 1;
    // The slot described, as a highlight switch.
    std::function<void(bool)> currentSlot;

    void initialize();
    void show(platform::Group& parent, std::optional<size_t> order = std::nullopt);
    void hide();
    // No title clears the panel; the slot's switch is lit until the next update.
    void update(std::optional<std::string> titleText = std::nullopt, std::optional<std::string> description = std::nullopt,
                std::optional<std::string> effect = std::nullopt, std::function<void(bool)> slot = nullptr);
    void moveTab(int index);
    void resize();
    // Where the panel's top-left corner is in its parent.
    double left() const { return x - WIDTH / 2; }
    double top() const { return y - HEIGHT / 2; }
    nlohmann::json probe() const;

private:
    void tabTouch(int index, platform::TouchEvent& e);
    PauseMenu& menu_;
    std::optional<int> focus_;
};

} // namespace Script::Game::HUDParts::PauseMenus
