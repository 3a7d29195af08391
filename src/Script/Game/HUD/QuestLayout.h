#pragma once
// How a quest is laid out in a scroll view, the same in the quest offer and
// on the quest page: a heading word over each body, stacked from the top.
#include <memory>
#include <string>

#include "platform/Display.h"

namespace Script::Tools { class TextArea; }

namespace Script::Game::HUDParts::QuestLayout {

extern const platform::Color kText, kHeading;

std::shared_ptr<platform::Text> heading(platform::Group& content, const std::string& word, double size);
std::shared_ptr<Tools::TextArea> area(platform::Group& content, double width, double height, double size);

// Places each heading under the block above it and its body right under it.
class Stack {
public:
    Stack(platform::Group& content, double gap, double bodyOffset = 0) : content_(content), gap_(gap), offset_(bodyOffset) {}
    void add(platform::Text& heading, platform::DisplayObject& body);
    // The height stacked so far.
    double height() const { return y_ - gap_; }

private:
    platform::Group& content_;
    double gap_, offset_, y_ = 0;
};

} // namespace Script::Game::HUDParts::QuestLayout
