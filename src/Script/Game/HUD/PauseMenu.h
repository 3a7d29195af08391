#pragma once
// The pause menu: the full-screen overlay with its header tabs, footer,
// close button and ten pages, opened by "displayPauseMenu" while play
// stands still and resuming play itself when it closes. It holds the shared
// inventory controls the pages borrow (bag, quick slots, description panel,
// merchant slots).
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/PlatformSpecific/BackButton.h"
#include "platform/Display.h"
#include "platform/ProbeKeys.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"

namespace Script::Game { class HUD; }

namespace Script::Game::HUDParts {

namespace PauseMenus {
class Page;
class PressButton;
class ItemSlot;
class QuickSlot;
class DescriptionPanel;
class ShopSlot;
class Equip;
class Skill;
class Djinn;
class Status;
} // namespace PauseMenus

class PauseMenu : public platform::Group {
public:
    using json = nlohmann::json;
    static constexpr const char* kName = "PauseMenu";
    // The eight header tabs in header order, then the two pages without one.
    static const std::array<const char*, 8>& headerPages();
    static const std::array<const char*, 10>& pageNames();
    static std::string iconName(const std::string& page); // "" for a page without a tab

    explicit PauseMenu(HUD& root);
    ~PauseMenu() override;

    std::string currentTab = "Status";
    std::optional<std::string> lastTab;
    std::map<std::string, std::shared_ptr<PauseMenus::Page>> tabs;
    std::map<std::string, std::shared_ptr<platform::Group>> idleTabs, activeTabs;
    std::map<std::string, std::shared_ptr<platform::Image>> notification;
    std::map<std::string, bool> activeNotification; // lit dots by notification name
    std::shared_ptr<PauseMenus::ItemSlot> itemSlot;
    std::shared_ptr<PauseMenus::QuickSlot> quickSlot;
    std::shared_ptr<PauseMenus::DescriptionPanel> descriptionPanel;
    std::shared_ptr<PauseMenus::ShopSlot> shopSlot;
    bool isTutorial = false;
    bool isPaused = false;
    bool isSelectionDjinn = false, isActivateTutorial = false, isDjinnSkillTutorial = false;
    std::function<void()> sentinel;
    platform::TimerHandle timer;
    platform::TransitionHandle marquee;
    std::shared_ptr<platform::DisplayObject> header, footer;
    std::shared_ptr<platform::Group> headerTabs, background, pages;
    std::shared_ptr<PauseMenus::PressButton> close, specialShop, goldAdd;
    std::shared_ptr<platform::Group> gold, ruby, playTime;
    std::shared_ptr<platform::Text> goldText, rubyText, playTimeText, mapName, mapSubName;
    std::shared_ptr<platform::Group> hint;        // the marquee's clipped line
    std::vector<std::string> hintLines;           // the current page's hints
    size_t hintIndex = 0;
    int64_t playTimeValue = 0;                    // seconds shown

    void initialize();
    // onHide: run once when the menu next hides (a shopkeeper's after-shop lines).
    void displayPauseMenu(const json& event, std::function<void()> onHide = nullptr);
    void moveTab(const std::string& target);
    void onCloseClick(bool load = false);
    // After the ending: the prompt whose one answer (its button or the back
    // key) opens the load page, the only way on.
    void offerLoadAfterEnding();
    void hide();
    void updateCurrency();
    void updateNotification(const json& actives);
    // The dots of a set of notifications, each lit or not (the hero's HUD sends its own).
    void showNotifications(const std::map<std::string, bool>& set);
    void endTutorialMode();
    void hideFooter();
    void showFooter(bool partial = false);
    void save(nlohmann::ordered_json& savedHUD) const;
    void load(const nlohmann::ordered_json& loadedHUD);
    void resize();

    // The special shop is closed to the player: the refusal sentence, or nothing.
    static std::optional<std::string> specialShopRefusal();
    // Refuses with an info pop-up, or opens the special shop; plays the click either way.
    void specialShopLink(std::function<void()> afterOpen = nullptr);
    // The same, opened on a tab with an item's card selected (the "+" links).
    void openSpecialShopOn(const std::string& tab, const std::string& itemName);
    bool isTabEnabled(const std::string& page) const;
    bool isOpen() const { return isVisible; }
    // "h:mm" of the play time, hours with no upper bound.
    static std::string formatPlayTime(int64_t seconds);
    // The page's visible height lies between the two bars.
    double headerHeight() const;
    double footerHeight() const;

    PauseMenus::Page* page(const std::string& name) const;
    template <class T> T* pageAs(const std::string& n) const { return dynamic_cast<T*>(page(n)); }

    void playSound(const std::string& name) const;
    void showInfo(const std::string& text);
    json probe(const platform::ProbeKeys& want = {}) const;

    HUD& root() const { return root_; }

private:
    void buildBackground();
    void buildFooter();
    void buildHeader();
    void setupHeader(const std::string& target);
    void attachListeners();
    void detachListeners();
    void refreshMapNames();
    void refreshPlayTime();
    void closeTap();
    void tabTouch(const std::string& page, platform::TouchEvent& e);
    void refreshMarquee(const std::string& page);
    void startMarquee(bool fast, double share);
    double marqueeEnd() const;
    void marqueeTouch(platform::TouchEvent& e);
    void placeAll();
    void fitMapNames();
    static constexpr double MAP_NAME_GAP = 6; // between the map names and the hint
    bool playerDead() const;
    bool fromEnding() const;

    HUD& root_;
    std::string lookedTab_ = "Status"; // the tab whose active look shows
    std::string sentinelEvent_;        // a scene event a data opener asked for at the next hiding
    std::shared_ptr<platform::Group> hintWindow_, hintStrip_;
    std::shared_ptr<platform::Rect> hintArea_;
    std::vector<std::shared_ptr<platform::Text>> hintTexts_;
    bool hintHeld_ = false;
    double hintLabelWidth_ = 30;
    int listener_ = 0, standListener_ = 0;
    bool tabsListening_ = false;
    std::map<std::string, std::optional<int>> tabFocus_;
    PlatformSpecific::BackButton::Entry back_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

} // namespace Script::Game::HUDParts
