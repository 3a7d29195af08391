#pragma once
// The summon button (the dagger of the action cluster) and summon mode: a
// release on a battle map stops the field in the summon tint, fades the other
// controls and opens the avatar wheel; a portrait dragged onto the wheel's
// centre sends "summonDjinn". It shows whether a djinn can be summoned now
// and carries one cooldown mark per active djinn slot.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Script/Game/HUD/Actions/ActionButton.h"
#include "platform/Display.h"
#include "platform/Runtime.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"

namespace Script::Game { class HUD; }

namespace Script::Game::HUDParts {

class UIAtlas;
class SummonButton;

class SummonButton : public platform::Group {
public:
    static constexpr double FADE_IN_TRANSITION = 200;
    static constexpr double FADE_OUT_TRANSITION = 200;
    static constexpr double FADE_OUT_DURATION = 4000;
    static constexpr double SUMMON_DELAY = 100;
    static constexpr double CENTRE_HALF = 30; // a portrait summons strictly inside this square
    static const std::array<const char*, 9>& OFFENSE_DJINNS();
    static const std::array<platform::Point, 6>& SLOT_POSITIONS();

    // The button proper, driven by the cluster.
    class Button : public platform::Group, public ActionButton {
    public:
        explicit Button(SummonButton& owner) : owner_(owner) { name = "summonButton"; }
        std::shared_ptr<platform::Image> idle, pressed, inactive, glow, horiGlow;
        std::shared_ptr<platform::Sprite> readyAnim, summoningAnim;
        void update(std::optional<bool> active = std::nullopt, std::optional<bool> get = std::nullopt);
        void toggleSummonButtonState();
        void setClicked(bool on);
        void touch(const std::string& phase, const platform::TouchEvent& touch) override;
        const platform::DisplayObject& hitObject() const override { return *this; }
        // The dagger itself, not its glows.
        platform::Bounds hitBounds() const override { return idle ? idle->contentBounds() : contentBounds(); }
        std::string buttonName() const override { return "summon"; }
        std::string look() const; // "inactive", "ready", "summoning"

    private:
        SummonButton& owner_;
    };

    struct CooldownMark {
        std::shared_ptr<platform::Group> group;
        std::shared_ptr<platform::Image> slot, active, cooldown, noSoul, empty;
        std::string shown; // "active", "cooldown", "noSoul", "empty"
    };

    struct Portrait {
        int slot = 0;
        std::string djinn;
        std::shared_ptr<platform::Image> colour, grey;
        std::shared_ptr<platform::Circle> disc;
        double markX = 0, markY = 0;
        bool draggable = false;
    };

    explicit SummonButton(HUD& root);
    ~SummonButton() override;

    bool isSummonning = false;
    // The summon lesson's release: the wheel opens without its automatic close.
    bool tutorialRelease = false;
    bool shouldHidden = false;
    double minimumCost = 100;
    std::shared_ptr<Button> button;
    bool enoughSoul = false;
    bool isInTransition = false;
    std::optional<double> buttonX;
    std::string lastPeriod;
    std::map<std::string, platform::TransitionHandle> fadeTransitions, transitions;
    platform::TimerHandle fadeOutTimer, timerSummon, slideTimer;
    std::shared_ptr<platform::Group> summonTextGroup;
    std::array<CooldownMark, 6> cooldownIndicator;
    std::shared_ptr<const UIAtlas> djinnSheet;

    // The avatar wheel.
    std::shared_ptr<platform::Group> summonHUD, gear, ring, dagger, slotDjinn;
    std::shared_ptr<platform::Image> emblem, glowImg;
    std::shared_ptr<platform::Circle> white;
    std::shared_ptr<platform::Sprite> newSummonActiveSprite, lineSpriteTop, lineSpriteBot;
    std::vector<Portrait> portraits;
    std::vector<platform::TransitionHandle> openingEffects;
    // The last "summonDjinn" the wheel sent, for the probe.
    nlohmann::json lastSummon;

    void initialize(double width, double height);
    bool updateCooldownIndicator();
    void updateSummonText();
    void hideSummonText();
    void hideSummon(bool resumeCooldowns = false);
    void cancelTransition();
    void cancelFadeOutTimer();
    void setVisibility(bool visible);
    void reset();
    void pause();
    void resume();
    void resize();
    void enterFrame(platform::FrameEvent&) {}
    void fadeOut(bool isTutorial = false);
    void fadeIn();
    void showSummon();
    ActionButton* buttonProtocol() const { return button.get(); }
    HUD& root() const { return root_; }
    nlohmann::json probe() const;

    // The portrait drag (public for the wheel's own touch handlers and tests).
    void dragPortrait(Portrait& p, const platform::TouchEvent& touch);

private:
    void restartGlow();
    void cancelGlow();
    void buildWheel();
    void fadeControls(double from, double to, bool hideAtEnd);
    void slideTo(double targetX);
    void startSummon(Portrait& p, const platform::TouchEvent& touch);
    void cancelPendingSummon();
    std::vector<platform::DisplayObject*> fadedControls() const;
    HUD& root_;
    std::array<double, 7> heldStartAlpha_{};
};

} // namespace Script::Game::HUDParts
