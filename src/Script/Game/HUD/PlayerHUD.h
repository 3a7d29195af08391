#pragma once
// The player panel in the top-left corner: the portrait that opens the pause
// menu with its notification badge, the HP, SP and experience bars (HP and SP
// with a trailing bar and an alert overlay), the soul counter and the row of
// status icons. The hero pushes what it shows: "updatePlayerHUD" and
// "updatePlayerHUDBackground" (read back through the HUD's hero link).
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Display.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"

namespace Script::Game { class HUD; }

namespace Script::Game::HUDParts {

class StatusIcons;

class PlayerHUD : public platform::Group {
public:
    static constexpr double DYING_LIMIT = 0.25;
    static constexpr double GLOW_TIME = 300, DYING_PULSE = 500, BLINK_STEP = 200, HOP_PERIOD = 3000;

    struct Bar {
        std::shared_ptr<platform::Group> group;
        std::shared_ptr<platform::Image> frame, fill, glow, dark, alert;
        std::shared_ptr<platform::Text> text;
        std::string shownText;
        std::optional<double> lastValue;
        platform::TransitionHandle glowTrans, alertTrans;
        double fullWidth = 0;
        int blinksLeft = 0;
        double value = 0, max = 1;
        bool dying = false;
        void setWidth(platform::Image& image, double v, double m) const;
    };

    explicit PlayerHUD(HUD& root);
    ~PlayerHUD() override;

    std::shared_ptr<platform::Group> icon;
    std::shared_ptr<platform::Image> iconIdle, iconClicked, notification;
    std::map<std::string, bool> actives;
    Bar hpBar, spBar, expBar;
    std::shared_ptr<platform::Group> soulInfo;
    std::shared_ptr<platform::Image> soulEmpty, soulFull;
    std::shared_ptr<platform::Text> soulText, maxText;
    double lastSoul = -1;
    double cost = 0;
    std::shared_ptr<StatusIcons> statusIconGroup;
    double backgroundHp = 0, backgroundSp = 0;
    bool djinnTutorial = false;

    void initialize();
    void resize();
    void save(nlohmann::ordered_json& record) const;
    void load(const nlohmann::ordered_json& loadedState);
    void setVisibility(bool visible);
    void pause();
    void resume();
    void enterFrame();

    // From the hero's stats.
    void updateStats();
    void updateNotifications(const nlohmann::json& notifications);
    void updateBackground(bool emptyHp, bool emptySp);
    void updateBar(Bar& bar, const std::string& label, double value, double max);
    void updateExp(int level, double min, double value, double max);
    void updateSoul(double count, const std::string& mode = "");
    void updateMinimumCost();
    void blink(Bar& bar);
    void dyingLook(double hp, double fullHp);
    const std::map<std::string, bool>& getActiveNotification() const { return actives; }

    // The free-ruby dispenser's control under the portrait and its claim dialog.
    std::shared_ptr<platform::Group> rubyDispenserGroup;
    std::shared_ptr<platform::Image> rubyAddIcon, rubyMaxIcon, rubyOutline;
    std::shared_ptr<platform::Rect> rubyDispenserTouch, rubyDispenserCoolDown;
    void createRubyDispenser();
    void refreshRubyDispenser();
    void openRubyDispenser();
    // The rubies of a claim for a draw r of 1 to 100.
    static int rubyAmount(int r);
    void pauseLite();
    void resumeLite();

    nlohmann::json probe() const;

private:
    bool rubyDispenserTouchHandler(platform::TouchEvent& e);
    // A notice of the claim dialog; closing it saves the app-wide save when asked, then resumes.
    void rubyNotice(const std::string& text, bool save);
    std::optional<int> rubyFocus_;
    Bar makeBar(double y, const std::string& fill, const std::string& glow, const std::string& dark,
                const std::string& alert);
    void blinkStep(Bar& bar);
    void pulse();
    void hop();
    bool portraitTouch(platform::TouchEvent& e);

    HUD& root_;
    int listener_ = 0, backgroundListener_ = 0;
    std::optional<int> focus_;
    platform::TimerHandle hopTimer_;
    platform::TransitionHandle hopTrans_;
    double notificationY_ = 0;
    double pulseFullHp_ = 1;
    bool listening_ = false;
};

} // namespace Script::Game::HUDParts
