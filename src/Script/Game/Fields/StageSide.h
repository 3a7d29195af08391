#pragma once
// What a story event does to the field: the story-scene hold of the field's
// objects, the screen covers, the camera, the scene's map and sections, the
// actors it places, the music and the story's own records. The field answers
// for all of it; a test hands in a fake that records the calls. Until a
// neighbour exists, its part answers with nobody and nothing.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/Game/Fields/SceneKind.h"

namespace Script::Game {
class Creature;
}

namespace Script::Game::Fields {

// A playable map to rebuild at the end of a scene.
struct StageMap {
    std::string name;
    SceneKind type = SceneKind::Battle;
    std::optional<std::string> section;
    std::string option;
};

class StageSide {
public:
    virtual ~StageSide() = default;

    // ---- the story-scene hold and the HUD ------------------------------------------------
    // The player, allies, avatars, enemies, NPCs, gates, dungeon, field objects and
    // dropped items, in that order.
    virtual void setOnEvent(bool flag) { (void)flag; }
    // Ends the statuses of the player and of every live ally.
    virtual void resetStatuses() {}
    virtual void resetCollisionHandler() {}
    virtual std::string playerState() const { return ""; }
    virtual SceneKind sceneType() const { return SceneKind::None; }
    virtual void setSceneType(SceneKind kind) { (void)kind; }
    // Forgets the current map name (`scene.current` = none).
    virtual void forgetCurrentMap() {}
    virtual std::string currentMap() const { return ""; }
    virtual std::string currentSection() const { return ""; }

    // ---- covers and camera --------------------------------------------------------------
    // The front cover (above everything): the event base's own fades.
    virtual void fadeOutToBlack(double ms, bool wait) { (void)ms; (void)wait; }
    virtual void fadeInFromBlack(double ms, bool wait) { (void)ms; (void)wait; }
    // The back cover (below the HUD): the scenes' fades, "black" or "white".
    virtual void fadeOut(const std::string& color, double ms, bool wait) { (void)color; (void)ms; (void)wait; }
    virtual void fadeIn(const std::string& color, double ms, bool wait) { (void)color; (void)ms; (void)wait; }
    // The view on the creature the scene names (null: the hero), as it moves, until the next
    // pan, chase or placing; a creature that is gone leaves the view where it is.
    virtual void cameraChase(Creature* who) { (void)who; }
    virtual void cameraSetPosition(double x, double y) { (void)x; (void)y; }
    virtual void cameraPan(double x, double y, double speed, bool wait) { (void)x; (void)y; (void)speed; (void)wait; }
    virtual void cameraShake(double ms) { (void)ms; }
    // The camera's weather over the field ("sandstorm" ...); none stops it.
    virtual void weather(const std::optional<std::string>& kind) { (void)kind; }

    // ---- the scene's map ---------------------------------------------------------------------
    // Clears the map and the background's physics.
    virtual void reset() {}
    // Reads a map for the scene (no NPCs, enemies, gates or triggers) and places the
    // player at the door given or at the map's start. False when the map cannot be read.
    virtual bool stageMap(const std::string& name, SceneKind type, const std::optional<std::string>& section,
                          const std::optional<std::string>& portal, const std::optional<std::string>& portalID,
                          const std::string& period) {
        (void)name; (void)type; (void)section; (void)portal; (void)portalID; (void)period;
        return false;
    }
    // A section change within the scene's map; `done` runs once the player is there.
    virtual void changeSection(const std::string& target, const std::string& portalID, std::function<void()> done) {
        (void)target; (void)portalID;
        if (done) done();
    }
    // Rebuilds a playable map without the loading screen.
    virtual bool rebuildField(const StageMap& map) { (void)map; return false; }
    virtual void changePeriod(const std::string& period, bool immediate) { (void)period; (void)immediate; }
    virtual std::string noonOrNightPeriod() const { return "noon"; }
    virtual void markReady() {}
    // "changeMap" to a map (the world map's arrival saves to the automatic slot).
    virtual void changeMap(const nlohmann::json& request) { (void)request; }

