#pragma once
// The developers' achievement page, opened from the debug page: each of the
// 22 achievements with its completion, a done switch or counters for what it
// counts. Every change goes through the current game's progress record and
// the scene event "achievementEvent", so the percentages follow the rules of
// play; the page keeps nothing of its own.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/Game/HUD/PauseMenus/Page.h"
#include "Script/Game/HUD/PauseMenus/SwitchButton.h"
#include "platform/ScrollView.h"

namespace Script::Game::HUDParts { class PauseMenu; }

namespace Script::Game::HUDParts::PauseMenus::Systems {

class AchievementDebug : public platform::Group {
public:
    // A row of the control table: a done switch, no control, or the counters of its id.
    struct Control {
        const char* name;
        const char* title;
        enum Kind { Toggle, None, Custom } kind;
    };
    static const std::vector<Control>& CONTROLS();

    // What the page reads and changes of the current game's progress record.
    struct Progress {
        // {"percentComplete": n, "progressData": {...}} of an id; empty when there is none.
        std::function<nlohmann::json(const std::string& id)> data;
        std::function<void(const std::string& id)> toggleCompletion;
        std::function<void(const std::string& enemy, int step)> changeMonsterKillCount, changeSoldierKillCount;
        std::function<void(const std::string& id, int step)> changeWinCount;
    };

    static std::shared_ptr<AchievementDebug> create(PauseMenu& menu, Progress progress, double pageLeft, double pageTop,
                                                    double pageWidth, double pageBottom);
    AchievementDebug(PauseMenu& menu, Progress progress) : menu_(menu), progress_(std::move(progress)) {}

    void addListener();
    void removeListener();
    void refresh();
    void resetScroll() { scroll->scrollTo(0); }
    nlohmann::json probe() const;

    std::shared_ptr<platform::ScrollView> scroll;

    // "33.33%": the completion with two decimals.
    static std::string percentText(double percent);
    // A kill-counter name wider than `limit` units: its first 7 characters and "...".
    static std::string fitName(const std::string& name, double width, double limit);

private:
    struct Counter {
        std::string achievement, row;               // the id, and the row's name ("str", "Wins", an enemy)
        std::shared_ptr<platform::Text> value;
        std::vector<std::pair<std::string, std::shared_ptr<PressButton>>> buttons; // label, button
    };
    struct Row {
        std::string id;
        std::shared_ptr<platform::Text> title, completion;
        std::optional<SwitchButton> toggle;
    };
    void build(double pageWidth, double pageHeight);
    double createCustom(const std::string& id, double y, double pageWidth);
    void step(const Counter& c, int step);
    double count(const Counter& c) const;
    nlohmann::json dataOf(const std::string& id) const;

    PauseMenu& menu_;
    Progress progress_;
    std::vector<Row> rows_;
    std::vector<Counter> counters_;
};

} // namespace Script::Game::HUDParts::PauseMenus::Systems
