#include "Script/Game/HUD/Caption.h"

#include <algorithm>

#include "Script/Game/HUD/Screen.h"
#include "Script/Tools/TextArea.h"

namespace Script::Game::HUDParts {

using Tools::TextArea;

namespace {
// What a caption keeps clear of the screen's right edge, as a fraction of its width.
constexpr double kMargin = 0.04;
} // namespace

Caption::Caption(platform::Group* parent, double left, const std::string& font, double size, double fadeIn,
                 double fadeOut, double clearOf)
    : left_(left), fadeIn_(fadeIn), fadeOut_(fadeOut), clearOf_(clearOf) {
    const double h = Screen::height();
    Tools::TextAreaConfig c;
    c.width = width();
    c.height = 0.8 * h;
    c.font = font;
    c.size = size;
    c.color = platform::Color::rgb(1, 1, 1);
    c.align = "center";
    area = TextArea::displayNewText(c);
    area->name = "caption";
    if (parent) parent->insert(area);
    place(0.1 * h);
}

void Caption::place(double top) {
    area->x = leftEdge();
    area->y = top;
}

double Caption::leftEdge() const { return std::max(left_ * Screen::width(), clearOf_); }

// Within the screen whatever its left edge: a caption beside the credits' sketches is narrower.
double Caption::width() const { return std::min(0.8 * Screen::width(), (1 - kMargin) * Screen::width() - leftEdge()); }

double Caption::layout(const std::string& text) {
    area->clear();
    area->setWidth(width());
    area->appendWords(text);
    // Measured from the area's top, where its first line begins.
    auto b = area->contentBounds();
    return b.empty ? 0 : b.yMax - area->localToContent(0, 0).y;
}

double Caption::show(const std::string& text, bool measuring) {
    fades_.cancelAll();
    if (!measuring) area->alpha = 1;
    const double height = layout(text);
    place((Screen::height() - height) / 2);
    if (!measuring) {
        area->alpha = 0;
        fades_.tween(area, {{"alpha", 1}}, fadeIn_);
    }
    return height;
}

void Caption::showTitle(const std::string& text, double bodyHeight) {
    fades_.cancelAll();
    const double height = layout(text);
    place((Screen::height() - height) / 2 - (bodyHeight + 1.2 * height) / 2);
    area->alpha = 0;
    fades_.tween(area, {{"alpha", 1}}, fadeIn_);
}

void Caption::hide() {
    fades_.cancelAll();
    fades_.tween(area, {{"alpha", 0}}, fadeOut_);
}

} // namespace Script::Game::HUDParts