    // ---- actors ----------------------------------------------------------------------------------
    // An enemy put into the depth-sorted layer at once; null when it cannot be made.
    virtual Creature* addEnemy(const std::string& section, const std::string& kind, double x, double y, int minLevel,
                               int maxLevel) {
        (void)section; (void)kind; (void)x; (void)y; (void)minLevel; (void)maxLevel;
        return nullptr;
    }
    // With data: a new actor of that sheet; without: the NPC of that alias, or null.
    virtual Creature* getNPC(const std::string& name, const nlohmann::json* data) { (void)name; (void)data; return nullptr; }
    virtual Creature* avatar() { return nullptr; }
    virtual void setAvatarVisible(bool visible) { (void)visible; }
    virtual void kill(Creature& who) { (void)who; } // for good: no drops, body removed
    virtual Creature* addParty(const std::string& ally) { (void)ally; return nullptr; }
    virtual bool removeParty(const std::string& ally) { (void)ally; return false; }
    virtual void restartRegeneration() {} // of the player and every ally on the field
    // The names of the allies lying dead on the field (the mirage copies left out).
    virtual std::vector<std::string> fallenAllies() const { return {}; }
    virtual void moveToTopLayer(Creature& who) { moveToLayer(who, "top"); }
    virtual void moveToLayer(Creature& who, const std::string& layer) { (void)who; (void)layer; }

    // ---- the player's bars, taken at an event's start and restored on a battle map ---------
    virtual double soul() const { return 0; }
    virtual double hpRatio() const { return 1; }
    virtual double spRatio() const { return 1; }
    virtual void restorePlayer(double soul, double hpRatio, double spRatio) { (void)soul; (void)hpRatio; (void)spRatio; }
    virtual void setSoul(double soul) { (void)soul; }
    virtual void setPlayerName(const std::string& name) { (void)name; }
    virtual std::string playerName() const { return ""; }
    virtual void setCamelName(const std::string& name) { (void)name; }
    virtual std::string camelName() const { return ""; }

    // ---- grants -------------------------------------------------------------------------------------
    virtual void unlockDjinn(const std::string& djinn) { (void)djinn; }
    virtual void unlockChar(const std::string& name) { (void)name; }
    virtual void unlockTown(const std::string& name) { (void)name; }
    // The slotted djinn taken with ziv's avatar, or given back (see Event::setMissing).
    virtual void setDjinnMissing(bool missing) { (void)missing; }

    // ---- media and props ------------------------------------------------------------------------
    virtual void playMusic(const std::string& track, double fadeMs) { (void)track; (void)fadeMs; }
    virtual void fadeOutMusic(double ms) { (void)ms; }
    // The music turned down under a scene's talk, not silenced.
    virtual void lowerMusic() {}
    virtual void fadeInMusic() {}
    virtual void playSound(const std::string& name) { (void)name; }
    virtual void vibrateDevice() {}
    virtual bool skipDialogs() const { return false; }
    // A field object of the map ("addFieldObject"); its name, or none.
    virtual std::optional<std::string> showObject(const nlohmann::json& params) { (void)params; return std::nullopt; }
    virtual void removeObject(const std::string& name) { (void)name; }
    // The first live field object of that name drawn at `alpha` (0 hides it where it stands).
    virtual void setObjectAlpha(const std::string& name, double alpha) { (void)name; (void)alpha; }
    // ... moved into a layer of the field.
    virtual void moveObjectToLayer(const std::string& name, const std::string& layer) { (void)name; (void)layer; }
    // ... its alpha moved to `alpha` over ms; the scene goes on at once.
    virtual void fadeObject(const std::string& name, double alpha, double ms) { (void)name; (void)alpha; (void)ms; }
    // ... drawn in light (additive) above every part of the HUD, starting at
    // `alpha` and swinging between seen and unseen until it goes with its map.
    virtual void glowAboveHUD(const std::string& name, double alpha) { (void)name; (void)alpha; }

    // ---- quests, as the start tests read them ------------------------------------------------
    virtual bool isQuestActive(const std::string& quest) const { (void)quest; return false; }
    virtual bool isQuestFinished(const std::string& quest) const { (void)quest; return false; }
    virtual std::optional<std::string> currentTaskName(const std::string& quest) const { (void)quest; return std::nullopt; }
    // Another event's name put into the started-event record, without its quest triggers.
    virtual void recordStarted(const std::string& event) { (void)event; }
    // ... and taken out of it again, so the event may start once more.
    virtual void forgetStarted(const std::string& event) { (void)event; }
};

} // namespace Script::Game::Fields
