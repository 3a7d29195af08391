#pragma once
// The allies' small panels under the player panel: portrait, HP bar with a
// trailing bar and a status icon row each, stacked in the order the allies
// joined. Driven by "addAllyHUD", "removeAllyHUD", "updateAllyHUD" and
// "updateAllyHUDBackground" {object: the ally's creature id}.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/Game/HUD/PlayerHUD.h"
#include "platform/Display.h"

namespace Script::Game { class HUD; }

namespace Script::Game::HUDParts {

class StatusIcons;

class AllyHUD : public platform::Group {
public:
    struct Panel {
        int object = 0;
        std::string allyName;
        std::shared_ptr<platform::Group> group;
        std::shared_ptr<platform::Image> icon;
        PlayerHUD::Bar hpBar;
        std::shared_ptr<StatusIcons> statusIconGroup;
        double backgroundHp = 0;
    };

    explicit AllyHUD(HUD& root);
    ~AllyHUD() override;

    std::vector<std::unique_ptr<Panel>> huds; // in the order of addition
    int counter = 0;

    void initialize();
    void setVisibility(bool visible);
    void add(int object, const std::string& allyName);
    void remove(int object);
    void update(int object, std::optional<double> hp, std::optional<double> fullHp);
    void updateBackground(int object, bool emptyHp, std::optional<double> hp, std::optional<double> fullHp);
    Panel* panel(int object);
    void restack();

    nlohmann::json probe() const;

private:
    HUD& root_;
    std::vector<int> listeners_;
};

} // namespace Script::Game::HUDParts
