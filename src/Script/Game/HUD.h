#pragma once
// The HUD root: the registry of the HUD parts, the owner of the shared HUD
// sheets, the conductor that shows, hides, pauses, resumes, ticks and
// re-anchors the parts, the writer and reader of the save slot's `HUD`
// record, the save button, the front door of the tutorial states and the
// holder of the stick opacity. Parts not built yet stand in with the least
// the others ask of them.
#include <functional>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ProbeKeys.h"

#include "Script/PlatformSpecific/BackButton.h"
#include "Script/Game/Fields/SlotRecord.h"
#include "platform/Display.h"
#include "platform/KeptBounds.h"
#include "platform/Runtime.h"
#include "platform/Timers.h"

namespace Script::Game::HUDParts {
class UIAtlas;
class HeroLink;
class Stick;
class Actions;
class DjinnEffect;
class ActionIndicator;
class WorldSide;
class Tutorial;
class PopUp;
class Dialog;
class Choices;
class PlayerHUD;
class AllyHUD;
class AlertMessage;
class AreaName;
class ComboInfo;
class RecentTask;
class PlaceHUD;
class MiniMap;
class ClearDungeon;
class PauseMenu;
class MiniGame;
} // namespace Script::Game::HUDParts

namespace Script::Game {

class HUD : public platform::Group {
public:
    static constexpr const char* kName = "HUD";
    // The lowest alpha of the touch controls.
    static constexpr double MIN_ALPHA = 0.25;

    // The save button: idle and pressed images and the save animation.
    struct SaveButton {
        std::shared_ptr<platform::Group> group;
        std::shared_ptr<platform::Image> idle, pressed;
        std::shared_ptr<platform::Sprite> saveAnim;
        bool activated = true;
        std::optional<int> isFocused;
        platform::TimerHandle animTimer;
        bool listening = false;
    };

    std::shared_ptr<HUDParts::PlayerHUD> PlayerHUD;
    std::shared_ptr<HUDParts::AlertMessage> AlertMessage;
    std::shared_ptr<HUDParts::MiniMap> MiniMap;   // the minimap and the developers' panel under it
    std::shared_ptr<HUDParts::PlaceHUD> PlaceHUD; // the world map's panel, dial and back-to-player button
    std::shared_ptr<HUDParts::ClearDungeon> ClearDungeon;
    // The dialog box, its choices and the modal pop-up lie right above the
    // HUD root, so hiding the HUD's controls never hides them.
    std::shared_ptr<HUDParts::Dialog> Dialog;
    std::shared_ptr<HUDParts::Choices> Choices;
    std::shared_ptr<HUDParts::PopUp> PopUp;
    std::shared_ptr<HUDParts::AreaName> AreaName;
    std::shared_ptr<HUDParts::ComboInfo> ComboInfo;
    std::shared_ptr<HUDParts::RecentTask> RecentTask;
    // The pause menu lies above the HUD root and beneath the dialog box and the pop-up.
    std::shared_ptr<HUDParts::PauseMenu> PauseMenu;
    // The mini-game host lies right above the HUD root, beneath the pause menu and the dialog box.
    std::shared_ptr<HUDParts::MiniGame> MiniGame;
    std::shared_ptr<HUDParts::AllyHUD> AllyHUD;
    std::shared_ptr<HUDParts::Tutorial> Tutorial; // the tutorial layer, right above the HUD
    std::shared_ptr<HUDParts::Stick> Stick;
    std::shared_ptr<HUDParts::Actions> Actions;
    std::shared_ptr<HUDParts::DjinnEffect> DjinnEffect;
    std::shared_ptr<HUDParts::ActionIndicator> ActionIndicator;

    std::shared_ptr<const HUDParts::UIAtlas> sheet, sheet2, itemSheet, itemSpecSheet, bookSheet;
    std::shared_ptr<platform::Group> mapOverlay;
    SaveButton saveButton;
    std::string mode = "hide"; // last "displayHUD" mode
    double joystickOpacity = 1;
    long frameSteps = 0;
    // The panels' shown bounds as last measured, in shownPanels' order: the camera asks every
    // frame, and they are measured again only when a panel's layout changed.
    mutable std::array<platform::KeptShownBounds, 6> shownPanelBounds;
    // The same for the controls, in shownControls' order.
    mutable std::array<platform::KeptShownBounds, 6> shownControlBounds;

    // Loading the module: made once, inserted into the scene above everything
    // before it, registered as `HUD`; the tutorial overlay goes right above it.
    static std::shared_ptr<HUD> load();
    // Both full-screen fade layers are clear: buttons outside the action cluster take touches.
    static bool noFade();
    ~HUD() override;

    void initialize();
    void displayHUD(const nlohmann::json& event);
    void show(const std::string& mode);
    void hide();
    void pause();
    void resume();
    void enterFrame(platform::FrameEvent& event);
    void resize();
    void setJoystickOpacity(std::optional<double> opacity);

    // The save slot's `HUD` record, its keys in their fixed order.
    void save(nlohmann::ordered_json& savedState) const;
    void load(const nlohmann::ordered_json& loadedState);

    // Tutorial states: nothing when the state is not set.
    std::optional<nlohmann::json> getTutorialState(const std::string& id) const;
    bool isTutorialState(const std::string& id) const; // set to anything but false or null
    void setTutorialState(const std::string& id, std::optional<nlohmann::json> state);
    // The tutorial's lesson steps.
    void startTutorial(const std::string& step);
    void endTutorial(const std::string& step);

    // The quick slots the roulette mirrors (the pause menu's, until it exists).
    // A slot holds the very record it is given; the roulette slot of the same
    // number holds it again. A used-up record empties the slot.
    void setQuickSlot(int index, const nlohmann::json& entry);
    void setQuickSlot(int index, const Fields::SlotRef& record);
    Fields::SlotRef quickSlot(int index) const;
    const std::array<Fields::SlotRef, 8>& quickSlots() const { return quickSlots_; }
    nlohmann::ordered_json quickSlotsJson() const;

    void setSaveAnim();
    void activateSaveButton(bool active);

    // What the controls ask of the hero and the world behind him.
    HUDParts::HeroLink& hero() const { return *hero_; }
    void setHeroLink(std::shared_ptr<HUDParts::HeroLink> link);

    // An event the controls send the hero, counted for the probe.
    nlohmann::json send(const std::string& name, nlohmann::json fields = nlohmann::json::object());

    nlohmann::json probe(const platform::ProbeKeys& want = {}) const;

private:
    std::map<std::string, int> sent_;
    void createSaveButton();
    bool saveButtonTouch(platform::TouchEvent& e);
    // Under the minimap's background, or on the world map under the day dial.
    void placeSaveButton(bool underDial);
    void fillQuickSlotsFromNewGame();
    void bindKeys();

    int displayListener_ = 0;
    nlohmann::ordered_json tutorialState_ = nlohmann::ordered_json::object();
    std::array<Fields::SlotRef, 8> quickSlots_;
    // Keys of the record whose owners are not built: kept as loaded.
    nlohmann::ordered_json kept_ = nlohmann::ordered_json::object();
    std::shared_ptr<HUDParts::HeroLink> hero_;
    std::unique_ptr<HUDParts::WorldSide> worldSide_;
    std::weak_ptr<platform::DisplayObject> worldField_; // the field whose world holds worldSide_
    bool initialized_ = false;
};

} // namespace Script::Game
