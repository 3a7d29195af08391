#pragma once
// The djinn page: the summon ring with the six active slots (drag a portrait
// onto another slot to swap, onto the right half to send the djinn out of its
// slot) and a list of cards, one per djinn of the roster, each with its texts,
// its three skills (the radio marks the one that trains) and its activate
// button. The roster and its rules are the djinn handler's.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Script/Game/HUD/PauseMenus/Page.h"
#include "platform/Timers.h"

namespace platform { class ScrollView; }

namespace Script::Game::HUDParts::PauseMenus {

class DjinnCard : public platform::Group {
public:
    static constexpr double WIDTH = 220, HEIGHT = 130;
    std::string djinnName;
    int index = 0;
    int currentSkill = 1;
    bool shownActive = false;
    std::shared_ptr<platform::Text> title, effect, trait;
    std::array<std::shared_ptr<platform::Text>, 3> skillTexts;
    std::array<std::shared_ptr<platform::Rect>, 3> radios, bars;
    std::shared_ptr<PressButton> activate;
    std::shared_ptr<platform::Rect> strip;
    std::shared_ptr<platform::Group> body;
    std::shared_ptr<platform::DisplayObject> img;
};

class Djinn : public Page {
public:
    using Page::Page;
    static const double SLOT_PLACES[6][2];

    std::vector<std::shared_ptr<DjinnCard>> djinns;
    std::shared_ptr<platform::ScrollView> scroll;
    int current = 0, openedIndex = 0;
    bool openedStatus = false;
    platform::TimerHandle resetTimer;
    std::shared_ptr<platform::Group> summonHUD, slotDjinn;

    void initialize() override;
    void show() override;
    void hide() override;
    void update();
    void showSummon();
    void hideSummon();
    void showCard(int index, std::optional<double> y = std::nullopt, double time = 500);
    void resetCard(int index = 0, double duration = 130);
    std::optional<int> findIndex(const std::string& name) const;
    void clearImg();
    // A card closes a little after the list scrolled; one waits at a time.
    void scheduleReset(double delay);
    nlohmann::json probe() const override;

private:
    void updateCard(DjinnCard& card, const std::string& name);
    void setCardActive(DjinnCard& card, bool on);
    void changeSkill(DjinnCard& card, int skill);
    void placeCards(double time);
    double restY(int index) const;
    void portraitTouch(int slot, platform::TouchEvent& e);
    struct Drag {
        std::optional<int> id;
        double x0 = 0, y0 = 0;
        bool moving = false;
    };
    std::array<Drag, 6> drags_;
    std::array<std::shared_ptr<platform::Group>, 6> portraits_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

} // namespace Script::Game::HUDParts::PauseMenus
