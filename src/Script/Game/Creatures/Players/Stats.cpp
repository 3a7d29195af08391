/*
 * Holds the hero's progress and works out what follows from it. Base stats and modifiers feed
 * `countExtendedStats`, which refreshes the derived values, keeps the shares of HP and SP and
 * restarts the SP timer. `newGame` and `load` therefore share an order: equipment and quick slots,
 * then base stats, then the recount, then full HP and SP. Experience runs through the table of the
 * stats module, and level-ups grant points that `gainBase` and `gainSkill` spend. The regeneration
 * timers run in battle scenes and are rebuilt when the scene or a rate may have changed.
 */
#include "Script/Game/Creatures/Players/Stats.h"

#include <algorithm>
#include <cmath>

#include "platform/JsonReader.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Creatures/Players/SkillHandler.h"
#include "Script/Game/Field.h"
#include "Script/Game/Fields/DroppedNames.h"
#include "Script/Game/Fields/SlotRecord.h"
#include "Script/Game/HUD.h"
#include "Script/Scene.h"
#include "Text/Dictionary.h"
#include "Text/ItemList.h"
#include "Text/SkillList.h"
#include "Text/NewGameState.h"

namespace Script::Game::Creatures::Players {

namespace {
using ojson = nlohmann::ordered_json;
using Component::GainValue;

// The stats bought with points, which are also their keys in the saved record. "level" is kept out
// because it costs no points and has limits of its own.
constexpr const char* kBase[] = {"str", "dex", "int", "vit"};

// Accepts one digit from 1 up to the number of slots; "", "0" and "12" are refused.
bool isQuickSlotName(const std::string& slot) {
    return slot.size() == 1 && slot[0] >= '1' && slot[0] < '1' + Stats::QUICK_SLOTS;
}

bool namesItemOrSkill(const std::string& name, bool isSkill) {
    return isSkill ? ::Text::SkillList::instance().row(name) != nullptr : ::Text::ItemList::instance().row(name) != nullptr;
}

// A mark that is not a true boolean does not count, so such a record is kept.
bool isDeleted(const ojson& record) {
    auto d = record.find("deleted");
    return d != record.end() && d->is_boolean() && d->get<bool>();
}

// Without a field or its timer the clock reads 0.
double playClockNow() {
    if (scene.Field && scene.Field->PlayTimer) return static_cast<double>(scene.Field->PlayTimer->now());
    return 0;
}

std::vector<std::string> arenaListFor(const std::string& mode) {
    std::vector<std::string> out;
    const auto& ngs = Text::NewGameState::get();
    auto a = ngs.find("arenaState");
    if (a == ngs.end() || !a->is_object()) return out;
    auto m = a->find(mode);
    if (m == a->end() || !m->is_array()) return out;
    for (auto& v : *m)
        if (v.is_string()) out.push_back(v.get<std::string>());
    return out;
}

const ojson& buildSetting(const char* key) {
    // Static, so the reference returned for a missing or malformed setting stays valid after the
    // call.
    static const ojson empty = ojson::object();
    const auto& ngs = Text::NewGameState::get();
    auto it = ngs.find(key);
    return it != ngs.end() && it->is_object() ? *it : empty;
}
} // namespace

Stats::Stats(const std::string& statsModule) : Component::Stats(statsModule) {}

// The timer callbacks hold `this`, so the timers are cancelled before the object goes.
Stats::~Stats() {
    for (auto* t : {&spRegenTimer, &hpRegenTimer})
        if (*t) platform::timers().cancel(*t);
}

// ---- life cycle ----------------------------------------------------------------

void Stats::reset(std::optional<int> lvl) {
    Component::Stats::reset(lvl);
    statPoint = static_cast<int>(Text::NewGameState::number("statPoint", 0));
    abilityPoint = static_cast<int>(Text::NewGameState::number("abilityPoint", 0));
    wantedPoint = std::max(0.0, Text::NewGameState::number("wantedPoint", 0));
    arenaState = arenaListFor(Text::NewGameState::text("gameMode", "menu"));
    soul = 0;
    resetSpRegen();
    resetHpRegen();
}

void Stats::newGame() {
    arenaState = arenaListFor("new-game");
    // A second new game in one run starts bare: what the last one wore goes first.
    for (auto& [slot, record] : equipments.items())
        if (record.is_object() && record.contains("name") && record["name"].is_string())
            removeModifier(slot + "-" + record["name"].get<std::string>());
    // Emptied after the loop above, which needs the slot and item names to rebuild the modifier
    // ids that `defaultEquip` made.
    equipments = ojson::object();
    defaultEquip();
    defaultQuickSlot();
    platform::JsonReader<ojson> base(buildSetting("baseStats"), "Text.NewGameState baseStats");
    for (const char* b : kBase) baseStats[b] = base[b].integer(1, 1, 9999);
    baseStats["level"] = base["level"].integer(1, 1, topLevel());
    // Starts at the threshold of the starting level, so a hero who begins at a higher level does
    // not have less experience than that level asks for.
    exp = expAt(level());
    // Has to come before the two lines below: the full HP and SP depend on the base stats just
    // set. The recount keeps the old shares, and the lines below then fill both up.
    countExtendedStats();
    variableStats["hp"] = getFullHP();
    variableStats["sp"] = getFullSP();
}

void Stats::save(ojson& record) const {
    record["soul"] = soul;
    record["statPoint"] = statPoint;
    record["abilityPoint"] = abilityPoint;
    record["wantedPoint"] = wantedPoint;
    record["arenaState"] = arenaState;
    // Slots marked as deleted, or holding something other than a record, are left out of the save.
    auto kept = [](const ojson& slots) {
        ojson out = ojson::object();
        for (auto& [k, v] : slots.items())
            if (v.is_object() && !isDeleted(v)) out[k] = v;
        return out;
    };
    record["equipments"] = kept(equipments);
    // The HUD holds the quick slots the player edits; `quicks` is only what was read.
    if (scene.HUD) {
        ojson fromHud = ojson::object();
        const auto& slots = scene.HUD->quickSlots();
        // Slots count from 0 here but from 1 in the record, so index 0 is saved as "1". Empty ones
        // are skipped.
        for (size_t i = 0; i < slots.size(); ++i)
            if (slots[i] && !slots[i]->isEmpty()) fromHud[std::to_string(i + 1)] = slots[i]->toJson();
        record["quicks"] = fromHud;
    } else {
        record["quicks"] = kept(quicks);
    }
    record["level"] = level();
    record["exp"] = exp;
    for (const char* b : kBase) record[b] = static_cast<int>(getBase(b));
}

void Stats::load(const ojson& record) {
    platform::JsonReader<ojson> in(record, "Player record");
    // A key the record lacks keeps what the hero has, and says so.
    auto missing = [&](const char* key) {
        // Returns true when the key is absent, so each caller reads the value only when it is
        // there.
        if (in[key].exists()) return false;
        platform::log().warning("Player record: \"" + std::string(key) + "\" is missing; the present value is kept");
        return true;
    };
    if (!missing("soul")) soul = in["soul"].number(soul, 0);
    if (!missing("statPoint")) statPoint = in["statPoint"].integer(statPoint, 0, 1000000);
    if (!missing("abilityPoint")) abilityPoint = in["abilityPoint"].integer(abilityPoint, 0, 1000000);
    if (!missing("wantedPoint")) wantedPoint = in["wantedPoint"].number(wantedPoint, 0, MAX_WANTED);
    if (!missing("arenaState")) {
        if (in["arenaState"].isArray()) {
            arenaState.clear();
            Fields::DroppedNames notText("Player record: arenaState", "entry that is not text", "entries that are not text");
            // Entries of the wrong kind are skipped and gathered into one report; the list keeps
            // the order of the rest.
            in["arenaState"].forEachItem([&](size_t, const platform::JsonReader<ojson>& a) {
                if (a.isText()) arenaState.push_back(a.json().template get<std::string>());
                else if (a.exists()) notText.add(platform::detail::jsonShort(a.json().dump()));
            });
            notText.report();
        } else {
            in["arenaState"].text(); // logs the wrong kind
        }
    }
    // Slot records without an item name cannot be equipped; the others are read as written.
    auto slots = [&](const char* key) -> std::optional<ojson> {
        // No value means that the key is absent, while an empty record means that it is there but
        // holds nothing usable. For the quick slots, the first keeps the present ones and the
        // second clears them.
        if (missing(key)) return std::nullopt;
        if (!in[key].isObject()) {
            platform::log().warning("Player record: \"" + std::string(key) + "\" is not a record; it is left empty");
            return ojson::object();
        }
        const bool isQuick = std::string(key) == "quicks";
        ojson out = ojson::object();
        // Each kind of refusal is one line for the record however many slots it takes.
        const std::string where = "Player record: " + std::string(key);
        const std::string range = " no quick slot (1 to " + std::to_string(QUICK_SLOTS) + ")";
        Fields::DroppedNames notSlots(where, "key that is" + range, "keys that are" + range);
        Fields::DroppedNames noItem(where, "slot that names no item", "slots that name no item");
        Fields::DroppedNames neither(where, "slot that holds no item or skill", "slots that hold no item or skill");
        in[key].forEachMember([&](const std::string& slot, const platform::JsonReader<ojson>& r) {
            if (isQuick && !isQuickSlotName(slot)) {
                notSlots.add(slot);
                return;
            }
            if (!r.isObject() || !r["name"].isText()) {
                noItem.add(slot);
                return;
            }
            if (isQuick && !namesItemOrSkill(r["name"].text(), r["isSkill"].isFlag() && r["isSkill"].flag(false))) {
                neither.add(slot + ": " + r["name"].text());
                return;
            }
            ojson rec = r.json();
            // Numbers the slots turn into whole counts and clock readings are cut to what they can hold.
            auto cut = [&](const char* k, double def, double hi) {
                if (!r[k].exists()) return;
                const double c = r[k].number(def, 0, hi);
                // Rewritten just when the reader's answer differs from what is stored, so a valid
                // record keeps its number exactly as written.
                if (!r[k].isNumber() || c != r[k].json().template get<double>()) rec[k] = c;
            };
            cut("time", 0, Fields::SlotRecord::MAX_TIME);
            if (isQuick) cut("num", 1, Fields::SlotRecord::MAX_STACK_EVER);
            out[slot] = std::move(rec);
        });
        notSlots.report();
        noItem.report();
        neither.report();
        return out;
    };
    // Both sets are read and checked before anything worn is taken off.
    auto savedEquipments = slots("equipments");
    auto savedQuicks = slots("quicks");

    // Comes before the equipment is put on, since `defaultEquip` adds a modifier for each known
    // item and the old ones would otherwise still count.
    removeAllModifier();
    equipments = ojson::object();
    defaultEquip(savedEquipments ? *savedEquipments : ojson::object());
    // `defaultQuickSlot` writes the slots it is given and leaves the others, so the old ones go
    // first when the record brings its own.
    if (savedQuicks) quicks = ojson::object();
    defaultQuickSlot(savedQuicks ? *savedQuicks : quicks);

    if (!missing("level")) baseStats["level"] = in["level"].integer(level(), 1, topLevel());
    if (!missing("exp")) exp = in["exp"].number(exp, 0, maxExp());
    for (const char* b : kBase)
        if (!missing(b)) baseStats[b] = in[b].integer(static_cast<int>(getBase(b)), 1, 1000000);
    // The derived stats need the new equipment and base stats, so the recount waits for both. The
    // hero then starts with full HP and SP, whatever was left when saving.
    countExtendedStats();
    variableStats["hp"] = getFullHP();
    variableStats["sp"] = getFullSP();
}

// `load` sets no upper limit on soul, as the cap can depend on the djinn skills. Call this once
// those are in place, or the cap without them is applied.
void Stats::settleLoadedSoul() {
    const double cap = std::max(0.0, soulCap());
    if (soul <= cap) return;
    platform::log().warning("Player record: \"soul\" " + platform::detail::jsonNumber(soul) + " is above the cap " +
                            platform::detail::jsonNumber(cap) + "; the cap is used");
    soul = cap;
}

void Stats::pause() {
    // The timers are paused and not cancelled, so the handles stay valid for `resume`.
    Component::Stats::pause();
    for (auto* t : {&spRegenTimer, &hpRegenTimer})
        if (*t) platform::timers().pause(*t);
}

void Stats::resume() {
    Component::Stats::resume();
    for (auto* t : {&spRegenTimer, &hpRegenTimer})
        if (*t) platform::timers().resume(*t);
}

// ---- reading ----------------------------------------------------------------------

// The table is read where it stands: the HUD asks for it every frame.
const nlohmann::json* Stats::expTable() const {
    // The answer is kept per stats module, a missing table included, and is looked up again when
    // `stats` points elsewhere. The pointer leads into the module's `raw` data, so it holds only
    // while that data is not changed.
    if (tableOf_ == stats) return table_;
    auto it = stats->raw.find("expTable");
    tableOf_ = stats;
    table_ = it != stats->raw.end() && it->is_array() ? &*it : nullptr;
    return table_;
}

int Stats::topLevel() const {
    const auto* t = expTable();
    if (!t || t->size() < 2) return 1;
    // The last entry is the end of the top level and not a level of its own: a table of 101
    // entries gives 100 levels. A missing or too short table gives 1.
    return static_cast<int>(t->size()) - 1;
}

double Stats::maxExp() const {
    // Where the table ends; past it experience has no meaning.
    const double top = expAt(topLevel() + 1);
    // The fallback keeps the limit finite when the last entry is 0 or no number.
    return std::isfinite(top) && top > 0 ? top : 1e15;
}

double Stats::expAt(int lvl) const {
    // Level n stands at index n - 1, and levels outside the table are held to its ends: with [0,
    // 100, 250], level 2 needs 100 and level 9 still gives 250. An entry that is not a number
    // becomes infinity, so that level cannot be reached.
    const auto* table = expTable();
    if (!table || table->empty()) {
        platform::log().once(platform::LogLevel::Error, "player-exp-table",
                             "Stats module " + stats->path + " has no expTable; the hero cannot level");
        return lvl <= 1 ? 0 : std::numeric_limits<double>::infinity();
    }
    const auto& t = *table;
    size_t at = static_cast<size_t>(std::clamp(lvl, 1, static_cast<int>(t.size())) - 1);
    return t[at].is_number() ? t[at].get<double>() : std::numeric_limits<double>::infinity();
}

double Stats::get(const std::string& name) const { return get(name, std::nullopt); }

double Stats::get(const std::string& name, std::optional<int> lvl) const {
    // "fullexp" is the threshold of the next level and "prevexp" that of the present one. A level
    // passed in is used as it is for both, without the step of one.
    if (name == "fullexp") return expAt(lvl.value_or(level() + 1));
    if (name == "prevexp") return expAt(lvl.value_or(level()));
    if (name == "soul") return soul;
    if (name == "statPoint") return statPoint;
    if (name == "abilityPoint") return abilityPoint;
    if (name == "wantedPoint") return wantedPoint;
    if (name == "exp") return exp;
    // The two that default to 1 are factors, for which 0 would mean no speed at all.
    if (name == "attackSpeed" || name == "walkSpeed" || name == "speedModifier" || name == "movementSpeed")
        return otherNumber(name, name == "attackSpeed" || name == "speedModifier" ? 1 : 0);
    return Component::Stats::get(name);
}

// ---- gains -------------------------------------------------------------------------

void Stats::gainEXP(Component::GainValue gain) {
    // `mul` is a bonus on `add`: 100 with 0.5 gives 150.
    exp += gain.add + gain.mul * gain.add;
    int levelled = 0;
    // The top level ends the loop; experience past it is kept for the record.
    while (level() < topLevel() && get("fullexp") <= exp) {
        // The points are added first, so the check for an affordable skill below already counts
        // them.
        statPoint += POINTS_PER_LEVEL;
        abilityPoint += POINTS_PER_LEVEL;
        // This moves `level()` on, and with it the threshold the loop tests. With a table of [0,
        // 100, 250, 500] and 260 experience, a level 1 hero passes 100 and 250 and stops at level
        // 3, the top.
        gainBase("level", 1);
        ++levelled;
        bool canUpgrade = player && abilityPoint >= player->SkillHandler->getMinApCost();
        scene.dispatchEvent("updatePlayerHUD",
                            {{"notifications", {{"ability-point", canUpgrade}, {"stat-point", true}}}});
        if (player) player->SkillHandler->update(*player);
    }
    // The effects, the message and the quest trigger below come once per gain, with the final
    // level, however many levels were passed.
    if (!levelled) return;
    const int now = level();
    scene.dispatchEvent("addAllyLevel", {{"level", now}});
    scene.dispatchEvent("taskQuestTrigger", {{"category", "levelup"}, {"currentLevel", now}});
    if (player) {
        // The absolute value keeps the height positive for a sprite flipped by a negative scale.
        double height = player->sprite ? player->sprite->height() * std::abs(player->sprite->yScale) : 0;
        Component::EffectConfig up;
        up.y = -height;
        up.blendMode = platform::BlendMode::Add;
        player->displayEffect("level-up", up);
        // The burst goes where the hero stood, though it may have moved since.
        double x0 = player->getX(), y0 = player->getY();
        // The callback runs later and may outlive this object; the expired mark tells it not to
        // touch the player.
        std::weak_ptr<int> alive = life_;
        Player* p = player;
        platform::timers().performWithDelay(
            650,
            [p, alive, x0, y0, height](const platform::TimerEvent&) {
                if (alive.expired()) return;
                Component::EffectConfig burst;
                // The effect is placed relative to the hero, so the distance walked since is taken
                // off: from 100 to 130 gives -30, which is the old spot again.
                burst.x = x0 - p->getX();
                burst.y = -1.4 * height + (y0 - p->getY());
                burst.blendMode = platform::BlendMode::Add;
                p->displayEffect("explosive", burst);
            },
            1, life_);
        player->world.playSound("lvl-up");
    }
    scene.dispatchEvent("displayAlertMessage",
                        {{"text", Text::D().longOf("Stats1", now)}, {"mode", "notification"}, {"hideDelay", 3000}});
    platform::log().info("LV UP: " + std::to_string(now));
}

// The skill's value replaces the standard cap and is not added to it. Without a player the
// standard one holds.
double Stats::soulCap() const {
    if (player)
        if (auto v = player->world.djinn().skillValue("ziv", 3)) return *v;
    return SOUL_CAP;
}

// The cap is kept at 0 or more because `std::clamp` needs its upper limit not to lie below the
// lower one.
void Stats::gainSoul(double n) { soul = std::clamp(soul + n, 0.0, std::max(0.0, soulCap())); }

// Pays all or nothing: a price above the present soul changes nothing and returns false.
bool Stats::spendSoul(double n) {
    if (n > soul) return false;
    soul -= n;
    return true;
}

void Stats::gainWanted(double n) { wantedPoint = std::max(0.0, wantedPoint + n); }

// Takes the points for a skill in the same all-or-nothing way; raising the skill itself is left to
// the caller.
bool Stats::gainSkill(int n) {
    if (n > abilityPoint) return false;
    abilityPoint -= n;
    return true;
}

// A level is added free of charge, while the other stats cost one point for each step. A negative
// n gives points back, as `resetAllStat` uses it. When the points do not suffice, the stat stays
// as it is, but the recount still runs.
void Stats::gainBase(const std::string& name, int n) {
    if (name == "level") {
        baseStats["level"] += n;
    } else if (n <= statPoint) {
        statPoint -= n;
        baseStats[name] = std::max(1.0, getBase(name) + n);
        if (statPoint == 0) scene.dispatchEvent("updatePlayerHUD", {{"notifications", {{"stat-point", false}}}});
    }
    countExtendedStats();
}

void Stats::resetAllStat() {
    // The missing shares are taken before the stats drop, since the full values change with them.
    // 150 of 200 HP gives 0.25 missing.
    double hpMissing = getFullHP() > 0 ? 1 - getHP() / getFullHP() : 0;
    double spMissing = getFullSP() > 0 ? 1 - getSP() / getFullSP() : 0;
    // Brings each stat down to 1 and refunds the rest: 15 becomes 1 and returns 14 points.
    for (const char* b : kBase) gainBase(b, -(static_cast<int>(getBase(b)) - 1));
    scene.dispatchEvent("updatePlayerHUD", {{"notifications", {{"stat-point", statPoint > 0}}}});
    if (!player) return;
    // Two updates in a row: the first goes up by a factor of 1, the second down by the missing
    // share noted above, so their order matters.
    player->updateStats({{"category", "var"},
                         {"immediate", true},
                         {"value", {{"hp", {{"add", 0}, {"mul", 1}}}, {"sp", {{"add", 0}, {"mul", 1}}}}}});
    player->updateStats({{"category", "var"},
                         {"immediate", true},
                         {"value", {{"hp", {{"add", 0}, {"mul", -hpMissing}}}, {"sp", {{"add", 0}, {"mul", -spMissing}}}}}});
}

void Stats::resetAllSkill() {
    // The handler resets the skills and returns the points to give back.
    if (player) abilityPoint += player->SkillHandler->resetAllSkill(*player);
    scene.dispatchEvent("updatePlayerHUD", {{"notifications", {{"ability-point", abilityPoint > 0}}}});
    for (auto it = quicks.begin(); it != quicks.end();) {
        // `erase` returns the entry after the removed one, so the iterator moves on by itself only
        // when nothing is erased. Items keep their slots.
        if (it->is_object() && it->value("isSkill", false)) it = quicks.erase(it);
        else ++it;
    }
}

void Stats::countExtendedStats() {
    // The shares are read before the derived stats change. At 150 of 200 HP, a new full value of
    // 301 gives floor(0.75 * 301) = 225. A full value of 0 counts as a share of 1, which avoids a
    // division by zero.
    double hpShare = getFullHP() > 0 ? getHP() / getFullHP() : 1;
    double spShare = getFullSP() > 0 ? getSP() / getFullSP() : 1;
    for (Component::StatId e : Component::EXTENDED_STAT_IDS) extendedStats[e] = count(e);
    variableStats[Component::StatId::HP] = std::floor(hpShare * getFullHP());
    variableStats[Component::StatId::SP] = std::floor(spShare * getFullSP());
    // The regeneration rate may have changed with the stats, and the timer's interval is fixed
    // when it starts.
    resetSpRegen();
}

std::map<std::string, double> Stats::countExtendedStatsTemp(const std::map<std::string, int>& changeStat) {
    // A preview for a planned change: the base stats are altered in place, counted and put back
    // below. Leaving between the two loops would make the change permanent.
    for (auto& [k, v] : changeStat) baseStats[k] += v;
    std::map<std::string, double> out;
    for (Component::StatId e : Component::EXTENDED_STAT_IDS) out[Component::statName(e)] = getExtended(e, count(e));
    // `extendedStats` is not touched here, so `getFullHP` still gives the present value and the
    // share is the true one. It is then applied to the previewed full value.
    out["hp"] = std::floor((getFullHP() > 0 ? getHP() / getFullHP() : 1) * out["fullhp"]);
    out["sp"] = std::floor((getFullSP() > 0 ? getSP() / getFullSP() : 1) * out["fullsp"]);
    for (auto& [k, v] : changeStat) baseStats[k] -= v;
    return out;
}

// ---- modifiers, equipment, quick slots ---------------------------------------------------

void Stats::addModifier(const std::string& id, const Component::StatsModifier& modifier, Creature* who) {
    Component::Stats::addModifier(id, modifier, who ? who : player);
    // A modifier can alter the SP rate, so the timer is rebuilt here and on removal.
    resetSpRegen();
}

bool Stats::removeModifier(const std::string& id, Creature* who, Component::StatsModifier* removed) {
    const bool was = Component::Stats::removeModifier(id, who ? who : player, removed);
    resetSpRegen();
    return was;
}

void Stats::removeAllModifier() {
    // The ids are copied first because removing a modifier changes the map, which would break a
    // loop running over it.
    std::vector<std::string> ids;
    for (auto& [id, m] : modifiers) ids.push_back(id);
    for (auto& id : ids) removeModifier(id);
}

void Stats::defaultEquip(std::optional<ojson> records) {
    const ojson& list = records ? *records : buildSetting("equipments");
    for (auto& [slot, record] : list.items()) {
        if (!record.is_object() || isDeleted(record) || !record.contains("name") || !record["name"].is_string()) continue;
        ojson r = record;
        const std::string item = r["name"].get<std::string>();
        nlohmann::json row = player ? player->world.itemRow(item) : nlohmann::json();
        // A slot takes its own kind only ("ring-1" and "ring-2" take rings).
        const std::string kind = slot == "ring-1" || slot == "ring-2" ? "ring" : slot;
        // An item counts as known when its row has effects. Without a player no row can be read,
        // so items are stored but add nothing.
        const bool known = row.is_object() && row.contains("effects");
        const std::string type = known && row.contains("type") && row["type"].is_string() ? row["type"].get<std::string>() : kind;
        if (player && known && type != kind) {
            platform::log().warning("Player: the equipment slot \"" + slot + "\" holds \"" + item + "\", which " +
                                    "cannot be worn there" +
                                    "; the slot is emptied");
            continue;
        }
        // The id joins slot and item, so the same ring in "ring-1" and "ring-2" gives two separate
        // modifiers. `newGame` builds the same id to remove it; change both together.
        if (known) addModifier(slot + "-" + item, Component::StatsModifier::fromJson(row["effects"]));
        else
            platform::log().once(platform::LogLevel::Warning, "player-equip-unknown:" + item,
                                 "Player: the equipped \"" + item + "\" (" + slot + ") names no item of the item table; it adds nothing");
        if (!r.contains("time") || !r["time"].is_number()) r["time"] = playClockNow();
        // A worn item is one piece, whatever count the record held.
        r["num"] = 1;
        equipments[slot] = r;
    }
}

void Stats::defaultQuickSlot(std::optional<ojson> records) {
    // The skill handler is brought up to date before the slots, which may hold skills, are filled.
    if (player) player->SkillHandler->update(*player);
    ojson list = records ? *records : buildSetting("quicks");
    for (auto& [slot, record] : list.items()) {
        if (!record.is_object() || isDeleted(record)) continue;
        ojson r = record;
        if (!r.contains("time") || !r["time"].is_number()) r["time"] = playClockNow();
        quicks[slot] = r;
    }
}

// ---- regeneration and combat ------------------------------------------------------------

void Stats::resetSpRegen() { restartRegen(spRegenTimer, false); }
void Stats::resetHpRegen() { restartRegen(hpRegenTimer, true); }

// Cancels the old timer and starts a fresh one, so the wait begins anew at each call. Outside
// battle, without a player or with no positive rate, no timer is left running.
void Stats::restartRegen(platform::TimerHandle& timer, bool isHp) {
    bool wasPaused = timer && timer->paused;
    if (timer) platform::timers().cancel(timer);
    timer.reset();
    if (!player || player->world.sceneKind() != Fields::SceneKind::Battle) return;
    double rate = getExtended(isHp ? Component::StatId::RegenHP : Component::StatId::RegenSP);
    // Written this way round so that a rate that is not a number stops here as well.
    if (!(rate > 0)) return;
    // The rate divides the period: a rate of 2 ticks twice as often as 1. The 0 makes the timer
    // repeat without end.
    timer = platform::timers().performWithDelay(
        REGEN_PERIOD / rate, [this, isHp](const platform::TimerEvent&) { regenTick(isHp); }, 0, life_);
    // A change of stats during a pause must not set regeneration going, so the new timer takes
    // over the paused state.
    if (wasPaused) platform::timers().pause(timer);
}

void Stats::regenTick(bool isHp) {
    if (!player || player->world.sceneKind() != Fields::SceneKind::Battle) {
        // The battle is over: the restart cancels this timer and, finding no battle scene, makes
        // no new one.
        isHp ? resetHpRegen() : resetSpRegen();
        return;
    }
    if (isHp) {
        if (player->isDead()) return;
        // One hundredth of full HP per tick, so the rate changes how often it comes and not how
        // much. A dead hero gains none.
        gain(Component::StatId::HP, GainValue{getFullHP() / 100, 0});
    } else {
        // A fifth of `Sty`, rounded up and not below 0: 12 gives 2.4, so 3 SP.
        gain(Component::StatId::SP, GainValue{std::max(0.0, std::ceil(getExtended(Component::StatId::Sty) * 0.2)), 0});
    }
    player->updateHUD();
}

bool Stats::isCurrentAttackCritical() {
    // One roll is kept until `isOtherFrame` is set again, so repeated questions about the same
    // attack get the same answer. The roll runs from 1 to 100: a rate of 25 succeeds on 1 to 25,
    // and 0 cannot succeed.
    if (isOtherFrame) {
        long roll = platform::rng().random(1, 100);
        currentAttackCritical = static_cast<double>(roll) <= getCRI();
        isOtherFrame = false;
    }
    return currentAttackCritical;
}

} // namespace Script::Game::Creatures::Players
