#pragma once
// The one context a creature, its components (stats, statuses, projectiles,
// the HP bar) and the field's objects reach the world through. The field
// implements it and hands it in when each of them is made; tests hand in a
// small fake. What a neighbour offers is grouped by neighbour: the HUD, the
// djinn handler, the enemy and ally managers and the sparks each fill their
// slot of the field's world when they exist, and until then the field's
// world answers for them with the least they allow.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Display.h"
#include "Script/Game/CreditRoll.h"
#include "Script/Game/Fields/BattleSide.h"
#include "Script/Game/Fields/FieldManager.h"
#include "Script/Game/Fields/SceneKind.h"
#include "Script/Game/Fields/StageSide.h"

namespace Script::Game {
class Creature;
}

namespace Script::Game::Fields {

// One line of the dialog box; with options it asks a choice.
struct DialogLine {
    nlohmann::json img;      // {body, expression, accessories} or null: no portrait
    std::string text;
    std::string side = "left";
    bool isFemale = false;
    std::vector<std::string> options;
    nlohmann::json answers;  // one reply record per option
};

// The pop-up's text input: at most maxChar characters matching pattern;
// info is shown when a text is refused.
struct InputFieldOptions {
    int maxChar = 12;
    std::string pattern;
    std::string info;
    std::string preEntered;
};

// What the HUD does for creatures and their statuses.
class HudSide {
public:
    virtual ~HudSide() = default;
    // A tutorial state of the HUD ("ontutorial-attack", "ontutorial-summon") is set.
    virtual bool tutorialState(const std::string& id) const = 0;
    // The player HUD has an icon for the status.
    virtual bool isStatusIconAvailable(const std::string& statusName) const = 0;
    virtual void showStatusIcon(Creature& wearer, const std::string& statusName) = 0;
    virtual void hideStatusIcon(Creature& wearer, const std::string& statusName) = 0;
    // The countdown blink of a shown icon over the status's duration.
    virtual void blinkStatusIcon(const std::string& statusName, double durationMs) = 0;
    virtual void pauseStatusBlink() = 0;
    virtual void resumeStatusBlink() = 0;
    // A djinn summon is under way (the summon wheel is open).
    virtual bool isSummoning() const = 0;
    virtual void closeSummonPad() = 0;
    // A djinn's start effect began: summon mode no longer ends on its own.
    virtual void djinnSummonStarted() {}
    // A djinn's end effect began: summon mode is left.
    virtual void djinnSummonEnding() {}
    // The roster changed (slots, costs, cooldowns): the summon button shows it again.
    virtual void refreshSummonButton() {}
    // The layer right behind the HUD (the blindness darkens the screen there).
    virtual platform::Group* behindHUD() = 0;
    // The top, in content units, at which a mark drawn at `b` stands whole below the
    // panels the HUD shows along the screen's top edge: b.yMin when none is in its way.
    virtual double clearOfTopPanels(const platform::Bounds& b) const { return b.yMin; }
    // The panel or control of the HUD shown over `b` (content units): its name, "" where none is.
    virtual std::string partOver(const platform::Bounds& b) const { (void)b; return ""; }
    // The player panel's SP bar blinks (a skill wanted more SP than the hero has).
    virtual void blinkSpBar() {}
    // Each frame the dark bars behind the hero's HP and SP, and behind an ally's
    // HP, trail a step after them (the ally by its creature id).
    virtual void trailPlayerBars() {}
    virtual void trailAllyBar(int allyId) { (void)allyId; }
    // The stick's angle (degrees clockwise from up), its heading and side; none without a stick.
    struct StickState {
        double angle = 0;
        std::string heading = "left";
        bool isHeadingLeft = true;
    };
    virtual std::optional<StickState> stick() const { return std::nullopt; }

