#pragma once
// The status page: the hero's name, level and bars, the statuses on him, the
// four base stats with their "+" to spend stat points, the six combat stats
// previewed as points are added, and confirm / cancel for the allocation.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Script/Game/HUD/PauseMenus/Page.h"

namespace Script::Game::HUDParts::PauseMenus {

class Status : public Page {
public:
    static constexpr int ICON_SLOTS = 5;
    static constexpr int STAT_CAP = 100;
    static constexpr int MAX_SHOWN_POINTS = 999;
    static const std::vector<std::string>& baseNames();
    static const std::vector<std::string>& extendedNames();
    using Page::Page;

    struct Bar {
        std::shared_ptr<platform::Rect> back, fill;
        std::shared_ptr<platform::Text> text;
        double value = 0, max = 0;
        bool preview = false;
    };
    struct Row {
        std::shared_ptr<platform::Text> label, value;
        std::shared_ptr<PressButton> plus;
        std::shared_ptr<platform::Rect> details;
        double shown = 0;
    };
    struct IconSlot {
        std::shared_ptr<platform::Group> group;
        std::shared_ptr<platform::DisplayObject> icon;
        std::optional<std::string> statusName;
    };
    std::shared_ptr<platform::Text> playerName, statPointText;
    std::map<std::string, Bar> infos;
    std::array<IconSlot, ICON_SLOTS> slots;
    std::map<std::string, Row> baseStats, extendedStats;
    std::shared_ptr<PressButton> statPointPlus, confirm, cancel;
    std::map<std::string, int> changeStat;
    int statPointsShown = 0;

    void initialize() override;
    void show() override;
    void hide() override;
    void resize() override;
    void update();
    void updateStatsTemporary(const std::string& stat, int value);
    void updateStats();
    void showStatusIcon(const std::string& statusName);
    void hideStatusIcon(const std::string& statusName);
    void addListener();
    void removeListener();
    nlohmann::json probe() const override;

private:
    void setBar(const std::string& name, double value, double max, double base, bool preview);
    void refillIcons();
    std::shared_ptr<platform::Group> info_, panel_;
    // Every status on the hero in the order it came; the slots show the first five.
    std::vector<std::string> statuses_;
    std::vector<std::shared_ptr<platform::Rect>> touchAreas_;
};

} // namespace Script::Game::HUDParts::PauseMenus
