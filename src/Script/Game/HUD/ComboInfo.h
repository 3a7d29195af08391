#pragma once
// The combo counter in the upper right quarter: a word and two digits,
// one more for every attack of the hero that lands, gone three seconds
// after the last one or at once on a miss or a hit taken. Its timers are
// plain ones: a count runs out during a pause.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Display.h"
#include "platform/OwnedClock.h"

namespace Script::Game { class HUD; }

namespace Script::Game::HUDParts {

class ComboInfo : public platform::Group {
public:
    static constexpr double DELAY = 3000;
    // Two digit places: from the hundredth hit on the counter shows 99.
    static constexpr int MAX_SHOWN = 99;

    explicit ComboInfo(HUD& root);
    ~ComboInfo() override;

    std::shared_ptr<platform::Group> info; // the word "combo" in the player's language, outlined
    std::shared_ptr<platform::Text> word;
    std::shared_ptr<platform::Sprite> number1, number2;
    int combo = 0;

    void initialize();
    void displayComboInfo();
    void hideComboInfo();
    nlohmann::json probe() const;

private:
    void reset(int count);
    void pop(const std::shared_ptr<platform::DisplayObject>& image);
    static void hideImage(platform::DisplayObject& image);
    void showDigit(platform::Sprite& digit, int value);

    platform::OwnedClock pops_, timer_;
    int showListener_ = 0, hideListener_ = 0;
};

} // namespace Script::Game::HUDParts
