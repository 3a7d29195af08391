/*
 * Provides a two-state switch and a text button, both built on PressButton. The switch stacks an
 * "on" and an "off" image and show() makes exactly one of them visible, keeping current in step.
 * The label button instead has separate idle and pressed looks, each with its own copy of the
 * text.
 */
#include "Script/Game/HUD/PauseMenus/SwitchButton.h"

#include <algorithm>

#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Tools/Utils.h"

namespace Script::Game::HUDParts::PauseMenus {

SwitchButton SwitchButton::make(const UIAtlas& sheet, platform::Group& parent, const std::string& name, double x, double y, bool isOn) {
    SwitchButton s;
    s.button = std::make_shared<PressButton>();
    s.button->name = "switch-" + name;
    parent.insert(s.button);
    // Both images share one group, so the button has a single look while show() swaps what is
    // visible inside it.
    auto looks = platform::newGroup(s.button.get());
    s.on = sheet.newImage(looks.get(), "vibrate-on");
    s.off = sheet.newImage(looks.get(), "vibrate-off");
    s.button->setLooks(looks, nullptr); // the state is the look; a press changes nothing
    s.button->x = x;
    s.button->y = y;
    // Until this call both images are visible on top of each other, so it must run before the
    // switch is handed out.
    s.show(isOn);
    return s;
}

void SwitchButton::show(bool isOn) {
    current = isOn;
    on->isVisible = isOn;
    off->isVisible = !isOn;
}

nlohmann::json SwitchButton::probe() const {
    // Measured from the "on" image whichever state is current.
    auto b = on->contentBounds();
    return {{"x", (b.xMin + b.xMax) / 2}, {"y", (b.yMin + b.yMax) / 2}, {"current", current}, {"listening", button->listening}};
}

double boundsWidth(const platform::DisplayObject& o) {
    auto b = o.contentBounds();
    return b.xMax - b.xMin;
}

std::shared_ptr<PressButton> makeLabelButton(const UIAtlas& sheet, platform::Group& parent, const std::string& name,
                                             const std::string& label, double fontSize, double xScale, double yScale) {
    namespace Utils = Tools::Utils;
    static const platform::Color idleText = platform::Color::rgb(0.96, 0.92, 0.82), pressedText = platform::Color::rgb(0.25, 0.17, 0.1);
    auto b = std::make_shared<PressButton>();
    b->name = name;
    parent.insert(b);
    auto idle = platform::newGroup(b.get()), pressed = platform::newGroup(b.get());
    const std::string font = Utils::getFontName("HermeneusOne-Regular");
    for (auto& [g, look, colour] : std::initializer_list<std::tuple<platform::Group*, const char*, platform::Color>>{
             {idle.get(), "menu", idleText}, {pressed.get(), "menu-active", pressedText}}) {
        auto image = sheet.newImage(g, look);
        image->xScale = xScale;
        image->yScale = yScale;
        auto t = platform::newText(g, label, 0, 0, font, fontSize);
        t->fill = colour;
        // The text sits beside the image in the group, not inside it, so the image's scale has to
        // be applied by hand. An image 100 wide at xScale 0.8 leaves 80 - 6 = 74 units, and never
        // less than 10. The smallest font passed is 7, or fontSize itself if that is lower.
        Utils::fitTextWidth(*t, std::max(10.0, image->width() * xScale - 6), fontSize, std::min(fontSize, 7.0));
    }
    b->setLooks(idle, pressed);
    return b;
}

} // namespace Script::Game::HUDParts::PauseMenus
