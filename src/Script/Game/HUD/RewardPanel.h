#pragma once
// What a quest pays, laid out in two columns: experience and gold on the
// first row, then the rubies and every item, left column first.
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/Display.h"

namespace Script::Game { class HUD; }
namespace Script::Game::QuestSystem { struct Reward; }

namespace Script::Game::HUDParts {

class RewardPanel {
public:
    // `width` spans both columns; item icons are drawn at `iconScale`.
    RewardPanel(HUD& root, platform::Group& parent, double width, double iconScale, platform::Color textColor);

    std::shared_ptr<platform::Group> group;
    std::shared_ptr<platform::Text> exp, gold;
    std::shared_ptr<platform::Group> rows;

    void fill(const QuestSystem::Reward& r);
    nlohmann::json probe() const;

private:
    HUD& root_;
    double half_, iconScale_;
    platform::Color color_;
};

} // namespace Script::Game::HUDParts
