#pragma once
// The action cluster in the lower right: the item roulette and its ring, the
// attack, summon and pick-up buttons, and the router of the touches that reach
// them. In summon mode it also takes the field's touches, where two quick
// taps leave summon mode.
#include <map>
#include <memory>
#include <optional>

#include "platform/Display.h"
#include "platform/Runtime.h"
#include "platform/Timers.h"

namespace Script::Game { class HUD; }

namespace Script::Game::HUDParts {

class ActionButton;
class SlotButtons;
class RingButton;
class AttackButton;
class SummonButton;
class PickupButton;

class Actions : public platform::Group {
public:
    static constexpr double MIN_X = 0;
    static constexpr double MAX_SWIPE_TIME = 500;
    static constexpr double MAX_SWIPE_DELAY = 1500;
    static constexpr double MIN_ROULETTE_SQ = 100;
    static constexpr double DOUBLE_TAP_WINDOW = 500;
    static constexpr double SUMMON_HIT_INSET = 0.3;

    explicit Actions(HUD& root);
    ~Actions() override;

    std::shared_ptr<SlotButtons> slotBtns;
    std::shared_ptr<RingButton> ringBtn;
    std::shared_ptr<AttackButton> attackBtn;
    std::shared_ptr<SummonButton> summonBtn;
    std::shared_ptr<PickupButton> pickupBtn;

    std::optional<int> focus;
    ActionButton* tapped = nullptr;
    // A pending gesture timer per touch id; a null handle once it has fired.
    std::map<int, platform::TimerHandle> swipeTimer;
    std::shared_ptr<platform::Rect> rouletteArea, rouletteArea2;
    int counterTap = 0;
    platform::TimerHandle reseter;
    bool cancelSummonTutorial = false;
    bool listening = false;

    void initialize();
    void setVisibility(bool visible);
    void pause();
    void resume();
    void removeFocus() { focus.reset(); }
    void enterFrame(platform::FrameEvent& event);
    void resize();
    ActionButton* checkTappedButtons(double x, double y) const;
    bool isButtonTapped(const ActionButton& button, double x, double y) const;
    void checkSwipe(const platform::TouchEvent& touch);
    void cancelSummon(bool forced = false);
    void reset() {}
    void enableSwipe() {}
    bool touch(const platform::TouchEvent& touch);
    void actionTouch(const platform::TouchEvent& touch);
    double shortestSwipeSq() const;

    HUD& root() const { return root_; }

private:
    bool inCornerArea(double x, double y) const;
    void releaseFocus(int id);
    void placeCornerAreas();
    HUD& root_;
    int actionListener_ = 0;
};

} // namespace Script::Game::HUDParts
