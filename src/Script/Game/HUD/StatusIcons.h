#pragma once
// A row of status icons: one per status a character has, left to right in
// the order they started, closing the gap when one ends. The player's row
// also blinks an icon through its status's last tenth.
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Display.h"
#include "platform/Transitions.h"

namespace Script::Game::HUDParts {

class UIAtlas;

class StatusIcons : public platform::Group {
public:
    struct Kind {
        double x, y, interval;
        bool offsets; // the sheet's position offset moves the status image (the player's row)
    };
    static constexpr Kind PLAYER{70, 30, 20, true};
    static constexpr Kind ALLY{92, 18, 20, false};

    StatusIcons(std::shared_ptr<const UIAtlas> sheet, Kind kind);
    ~StatusIcons() override;

    struct Icon {
        std::shared_ptr<platform::Group> group;
        int index = 0;
        platform::TransitionHandle blink;
        double timeLeft = 0, duration = 0;
    };

    int counter = 0;
    std::map<std::string, Icon> data;

    void showStatusIcon(const std::string& name);
    void hideStatusIcon(const std::string& name);
    void blinkStatusIcon(const std::string& name, double duration);
    void pauseBlink();
    void resumeBlink();
    void clearAll();

    // Names in slot order.
    nlohmann::json probe() const;

private:
    void blinkStep(const std::string& name);
    void place(Icon& icon) const;

    std::shared_ptr<const UIAtlas> sheet_;
    Kind kind_;
};

} // namespace Script::Game::HUDParts
