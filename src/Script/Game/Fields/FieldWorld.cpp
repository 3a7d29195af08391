/*
 * Answers what creatures and battle code ask of their surroundings on behalf of the field.
 * Requests for the HUD, the djinn, the creature managers and the sparks go to the object in that
 * slot, or to one shared Least object that gives neutral answers. Fight requests go to Battle,
 * which reaches through the field to its managers and falls back to null, zero, false or an empty
 * list when one is not there. Slots are borrowed pointers looked at on every call, so a neighbour
 * may come or go during the life of a FieldWorld.
 */
#include "Script/Game/Fields/FieldWorld.h"

#include "Script/Game/Creatures/Breakable.h"

#include "Script/Game/Creatures/Ally.h"
#include "Script/Game/Creatures/Players/Stats.h"

#include "platform/DataModules.h"
#include "platform/JsonBuild.h"
#include "platform/Log.h"
#include "Script/Game/Creatures/Enemy.h"
#include "Script/Game/Creatures/NPC.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Creatures/Players/DjinnHandler.h"
#include "Script/Game/Field.h"
#include "Script/Game/Fields/DungeonManager.h"
#include "Script/Scene.h"
#include "Text/Dictionary.h"
#include "Script/Game/Creatures/Players/SkillHandler.h"
#include "Text/EnemyList.h"
#include "Text/SkillList.h"