    // ---- the dialog box and the pop-up's text input (the story's lines) -----------
    // Lines spoken by npc (rich-text name codes allowed); onClose(chosen) once the
    // last line is closed, chosen being the 1-based option picked or 0. Until the
    // dialog box exists the lines are only logged and closed at once.
    virtual void showDialog(const std::string& npc, const std::vector<DialogLine>& content, bool isOnEvent,
                            std::function<void(int chosen)> onClose);
    // onAccept(text) when the pop-up accepts a text; until it exists the text offered first.
    virtual void showInputField(const std::string& prompt, const InputFieldOptions& options,
                                std::function<void(const std::string&)> onAccept);
    // The area-name banner (absent names: the current map's); onComplete when it has gone.
    virtual void showAreaName(const std::optional<std::string>& name, const std::optional<std::string>& subName,
                              std::function<void()> onComplete);
    // A townsperson's talk: the dialog box plays `content`, or the script stored
    // under `npc` when there is none, and calls the sentinel with the option
    // chosen last when it closes. Until the box exists the sentinel runs at once.
    struct TalkRequest {
        std::string npc;
        std::optional<std::string> partner;
        std::optional<nlohmann::json> content;
        std::function<void(std::optional<int> chosen)> sentinel;
    };
    virtual void openDialog(TalkRequest request);
    // A seller's shop on the pause menu's merchant page, opened once his line has closed;
    // onClose when the menu closes again. False, and nothing opened, until the menu exists.
    virtual bool openShop(const nlohmann::json& shopData, std::function<void()> onClose);
    // The quest offer pop-up ("yes"/"no"); until it exists the offer is declined.
    virtual void offerQuest(const std::string& questName, std::function<void(bool accepted)> onClick);
    // The tutorial's lesson steps; until the tutorial exists, nothing is taught.
    virtual void startTutorial(const std::string& step);
    virtual void endTutorial(const std::string& step);
    // A record kept under a tutorial state (the summon lesson's targets); none clears it.
    virtual void setTutorialValue(const std::string& id, std::optional<nlohmann::json> value) {
        (void)id;
        (void)value;
    }
    virtual std::optional<nlohmann::json> tutorialValue(const std::string& id) const {
        (void)id;
        return std::nullopt;
    }
    // The player cancelled the summon of the summon lesson.
    virtual bool summonTutorialCancelled() const { return false; }
    // The lesson's djinn came out: the hand, the lesson's layer and the summon button make way for it.
    virtual void summonLessonDjinnOut() {}
    // The pop-up's information box; its button only closes it.
    virtual void showInfo(const std::string& text);
    // The save button plays its save animation (a story scene saved the game).
    virtual void playSaveAnimation() {}
    // The caption between scenes, above everything; hidden with its fade-out.
    virtual void showTransitionCaption(const std::string& text) { (void)text; }
    virtual void hideTransitionCaption() {}
    // The story's ending's credit frame, above the game scene until it is dropped.
    virtual std::unique_ptr<CreditFrame> openCreditFrame() { return std::make_unique<CreditFrame>(); }
};

// What the player's djinn handler answers.
class DjinnSide {
public:
    virtual ~DjinnSide() = default;
    // A skill value of a djinn in one of the active slots; none otherwise.
    virtual std::optional<double> skillValue(const std::string& djinn, int skillIndex) const = 0;
};

// What the enemy and ally managers do for a creature's statuses.
class CreatureManagersSide {
public:
    virtual ~CreatureManagersSide() = default;
    // An enemy's or ally's state machine changes at its next frame.
    virtual void changeAtNextFrame(Creature& creature, const std::string& state) = 0;
    // The hex ran out: the real enemy comes back at the toad's place.
    virtual void returnFromHex(const nlohmann::json& realData, double x, double y, double hpFraction) = 0;
    virtual void removeToad(Creature& toad) = 0;
};

// The spark shown where a retaliation strikes.
class SparkSide {
public:
    virtual ~SparkSide() = default;
    virtual void displaySpark(Creature& attacker) = 0;
};

class World : public FieldLayers {
public:
    // The field's player; null while there is none.
    virtual Creature* player() const = 0;
    bool isPlayer(const Creature& creature) const { return player() == &creature; }
    // sceneKind() comes with FieldLayers.
    // The day period read as noon or night.
    virtual bool isNight() const = 0;

    // Sound effects by name, through the field's media manager.
    virtual void playSound(const std::string& name) = 0;
    virtual void stopSound(const std::string& name) = 0;

    // A word of the dictionary in the current language.
    virtual std::string words(const std::string& key) const = 0;
    // A row of the item table ("Text.ItemList"); null when there is none.
    virtual nlohmann::json itemRow(const std::string& itemName) const = 0;
    // The display name and boss name of an enemy kind ("Text.EnemyList").
    virtual std::pair<std::string, std::string> enemyNames(const std::string& kind) const = 0;

    // Whether the quest manager's record `set` ("available", "active", "finished", ...)
    // holds a quest; a repeatable quest once done is both "finished" and "available" again.
    virtual bool questIn(const std::string& quest, const std::string& set) const {
        (void)quest;
        (void)set;
        return false;
    }

    // The neighbours; each answers for itself once it has filled its slot.
    virtual HudSide& hud() = 0;
    virtual DjinnSide& djinn() = 0;
    virtual CreatureManagersSide& creatureManagers() = 0;
    virtual SparkSide& sparks() = 0;
    virtual BattleSide& battle() = 0;
    virtual StageSide& stage() = 0;

    // Expires with this world: pooled objects made for it are not handed to another.
    std::weak_ptr<const void> life() const { return life_; }

private:
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

} // namespace Script::Game::Fields
