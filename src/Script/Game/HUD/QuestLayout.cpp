/*
 * Builds the headings and text areas of a quest's scroll view and stacks them from the top down,
 * each block placed by the measured bottom of the one before it.
 */
#include "Script/Game/HUD/QuestLayout.h"

#include <algorithm>

#include "Script/Tools/TextArea.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"

namespace Script::Game::HUDParts::QuestLayout {

using namespace platform;

const Color kText = Color::rgb(0.26, 0.19, 0.18);
const Color kHeading = Color::rgb(0.53, 0.12, 0.1);

namespace {
std::string font() { return Tools::Utils::getFontName("Humanist521BT-Roman"); }
} // namespace

std::shared_ptr<platform::Text> heading(Group& content, const std::string& word, double size) {
    auto t = newText(&content, ::Text::D().words(word), 0, 0, font(), size);
    t->fill = kHeading;
    t->anchorX = t->anchorY = 0;
    return t;
}

std::shared_ptr<Tools::TextArea> area(Group& content, double width, double height, double size) {
    Tools::TextAreaConfig c;
    c.width = width;
    c.height = height;
    c.font = font();
    c.size = size;
    c.color = kText;
    auto a = Tools::TextArea::displayNewText(c);
    content.insert(a);
    return a;
}

// Measures the body only after placing it, in content coordinates, so scrolling does not alter the
// result. A heading 14 high over a body ending at 50, with a gap of 5, leaves y_ at 55. The
// maximum keeps an empty body from pulling the next block over its heading.
void Stack::add(platform::Text& heading, DisplayObject& body) {
    auto bottom = [&](DisplayObject& o) {
        auto b = o.contentBounds();
        return b.empty ? 0 : b.yMax - content_.localToContent(0, 0).y;
    };
    heading.y = y_;
    body.y = y_ + heading.height() + offset_;
    y_ = std::max(y_ + heading.height() + offset_, bottom(body)) + gap_;
}

} // namespace Script::Game::HUDParts::QuestLayout