namespace Script::Game::Fields {

// The once-key joins neighbour and message, so calls sharing both share one log line: showing,
// hiding and blinking a status icon without a HUD log a single entry between them, while the SP
// bar gets its own.
void FieldWorld::absent(const char* neighbour, const char* what) {
    platform::log().once(platform::LogLevel::Info, std::string("world-absent:") + neighbour + ":" + what,
                         std::string("World: no ") + neighbour + " yet; " + what);
}

// The answers for the neighbours that are not there: nothing shown, nothing
// changed, no value; each says so once.
struct FieldWorld::Least final : HudSide, DjinnSide, CreatureManagersSide, SparkSide {
    bool tutorialState(const std::string&) const override {
        absent("HUD", "no tutorial state is set");
        return false;
    }
    bool isStatusIconAvailable(const std::string&) const override {
        absent("HUD", "status icons are not shown");
        return false;
    }
    void showStatusIcon(Creature&, const std::string&) override { absent("HUD", "status icons are not shown"); }
    void hideStatusIcon(Creature&, const std::string&) override { absent("HUD", "status icons are not shown"); }
    void blinkStatusIcon(const std::string&, double) override { absent("HUD", "status icons are not shown"); }
    // This and resumeStatusBlink stay silent, as there is no blinking icon to hold or restart
    // without a HUD.
    void pauseStatusBlink() override {}
    void resumeStatusBlink() override {}
    bool isSummoning() const override {
        absent("HUD", "no summon is under way");
        return false;
    }
    void closeSummonPad() override { absent("HUD", "there is no summon pad to close"); }
    platform::Group* behindHUD() override {
        absent("HUD", "nothing is drawn behind it");
        return nullptr;
    }
    void blinkSpBar() override { absent("HUD", "the SP bar does not blink"); }
    // An empty optional means that no djinn supplies a value, which a caller can tell apart from a
    // value of 0.
    std::optional<double> skillValue(const std::string&, int) const override {
        absent("djinn handler", "no djinn is in an active slot");
        return std::nullopt;
    }
    void changeAtNextFrame(Creature&, const std::string&) override {
        absent("enemy or ally manager", "state changes of managed creatures wait");
    }
    void returnFromHex(const nlohmann::json&, double, double, double) override {
        absent("enemy manager", "a hexed enemy does not come back");
    }
    void removeToad(Creature&) override { absent("enemy manager", "a toad is not removed"); }
    void displaySpark(Creature&) override { absent("spark manager", "sparks are not shown"); }
};

// What the field itself answers for a fight.
struct FieldWorld::Battle final : BattleSide {
    explicit Battle(Field& f) : field(f) {}
    Field& field;
    nlohmann::json unlocked_, gained_; // the records a kill sends, kept with their room
    const std::string& section() const override { return scene.section; }
    void unlockEnemy(const std::string& kind, bool isDungeonBoss) override {
        // Field by field, into the room of the last one: a kill sends it.
        if (!unlocked_.is_object()) unlocked_ = nlohmann::json::object();
        platform::keepString(unlocked_["enemyName"], kind);
        unlocked_["isDungeonBoss"] = isDungeonBoss;
        // The record is moved into the dispatch and the returned one is stored back, which is how
        // its room is reused. Dropping the assignment would leave a moved-from value here; the
        // is_object test above rebuilds the record if what came back is no object.
        unlocked_ = scene.dispatchEvent("unlockEnemy", std::move(unlocked_));
    }
    // Without a hero, or without a current skill, the answer is an empty string, so comparisons
    // with a skill name simply fail.
    std::string playerSkillName() override {
        return field.Player ? field.Player->SkillHandler->getSkillName().value_or("") : "";
    }
    // Level 0 stands in for a missing hero; HitChecker::afterHit grants killing-instinct only
    // above 0.
    int skillLevel(const std::string& skill) override {
        return field.Player ? field.Player->SkillHandler->getLevel(skill) : 0;
    }
    // All or nothing: a missing row, or one of the three values missing at this level, gives null.
    // HitChecker::afterHit tests for an object before it sets the status, so a partial record
    // never reaches the hero.
    nlohmann::json killingInstinct(int level) override {
        const auto* row = Text::SkillList::instance().row("killing-instinct");
        if (!row) return nullptr;
        auto duration = row->value("killingInstinctDuration", level);
        auto modifier = row->value("criticalModifier", level);
        auto damage = row->value("criticalDamage", level);
        if (!duration || !modifier || !damage) return nullptr;
        return {{"duration", *duration}, {"criticalModifier", *modifier}, {"criticalDamage", *damage}};
    }
    void addMirageAlly(const nlohmann::json& params) override {
        if (field.AllyManager) field.AllyManager->addMirage(params);
    }
    // Returns a list of the caller's own, so hits that add or remove allies do not disturb a loop
    // over it. alliesInPlace avoids that new list but has a shorter-lived result.
    std::vector<Creature*> allies() override {
        if (!field.AllyManager) return {};
        return field.AllyManager->creatures();
    }
    // Refills one kept list and returns a reference to it. The next call clears that list, so a
    // caller must not hold the reference across another call or run nested loops over it.
    const std::vector<Creature*>& alliesInPlace() override {
        keptAllies_.clear();
        if (field.AllyManager) field.AllyManager->creaturesInto(keptAllies_);
        return keptAllies_;
    }
    int playerLevel() override { return field.Player && field.Player->playerStats ? field.Player->playerStats->level() : 1; }
    // Only an Ally is switched; for another creature the cast gives null and nothing happens.
    // HitChecker::checkEnemyCollision relies on this, as it passes the hero here as well as
    // allies.
    void setEnableCombo(Creature& source, bool on) override {
        if (auto* ally = dynamic_cast<Creatures::Ally*>(&source)) ally->setEnableCombo(on);
    }
    // A kill by the hero or an ally: the hero's experience, its modifiers applied.
    void gainExp(double exp) override {
        // Zero or negative experience is dropped here, so a victim worth nothing causes no stats
        // update.
        if (!field.Player || exp <= 0) return;
        // The fixed part of the record is built once and later kills change only the amount. A
        // kill worth 12 sends {"category": "exp", "exp": {"add": 12}}.
        if (!gained_.is_object()) {
            gained_ = nlohmann::json::object();
            gained_["category"] = "exp";
            gained_["exp"] = nlohmann::json::object();
        }
        gained_["exp"]["add"] = exp;
        field.Player->updateStats(gained_);
    }
    int reviveAllies() override { return field.AllyManager ? field.AllyManager->reviveDead() : 0; }
    bool isTutorialSection() override { return field.DungeonManager && field.DungeonManager->isOnTutorial().has_value(); }
    std::vector<Creature*> enemies() override {
        if (!field.EnemyManager) return {};
        return {field.EnemyManager->enemies.begin(), field.EnemyManager->enemies.end()};
    }
    int countEnemies(const nlohmann::json& query) override {
        return field.EnemyManager ? field.EnemyManager->countEnemies(query) : 0;
    }
    // Takes its own section and a level range, and announces both display parts to the field: the
    // group for the sorted layer, the body for the bottom one. addEnemy below uses the current
    // section and makes no such announcement itself.
    Creature* spawnEnemy(const std::string& section, const std::string& kind, double x, double y, int minLevel,
                         int maxLevel) override {
        if (!field.EnemyManager) return nullptr;
        auto* e = field.EnemyManager->addEnemy(section, kind, x, y, minLevel, maxLevel);
        if (!e) return nullptr;
        field.somethingAdded("sorted", e->group);
        field.somethingAdded("bottom", e->body);
        return e;
    }
    std::vector<Creature*> gates() override {
        if (!field.SummonGateManager) return {};
        return {field.SummonGateManager->gates.begin(), field.SummonGateManager->gates.end()};
    }
    int soulOrbsLeft() override { return field.OrbManager ? static_cast<int>(field.OrbManager->orbs.size()) : 0; }
    // The manager keeps ownership; the list holds plain pointers that are good only while their
    // NPCs exist, so it should be used at once and not stored.
    std::vector<Creature*> npcs() override {
        std::vector<Creature*> out;
        if (field.NPCManager)
            for (auto& n : field.NPCManager->npcs) out.push_back(n.get());
        return out;
    }
    std::vector<Creature*> breakables() override {
        std::vector<Creature*> out;
        if (field.ItemManager)
            for (auto& b : field.ItemManager->breakables) out.push_back(b.get());
        return out;
    }
    bool isOnSummon() override {
        return field.Player && field.Player->DjinnHandler && field.Player->DjinnHandler->isOnSummon;
    }
    bool hasDjinn(const std::string& name) override {
        return field.Player && field.Player->DjinnHandler && field.Player->DjinnHandler->isAvailable(name);
    }
    // The level is passed as both minimum and maximum, so the enemy gets exactly that level
    // instead of one from a range.
    Creature* addEnemy(const std::string& kind, double x, double y, int level, bool isDungeonBoss) override {
        if (!field.EnemyManager) return nullptr;
        auto* e = field.EnemyManager->addEnemy(scene.section, kind, x, y, level, level, 0, 0, isDungeonBoss);
        // An enemy born while a summon is running missed the earlier holdForSummon call, so the
        // manager's present state is applied to it here.
        if (e && field.EnemyManager->isOnSummon) e->setOnSummon(true);
        return e;
    }
    void removeEnemy(Creature& enemy) override {
        if (field.EnemyManager) field.EnemyManager->removeEnemy(enemy.group.get());
    }
    // Enemies and summon gates are held and released together; the gates take the hold through
    // their event switch. A call with true needs a later call with false to undo it.
    void holdForSummon(bool on) override {
        if (field.EnemyManager) field.EnemyManager->setOnSummon(on);
        if (field.SummonGateManager) field.SummonGateManager->setOnEvent(on);
    }
    platform::Point cameraCentre() override {
        if (!field.Camera) return {0, 0};
        auto [x, y] = field.Camera->getPosition();
        return {x, y};
    }
    std::optional<std::string> cameraPositionOf(double x) override {
        return field.Camera ? field.Camera->positionOf(x) : std::nullopt;
    }
    std::optional<std::string> cameraIsOnBorder(const platform::DisplayObject& group) override {
        return field.Camera ? field.Camera->isOnBorder(group) : std::nullopt;
    }
    double fieldScrollX() override {
        // The camera's host refers to the field group weakly, so the group may be gone while the
        // camera remains; both cases read as a scroll of 0.
        auto* g = field.Camera ? field.Camera->host().field.lock().get() : nullptr;
        return g ? g->x : 0;
    }
    void summonFlash() override {
        if (field.Camera) field.Camera->djinnSummon();
    }
    void flash(const std::string& colour, double ms) override {
        if (field.Camera) field.Camera->fadeIn(colour, ms, false);
    }
    void shake(double ms) override {
        if (field.Camera) field.Camera->vibrate(ms);
    }
    void chasePlayer() override {
        if (field.Camera) field.Camera->chaseCharacter();
    }
    void playHitDieSound(const std::string& kind, const std::string& what) override {
        if (field.MediaManager) field.MediaManager->playHitDieSound(kind, what);
    }
    void playBGM(const std::string& name) override {
        if (field.MediaManager) field.MediaManager->playBGM(name);
    }
    platform::BodyPtr createBody(const platform::DisplayPtr& object, const std::string& physicData,
                                 const std::string& mode, int groupIndex,
                                 const platform::BodyPtr& carrier = nullptr) override {
        // Without physics the creature gets no body, so callers have to accept a null result.
        if (!field.Physics) return nullptr;
        // The physics set-up names the object after the body; a creature keeps its own name.
        const std::string keep = object ? object->name : "";
        auto b = field.Physics->create(object, physicData, physicData, mode, groupIndex, carrier);
        if (object) object->name = keep;
        return b;
    }
};

FieldWorld::FieldWorld(Field& field)
    : field_(field), least_(std::make_unique<Least>()), battle_(std::make_unique<Battle>(field)),
      stage_(makeFieldStage(field)) {}
// Defined here because Least and Battle are complete types only in this source; the unique_ptr
// members could not destroy them from the header.
FieldWorld::~FieldWorld() = default;

// Returns the slot even when it is null, after logging it, so callers test the result before using
// it.
Creature* FieldWorld::player() const {
    if (!playerSlot) absent("player", "creatures aim at nothing and no speed modifier reaches a hero");
    return playerSlot;
}

SceneKind FieldWorld::sceneKind() const { return scene.type; }
bool FieldWorld::isNight() const { return field_.getNoonOrNightPeriod() == "night"; }

void FieldWorld::playSound(const std::string& name) {
    if (field_.MediaManager) field_.MediaManager->playSound(name);
}

void FieldWorld::stopSound(const std::string& name) {
    if (field_.MediaManager) field_.MediaManager->stopSound(name);
}

std::string FieldWorld::words(const std::string& key) const { return Text::Dictionary::instance().words(key); }

// Gives null when the table is absent, is not an object, or lacks the item. Otherwise the row is
// written out and parsed again, so the caller gets a separate plain json value and cannot change
// the table through it.
nlohmann::json FieldWorld::itemRow(const std::string& itemName) const {
    if (!platform::data().exists("Text.ItemList")) {
        absent("item table", "worn items give no status modifiers or buffs");
        return nullptr;
    }
    auto list = platform::data().get("Text.ItemList");
    if (list && list->is_object() && list->contains(itemName)) return nlohmann::json::parse((*list)[itemName].dump());
    return nullptr;
}

// An unknown kind serves as its own display name with an empty boss name, so there is still
// something to show.
std::pair<std::string, std::string> FieldWorld::enemyNames(const std::string& kind) const {
    const auto* row = Text::EnemyList::instance().row(kind);
    if (!row) return {kind, std::string()};
    return {row->displayName, row->bossName.value_or("")};
}

// Returns a usable reference whether or not the slot is filled. Ask again for each use instead of
// keeping it, since a neighbour leaving its slot would make the kept reference stale. The three
// methods below follow the same rule.
HudSide& FieldWorld::hud() { return hudSlot ? *hudSlot : *least_; }
DjinnSide& FieldWorld::djinn() { return djinnSlot ? *djinnSlot : *least_; }
CreatureManagersSide& FieldWorld::creatureManagers() { return managersSlot ? *managersSlot : *least_; }
SparkSide& FieldWorld::sparks() { return sparkSlot ? *sparkSlot : *least_; }
// Battle and stage have no slot: they are made with this object and last as long as it does.
BattleSide& FieldWorld::battle() { return *battle_; }
StageSide& FieldWorld::stage() { return *stage_; }

platform::Group* FieldWorld::layer(const std::string& name) { return field_.layer(name); }
void FieldWorld::somethingAdded(const std::string& mode, const platform::DisplayPtr& object) {
    field_.somethingAdded(mode, object);
}
std::string FieldWorld::noonOrNightPeriod() const { return field_.getNoonOrNightPeriod(); }
bool FieldWorld::hasStarted(const std::string& eventName) const { return field_.hasStarted(eventName); }

// Walks pairs of quest record and name until the name fits, then lets that record alone decide.
// For "active" it passes over locked and available and looks the quest up in active. An unknown
// set name, or no quest manager, gives false.
bool FieldWorld::questIn(const std::string& quest, const std::string& set) const {
    const auto* q = field_.QuestManager.get();
    if (!q) return false;
    for (auto [record, name] : {std::pair{&q->locked, "locked"}, {&q->available, "available"}, {&q->active, "active"},
                                {&q->finished, "finished"}, {&q->completed, "completed"}})
        if (set == name) return record->count(quest) > 0;
    return false;
}

} // namespace Script::Game::Fields
