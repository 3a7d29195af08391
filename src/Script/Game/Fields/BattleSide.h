#pragma once
// What a fight reads of the world beyond the creature core: where it takes
// place, the other sides that can be hit, the player's rewards and skills,
// and the field's physics, music and encyclopedia. A side that does not
// exist yet answers with nobody and nothing.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Display.h"
#include "platform/Physics.h"

namespace Script::Game {
class Creature;
}

namespace Script::Game::Fields {

class BattleSide {
public:
    virtual ~BattleSide() = default;

    // The current map section.
    virtual const std::string& section() const = 0;

    // ---- the other sides that can be hit (empty until their managers exist) ---------
    virtual std::vector<Creature*> enemies() { return {}; }
    virtual std::vector<Creature*> allies() { return {}; }
    // The same allies in a list the side keeps, for a look that neither adds
    // nor removes one while it reads (each enemy's look for a target, each
    // frame): no list is made per call. Valid until the next call.
    virtual const std::vector<Creature*>& alliesInPlace() {
        keptAllies_ = allies();
        return keptAllies_;
    }
    virtual std::vector<Creature*> gates() { return {}; }
    virtual std::vector<Creature*> breakables() { return {}; }
    virtual std::vector<Creature*> npcs() { return {}; }
    // Soul orbs still lying on the field or flying (the avatar stops sucking at none).
    virtual int soulOrbsLeft() { return 0; }

    // Registered enemies matching {section?, name?, isDead?} (dying ones count).
    virtual int countEnemies(const nlohmann::json& query) {
        (void)query;
        return 0;
    }
    // An enemy sent onto the field (a gate's or a breakable's), put into its layers; null when refused.
    virtual Creature* spawnEnemy(const std::string& section, const std::string& kind, double x, double y, int minLevel,
                                 int maxLevel) {
        (void)section;
        (void)kind;
        (void)x;
        (void)y;
        (void)minLevel;
        (void)maxLevel;
        return nullptr;
    }

    // ---- the player's side -------------------------------------------------------------
    virtual int playerLevel() { return 1; }
    virtual std::string playerSkillName() { return ""; }
    virtual int skillLevel(const std::string& skill) {
        (void)skill;
        return 0;
    }
    // The "killing-instinct" status settings of a skill level (duration, criticalModifier, criticalDamage).
    virtual nlohmann::json killingInstinct(int level) {
        (void)level;
        return nullptr;
    }
    virtual bool isOnSummon() { return false; } // the djinn handler's summon flag
    // The current section is a tutorial step of the dungeon (never cleared, a free revive).
    virtual bool isTutorialSection() { return false; }
    // A mirage ally called by the hero's skill: {x, y, level, mirageDuration, isHeadingLeft, stats}.
    virtual void addMirageAlly(const nlohmann::json& params) { (void)params; }
    // The revive item: dead allies start their revival; how many did.
    virtual int reviveAllies() { return 0; }
    virtual bool hasDjinn(const std::string& name) {
        (void)name;
        return false;
    }
    virtual void gainExp(double exp) { (void)exp; }
    // An enemy of a kind added to the current section at one level, held like the others
    // while a summon holds them; null when none can be.
    virtual Creature* addEnemy(const std::string& kind, double x, double y, int level, bool isDungeonBoss) {
        (void)kind;
        (void)x;
        (void)y;
        (void)level;
        (void)isDungeonBoss;
        return nullptr;
    }
    virtual void removeEnemy(Creature& enemy) { (void)enemy; }
    // A summon holds the enemies (and allies and gates) until it ends.
    virtual void holdForSummon(bool on) { (void)on; }

    // ---- the camera ------------------------------------------------------------------------
    // The field point at the middle of the screen.
    virtual platform::Point cameraCentre() { return {0, 0}; }
    // Where a field x shows on the screen ("corner", "center"), and whether a
    // group stands at the map's left or right edge ("border"); none without a camera.
    virtual std::optional<std::string> cameraPositionOf(double x) {
        (void)x;
        return std::nullopt;
    }
    virtual std::optional<std::string> cameraIsOnBorder(const platform::DisplayObject& group) {
        (void)group;
        return std::nullopt;
    }
    // The field's horizontal scroll: a field x plus this is its x on the screen.
    virtual double fieldScrollX() { return 0; }
    virtual void summonFlash() {}
    // The cover over the field turned to a colour and faded out.
    virtual void flash(const std::string& colour, double ms) {
        (void)colour;
        (void)ms;
    }
    virtual void shake(double ms) { (void)ms; }
    virtual void chasePlayer() {}
    virtual void setEnableCombo(Creature& source, bool on) {
        (void)source;
        (void)on;
    }
    virtual void unlockEnemy(const std::string& kind, bool isDungeonBoss) {
        (void)kind;
        (void)isDungeonBoss;
    }

    // ---- field services ------------------------------------------------------------------
    virtual void playHitDieSound(const std::string& kind, const std::string& what) {
        (void)kind;
        (void)what;
    }
    virtual void playBGM(const std::string& name) { (void)name; }
    // A body from the physics table entry; null when the entry is missing. A
    // hit body rides on its creature's shadow body, the carrier.
    virtual platform::BodyPtr createBody(const platform::DisplayPtr& object, const std::string& physicData,
                                         const std::string& mode, int groupIndex,
                                         const platform::BodyPtr& carrier = nullptr) {
        (void)object;
        (void)physicData;
        (void)mode;
        (void)groupIndex;
        (void)carrier;
        return nullptr;
    }

    // The records a kill sends, kept with their room from one kill to the next: a
    // blow in a crowd fells several (see Tools/KeptRecord.h).
    struct KillRecords {
        nlohmann::json score, orb, kill, quest, miniMap, drop, removed;
    };
    KillRecords killRecords;

protected:
    std::vector<Creature*> keptAllies_;
};

} // namespace Script::Game::Fields
