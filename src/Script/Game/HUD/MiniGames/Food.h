#pragma once
// A stand-in dish drawn as a column of coloured circles, one a tap: kept
// beside the contest screen, which draws its plates from the food sheet.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Display.h"

namespace Script::Game::HUDParts::MiniGames {

class Food {
public:
    // {x, y} (0, 0 when missing); the kind is drawn at random.
    explicit Food(const nlohmann::json& data = nlohmann::json::object());
    // "small", "medium", "large", or "random" for one of the three.
    void setType(const std::string& type);
    // One tap less (not below none); true when the dish is empty.
    bool tap();
    void setCounter(int n);
    bool isEmpty() const { return tapCounter == 0; }
    const std::string& getType() const { return type_; }

    std::shared_ptr<platform::Group> group;
    double fullness = 0;
    int tapCount = 0, tapCounter = 0;
    std::vector<std::shared_ptr<platform::Circle>> circles;

private:
    void showCount();
    std::string type_;
};

} // namespace Script::Game::HUDParts::MiniGames
