#pragma once
// The item roulette: eight quick slots on a ring around the attack button,
// half of them in reach; a drag along the ring or a corner tap turns it half
// a turn. It mirrors the quick slots: every change of one updates its slot.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "Script/Game/HUD/Actions/ActionButton.h"
#include "Script/Game/HUD/HeroLink.h"
#include "platform/Display.h"
#include "platform/Runtime.h"
#include "platform/Transitions.h"

namespace Script::Game { class HUD; }

namespace Script::Game::HUDParts {

class SlotButtons;

class RouletteSlot : public platform::Group, public ActionButton {
public:
    RouletteSlot(SlotButtons& owner, int index);
    int index;
    std::shared_ptr<SlotEntry> item; // shared with the quick slot of the same number
    bool flashArmed = true;
    std::shared_ptr<platform::Image> idle, click, picture, blank, rare, badge, cooldownBg, cooldownCover;
    std::shared_ptr<platform::Text> numText;
    std::shared_ptr<platform::Circle> dark, flash;
    std::shared_ptr<platform::Group> icon, cooldown, coverClip;

    void build();
    void touch(const std::string& phase, const platform::TouchEvent& touch) override;
    const platform::DisplayObject& hitObject() const override { return *this; }
    std::string buttonName() const override { return "slot" + std::to_string(index); }
    void fill(const std::shared_ptr<SlotEntry>& entry);
    void clear();
    void setNumText(double num);
    void setCooldown(std::optional<double> value);
    void syncWithSceneType();
    void setClicked(bool on);
    bool isClicked() const { return click && click->isVisible; }
    void useItem();

private:
    void setPicture(const std::string& name);
    void applyBadge();
    SlotButtons& owner_;
};

class SlotButtons : public platform::Group {
public:
    static constexpr double RADIUS = 67;
    static constexpr double SKEW = 25;
    static constexpr double MIN_TURN = 30;
    static constexpr double HALF_TURN = 180;
    static constexpr double TURN_TIME = 500;

    explicit SlotButtons(HUD& root);

    std::array<std::shared_ptr<RouletteSlot>, 8> slots;
    std::shared_ptr<platform::Group> wheel; // the rotating ring
    std::shared_ptr<platform::Image> background;
    double rotation = SKEW + HALF_TURN;
    double fixedRotation = SKEW + HALF_TURN;
    double radius = RADIUS, skewDeg = SKEW;
    platform::TransitionHandle transition;
    bool inRotation = false;
    bool roulette = false;

    void initialize(double width, double height);
    RouletteSlot* slot(int index) const { return index >= 1 && index <= 8 ? slots[static_cast<size_t>(index - 1)].get() : nullptr; }
    void update(int index, const std::shared_ptr<SlotEntry>& entry);
    // A half turn "left" or "right"; true as it counts as a turn.
    bool turn(const std::string& direction, bool animate);
    bool toFixed(double target, bool animate);
    // Follows a drag; true when it has gone far enough to count as a turn.
    bool directSwipe(const platform::TouchEvent& touch);
    bool swipe(const platform::TouchEvent& touch);
    // Whether slots 5 to 8 are the half in reach (rotations compared modulo 360).
    bool showsSecondHalf() const;
    void enterFrame(platform::FrameEvent& event);
    void pause();
    void resume();
    void setVisibility(bool visible);
    // The controls fade with the player's setting; the counts on them stay at full strength, so they read.
    void keepCountsOpaque(double controlsAlpha);
    void resize();
    // The drag's angle in degrees: how far the finger went counter-clockwise around the centre.
    double dragAngle(const platform::TouchEvent& touch) const;
    HUD& root() const { return root_; }

private:
    void rotateTo(double target, bool animate);
    void applyRotation(double r);
    HUD& root_;
};

} // namespace Script::Game::HUDParts
