/*
 * Keeps the set of status effects on one creature and answers the questions combat asks of them. A
 * static table maps each status name to a row number. Items live in slots_ by that number and are
 * made on first use, then kept and switched on and off rather than deleted. setStatus activates an
 * item and lists it in active_ and activeItems_; stepItems then advances the listed items each
 * frame, and the combat hooks and queries reach them through group lists turned into row numbers.
 * Equipment adds two further stores, per-status modifiers and attack or defend buff tables, which
 * defaultEquip fills from a save or the new-game state. An item that ends by itself may stay
 * listed, so readers test isActive as well.
 */
#include "Script/Game/Creatures/Component/Status.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>

#include "platform/Clock.h"
#include "platform/DataModules.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "Script/Game/Creature.h"
#include "Script/Game/Creatures/Component/StatusList/Assured.h"
#include "Script/Game/Creatures/Component/StatusList/Bleeded.h"
#include "Script/Game/Creatures/Component/StatusList/Blessed.h"
#include "Script/Game/Creatures/Component/StatusList/Blinded.h"
#include "Script/Game/Creatures/Component/StatusList/BloodThirsted.h"
#include "Script/Game/Creatures/Component/StatusList/Burned.h"
#include "Script/Game/Creatures/Component/StatusList/Concealed.h"
#include "Script/Game/Creatures/Component/StatusList/Cursed.h"
#include "Script/Game/Creatures/Component/StatusList/Dashed.h"
#include "Script/Game/Creatures/Component/StatusList/Freezed.h"
#include "Script/Game/Creatures/Component/StatusList/Hastened.h"
#include "Script/Game/Creatures/Component/StatusList/Hexed.h"
#include "Script/Game/Creatures/Component/StatusList/Immunized.h"
#include "Script/Game/Creatures/Component/StatusList/Invulnerabled.h"
#include "Script/Game/Creatures/Component/StatusList/Poisoned.h"
#include "Script/Game/Creatures/Component/StatusList/Protected.h"
#include "Script/Game/Creatures/Component/StatusList/Stunned.h"
#include "Script/Game/Creatures/Component/StatusList/TableStatus.h"
#include "Script/Game/Creatures/Component/StatusList/Tuned.h"
#include "Script/Game/Creatures/Component/StatusList/VenomTouched.h"
#include "Script/Game/Creatures/Component/StatusList/Special/Dedwened.h"
#include "Script/Game/Creatures/Component/StatusList/Special/Eurysacesed.h"
#include "Script/Game/Creatures/Component/StatusList/Special/ExpDoubled.h"
#include "Script/Game/Creatures/Component/StatusList/Special/NorthernStared.h"
#include "Script/Game/Creatures/Component/StatusList/Special/OrnamentalKrised.h"
#include "Script/Game/Creatures/Component/StatusList/Special/Ouroborosed.h"
#include "Script/Game/Creatures/Component/StatusList/Special/RingofAmuned.h"
#include "Script/Game/Creatures/Component/StatusList/Special/RingofIsised.h"
#include "Script/Game/Creatures/Component/StatusList/Special/RingoftheUndeaded.h"
#include "Script/Game/Creatures/Component/StatusList/Special/SealofSolomoned.h"
#include "Script/Game/Creatures/Component/StatusList/Special/SoulEatered.h"
#include "Script/Game/Creatures/Component/StatusList/Special/StealthRinged.h"

namespace Script::Game::Creatures::Component {

using namespace StatusList;
using namespace StatusList::Special;
using json = nlohmann::json;

namespace {

using Maker = std::unique_ptr<StatusItem> (*)(Fields::World&);
template <class T> Maker make() {
    // The lambda captures nothing, so it converts to the plain function pointer Maker and a table
    // row needs no allocation for it.
    return [](Fields::World& world) -> std::unique_ptr<StatusItem> { return std::make_unique<T>(world); };
}

// A row without a maker is played by the table status of its name.
struct Row {
    // The key used by saves, groups and setStatus. It must be unique: rowOf() keeps the first row
    // of a repeated name, so a later one could not be reached by name.
    const char* name;
    Maker maker;
    // Passed on through setAsVariant(), so one class can play both copies of an equipped item,
    // such as "dedwen-ed" and "dedwen-ed-2".
    bool variant = false;
    // Passed on through setAsTemporary(). It tells "expdoubled" from "vibrant-ring-ed", which is
    // played by the same class without the flag.
    bool temporary = false;
};

// A row's position is its identity at run time: the index into slots_ and the bit number in
// questionRows_. Everything is derived from the names at startup, so rows may be moved, but there
// may be no more than 64 of them. The order also decides which active item inflictBuff asks first.
const std::vector<Row>& table() {
    static const std::vector<Row> rows = {
        {"assured", make<Assured>()},
        {"bleeded", make<Bleeded>()},
        {"blessed", make<Blessed>()},
        {"blinded", make<Blinded>()},
        {"bloodthirsted", make<BloodThirsted>()},
        {"buffed", nullptr},
        {"burned", make<Burned>()},
        {"concealed", make<Concealed>()},
        {"constricted", nullptr},
        {"curebleeded", nullptr},
        {"cursed", make<Cursed>()},
        {"dashed", make<Dashed>()},
        {"focused", nullptr},
        {"freezed", make<Freezed>()},
        {"hexed", make<Hexed>()},
        {"honed", nullptr},
        {"hastened", make<Hastened>()},
        {"immunized", make<Immunized>()},
        {"invulnerabled", make<Invulnerabled>()},
        {"killing-instinct", nullptr},
        {"poisoned", make<Poisoned>()},
        {"protected", make<Protected>()},
        {"pumped", nullptr},
        {"snaked", nullptr},
        {"stunned", make<Stunned>()},
        {"tuned", make<Tuned>()},
        {"venomtouched", make<VenomTouched>()},
        {"expdoubled", make<ExpDoubled>(), false, true},
        {"dedwen-ed", make<Dedwened>()},
        {"dedwen-ed-2", make<Dedwened>(), true},
        {"vibrant-ring-ed", make<ExpDoubled>()},
        {"vibrant-ring-ed-2", make<ExpDoubled>(), true},
        {"ouroboros-ed", make<Ouroborosed>()},
        {"ouroboros-ed-2", make<Ouroborosed>(), true},
        {"eurysaces-ed", make<Eurysacesed>()},
        {"eurysaces-ed-2", make<Eurysacesed>(), true},
        {"soul-eater-ed", make<SoulEatered>()},
        {"soul-eater-ed-2", make<SoulEatered>(), true},
        {"ring-of-isis-ed", make<RingofIsised>()},
        {"ring-of-isis-ed-2", make<RingofIsised>(), true},
        {"ring-of-amun-ed", make<RingofAmuned>()},
        {"ring-of-amun-ed-2", make<RingofAmuned>(), true},
        {"stealth-ring-ed", make<StealthRinged>()},
        {"stealth-ring-ed-2", make<StealthRinged>(), true},
        {"northern-star-ed", make<NorthernStared>()},
        {"northern-star-ed-2", make<NorthernStared>(), true},
        {"seal-of-solomon-ed", make<SealofSolomoned>()},
        {"ornamental-kris-ed", make<OrnamentalKrised>()},
        {"ornamental-kris-ed-2", make<OrnamentalKrised>(), true},
        {"ring-of-the-undead-ed", make<RingoftheUndeaded>()},
        {"ring-of-the-undead-ed-2", make<RingoftheUndeaded>(), true},
    };
    return rows;
}

// Named lists of statuses that share a behaviour. Each name listed here must also be a row of
// table(), because rowsOf() looks it up with at() and throws on one it can't find. The order
// within a list is kept, which matters where a result depends on the item before, as in
// getDamageModifier.
const std::map<std::string, std::vector<std::string>>& groups() {
    static const std::map<std::string, std::vector<std::string>> g = [] {
        std::map<std::string, std::vector<std::string>> m = {
            {"ATTACK_EVENT_LISTENER", {"bloodthirsted"}},
            {"DEFEND_EVENT_LISTENER", {"assured", "protected"}},
            {"IMMOBILIZED", {"constricted"}},
            {"SILENCED", {"snaked"}},
            {"PARALYZED", {"freezed", "stunned"}},
            {"CANT_RESTORE_HP", {"ring-of-the-undead-ed", "ring-of-the-undead-ed-2"}},
            {"CANT_RESTORE_SP", {"ring-of-the-undead-ed", "ring-of-the-undead-ed-2"}},
            {"MODIFY_DAMAGE", {"protected", "bleeded", "eurysaces-ed", "eurysaces-ed-2"}},
            {"CANT_BE_ATTACKED", {"concealed", "dashed", "invulnerabled"}},
            {"HEAL_ON_SKILL", {"concealed"}},
            {"HEAL_ON_DAMAGE", {"concealed", "invulnerabled"}},
            {"HEAL_ON_ENTERING_PORTAL", {"stunned"}},
            {"HEAL_ON_DUNGEON_CLEAR", {"expdoubled"}},
            {"DIMA_MODIFIERS", {"dedwen-ed", "dedwen-ed-2"}},
            {"SOUL_MODIFIERS", {"soul-eater-ed", "soul-eater-ed-2"}},
            {"CRITICAL_MODIFIERS", {"ring-of-amun-ed", "ring-of-amun-ed-2"}},
            {"DJINN_EXP_MODIFIERS", {"ornamental-kris-ed", "ornamental-kris-ed-2"}},
            {"PLAYER_EXP_MODIFIERS", {"vibrant-ring-ed", "vibrant-ring-ed-2", "expdoubled"}},
            {"ORB_HP_REGEN_MODIFIERS", {"ring-of-the-undead-ed", "ring-of-the-undead-ed-2"}},
            {"ORB_SP_REGEN_MODIFIERS", {"ring-of-the-undead-ed", "ring-of-the-undead-ed-2"}},
        };
        // The equipment statuses and the timed experience bonus survive resets.
        auto& keep = m["CANT_BE_RESET"];
        // The search needs the hyphen: "dedwen-ed" and "dedwen-ed-2" match, while "concealed" and
        // "killing-instinct" do not. A new status with "-ed" in its name is therefore kept through
        // resets without being listed by hand.
        for (auto& r : table()) {
            std::string n = r.name;
            if (n == "expdoubled" || n.find("-ed") != std::string::npos) keep.push_back(n);
        }
        return m;
    }();
    return g;
}

} // namespace

// An unknown list name gives a shared empty vector, so the returned reference is valid in either
// case and lives as long as the program.
const std::vector<std::string>& Status::group(const std::string& listName) {
    static const std::vector<std::string> none;
    auto it = groups().find(listName);
    return it == groups().end() ? none : it->second;
}

const std::vector<std::string>& Status::names() {
    static const std::vector<std::string> n = [] {
        std::vector<std::string> v;
        for (auto& r : table()) v.push_back(r.name);
        return v;
    }();
    return n;
}

// The body runs before the members are destroyed, so by the time slots_ frees the items they are
// already off and hold no creature.
Status::~Status() {
    for (auto& f : flashes_) f->dispose();
    // Items end without touching a creature that is going away.
    for (auto& [n, it] : made()) {
        it->isActive = false;
        it->object = nullptr;
    }
}

namespace {
// Name to row number, built once. The table is complete before the first lookup, since building
// the map calls table() itself.
const std::map<std::string, size_t>& rowOf() {
    static const std::map<std::string, size_t> rows = [] {
        std::map<std::string, size_t> m;
        for (size_t i = 0; i < table().size(); ++i) m.emplace(table()[i].name, i);
        return m;
    }();
    return rows;
}
// The group lists as table rows, so the frame's checks never look a name up.
enum class Group : uint8_t {
    AttackEventListener,
    DefendEventListener,
    Immobilized,
    Silenced,
    Paralyzed,
    CantRestoreHp,
    CantRestoreSp,
    ModifyDamage,
    CantBeAttacked,
    HealOnSkill,
    HealOnDamage,
    HealOnEnteringPortal,
    HealOnDungeonClear,
    DimaModifiers,
    SoulModifiers,
    CriticalModifiers,
    DjinnExpModifiers,
    PlayerExpModifiers,
    OrbHpRegenModifiers,
    OrbSpRegenModifiers,
    CantBeReset,
    Count
};
// Must stand in the same order as Group, because rowsOf() pairs them by position. The
// static_assert below checks only the length: two swapped names would compile and give each group
// the other's statuses.
constexpr const char* GROUP_NAMES[] = {
    "ATTACK_EVENT_LISTENER",
    "DEFEND_EVENT_LISTENER",
    "IMMOBILIZED",
    "SILENCED",
    "PARALYZED",
    "CANT_RESTORE_HP",
    "CANT_RESTORE_SP",
    "MODIFY_DAMAGE",
    "CANT_BE_ATTACKED",
    "HEAL_ON_SKILL",
    "HEAL_ON_DAMAGE",
    "HEAL_ON_ENTERING_PORTAL",
    "HEAL_ON_DUNGEON_CLEAR",
    "DIMA_MODIFIERS",
    "SOUL_MODIFIERS",
    "CRITICAL_MODIFIERS",
    "DJINN_EXP_MODIFIERS",
    "PLAYER_EXP_MODIFIERS",
    "ORB_HP_REGEN_MODIFIERS",
    "ORB_SP_REGEN_MODIFIERS",
    "CANT_BE_RESET"};
static_assert(std::size(GROUP_NAMES) == static_cast<size_t>(Group::Count));

// Resolves all the groups on the first call and afterwards only indexes an array. Rows come in the
// order of the group's list, not of the table: ModifyDamage gives protected before bleeded, though
// bleeded is the earlier row.
const std::vector<size_t>& rowsOf(Group g) {
    static const auto all = [] {
        std::array<std::vector<size_t>, static_cast<size_t>(Group::Count)> a;
        for (size_t i = 0; i < a.size(); ++i)
            for (auto& n : Status::group(GROUP_NAMES[i])) a[i].push_back(rowOf().at(n));
        return a;
    }();
    return all[static_cast<size_t>(g)];
}
} // namespace

Status::Status(Fields::World& world) : world_(world) {
    // The masks are shared by all creatures and filled once, by the first Status constructed. Bit
    // r stands for table row r: "freezed" is row 13 and "stunned" row 24, so Paralyzed has bits 13
    // and 24 set. The 1 is widened to 64 bits before the shift, as rows past 31 would overflow an
    // int.
    static const bool filled = [] {
        const std::pair<Question, Group> asked[] = {
            {Question::Paralyzed, Group::Paralyzed},         {Question::Immobilized, Group::Immobilized},
            {Question::Silenced, Group::Silenced},           {Question::CantRestoreHp, Group::CantRestoreHp},
            {Question::CantRestoreSp, Group::CantRestoreSp}, {Question::CantBeAttacked, Group::CantBeAttacked}};
        for (auto [q, g] : asked)
            for (size_t r : rowsOf(g)) questionRows_[static_cast<size_t>(q)] |= uint64_t{1} << r;
        return true;
    }();
    (void)filled;
    initialize();
}

std::optional<size_t> Status::tableRow(const std::string& statusName) {
    auto it = rowOf().find(statusName);
    if (it == rowOf().end()) return std::nullopt;
    return it->second;
}

// Null covers three cases alike: a row beyond the slots, an item never made, and one that is off.
// Callers can loop over a group without making any item.
StatusItem* Status::activeAt(size_t row) const {
    return row < slots_.size() && slots_[row] && slots_[row]->isActive ? slots_[row].get() : nullptr;
}

// Fills an empty slot. item() calls it only when the slot holds nothing; making a second item for
// a row would free the first while activeItems_ might still point to it. It is const because
// reading through item() may have to create, hence the const_cast for the back pointer.
StatusItem* Status::make(size_t row) const {
    auto& r = table()[row];
    std::unique_ptr<StatusItem> it;
    // A row with no maker relies on statusRow() having an entry of the same name, as the result is
    // dereferenced at once.
    if (r.maker) it = r.maker(world_);
    else it = std::make_unique<TableStatus>(world_, *statusRow(r.name));
    // The flags go on before initialize(), so that it runs with them already in place.
    if (r.variant) it->setAsVariant();
    if (r.temporary) it->setAsTemporary();
    it->initialize();
    it->setStatusComponent(const_cast<Status*>(this), row);
    slots_[row] = std::move(it);
    return slots_[row].get();
}

// A snapshot in row order, with the names. Loops over it call into items, and an item made
// meanwhile changes slots_ but not the list being walked.
std::vector<std::pair<std::string, StatusItem*>> Status::made() const {
    std::vector<std::pair<std::string, StatusItem*>> v;
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i]) v.emplace_back(table()[i].name, slots_[i].get());
    return v;
}

// Back to a state with no items at all, unlike reset(), which keeps them. The pointers in
// activeItems_ refer to items owned by slots_, so the two have to be emptied together.
void Status::initialize() {
    slots_.clear();
    onRows_ = 0;
    assert(table().size() <= 64 && "a bit of onRows_ for each table row");
    slots_.resize(table().size());
    active_.clear();
    activeItems_.clear();
    modifiers_.clear();
    attackBuffs_.clear();
    defendBuffs_.clear();
}

// Makes the item if the row has none yet, so null means only that the name is no row of the table.
// Use is() to ask without creating.
StatusItem* Status::item(const std::string& statusName) const {
    auto it = rowOf().find(statusName);
    if (it == rowOf().end() || it->second >= slots_.size()) return nullptr;
    return slots_[it->second] ? slots_[it->second].get() : make(it->second);
}

bool Status::is(const std::string& statusName) const {
    // Asking does not make an item: one never made is not on.
    auto row = rowOf().find(statusName);
    if (row == rowOf().end() || row->second >= slots_.size() || !slots_[row->second]) return false;
    return slots_[row->second]->isActive;
}

bool Status::isStatusAvailable(const std::string& statusName) const { return rowOf().count(statusName) > 0; }

std::vector<std::string> Status::activeNames() const {
    std::vector<std::string> v;
    // Names stay in active_ after an item has ended by itself, so each is checked again here.
    for (auto& n : active_)
        if (is(n)) v.push_back(n);
    return v;
}

// ---- save, load and equipment ------------------------------------------------------

void Status::load(Creature& player, const json& savedPlayer) {
    // Active items must go off before the equipment is put back. Otherwise "dedwen-ed" would still
    // be on, and the single saved "dedwen" would be taken for a second copy and given
    // "dedwen-ed-2".
    for (auto& [n, it] : made())
        if (it->isActive) it->deactivate();
    modifiers_.clear();
    active_.clear();
    activeItems_.clear();
    attackBuffs_.clear();
    defendBuffs_.clear();
    // A save without equipments yields an empty object, not an absent value, so defaultEquip puts
    // on nothing instead of falling back to the new-game equipment.
    json eq = savedPlayer.is_object() && savedPlayer.contains("equipments") ? savedPlayer["equipments"] : json::object();
    defaultEquip(player, eq);
}

void Status::newGame(Creature& player) { defaultEquip(player); }

void Status::defaultEquip(Creature& player, std::optional<json> equipments) {
    json eq;
    if (equipments) eq = *equipments;
    else if (auto s = platform::data().get("Text.NewGameState"); s && s->contains("equipments"))
        eq = json::parse((*s)["equipments"].dump());
    if (!eq.is_object()) return;
    for (auto& [slot, record] : eq.items()) {
        // Slots whose record is marked deleted remain in the save but count as empty.
        if (!record.is_object() || record.value("deleted", false)) continue;
        std::string itemName = record.value("name", record.value("id", std::string()));
        if (itemName.empty()) continue;
        json row = world_.itemRow(itemName);
        if (row.is_object()) {
            if (auto sm = row.find("statusModifier"); sm != row.end()) {
                // The ids built here are the keys removeModifier needs later. For item "sword" in
                // slot "weapon", a list of two gives "weapon-sword-1" and "weapon-sword-2", while
                // a single object gives "weapon-sword" with no number.
                if (sm->is_array()) {
                    for (size_t i = 0; i < sm->size(); ++i)
                        addModifier(slot + "-" + itemName + "-" + std::to_string(i + 1), (*sm)[i]);
                } else {
                    addModifier(slot + "-" + itemName, *sm);
                }
            }
            if (row.contains("possBuffs") || row.contains("defendBuffs"))
                addEquipmentBuff(itemName, row.value("possBuffs", json()), row.value("defendBuffs", json()));
        }
        // The first copy of an item asks for the "-ed" status; a second copy finds that one on and
        // asks for "-ed-2". A third changes nothing. Where the table has no "-ed-2" row, as for
        // "seal-of-solomon-ed", the second copy adds nothing either.
        std::string first = itemName + "-ed", second = itemName + "-ed-2";
        if (isStatusAvailable(first) && !is(first)) player.setStatus(first);
        else if (is(first) && isStatusAvailable(second) && !is(second)) player.setStatus(second);
    }
}

// Stored by status first and then by id, so several pieces of equipment can modify one status. The
// same id under the same status overwrites its data. A record without a string statusName is
// dropped silently, and one without data is stored as an empty object.
void Status::addModifier(const std::string& id, const json& statusModifier) {
    if (!statusModifier.is_object() || !statusModifier.contains("statusName") || !statusModifier["statusName"].is_string())
        return;
    modifiers_[statusModifier["statusName"].get<std::string>()][id] = statusModifier.value("data", json::object());
}

// Takes out the first entry with this id, going through the statuses in name order, and returns it
// in the shape addModifier accepts. The status may be left with an empty map, which getModifiers
// returns just like an unknown status.
std::optional<json> Status::removeModifier(const std::string& id) {
    for (auto& [statusName, byId] : modifiers_) {
        auto it = byId.find(id);
        if (it == byId.end()) continue;
        json out = {{"statusName", statusName}, {"data", it->second}};
        byId.erase(it);
        return out;
    }
    return std::nullopt;
}

// The reference points into modifiers_, so it must not be held across load() or a full reset(),
// which clear the map.
const std::map<std::string, json>& Status::getModifiers(const std::string& statusName) const {
    // A crowd's every tick and setting asks: an empty map is found with no name compared.
    static const std::map<std::string, json> none;
    auto it = modifiers_.find(statusName);
    return it == modifiers_.end() ? none : it->second;
}

void Status::addEquipmentBuff(const std::string& name, const json& attack, const json& defend) {
    // Files the table under the lowest free number: a first "sword" becomes "sword-1", the next
    // "sword-2". The two lists count separately, and a table that is no object takes no number, so
    // an item with only attack buffs leaves the defend list alone.
    auto file = [&](std::vector<std::pair<std::string, json>>& list, const json& table) {
        if (!table.is_object()) return;
        for (int n = 1;; ++n) {
            std::string id = name + "-" + std::to_string(n);
            if (std::none_of(list.begin(), list.end(), [&](auto& e) { return e.first == id; })) {
                list.emplace_back(id, table);
                return;
            }
        }
    };
    file(attackBuffs_, attack);
    file(defendBuffs_, defend);
}

std::optional<json> Status::removeEquipmentBuff(const std::string& name) {
    // Counts up from 1 to the end of the unbroken run and removes that last entry. With "sword-1"
    // to "sword-3" filed it takes "sword-3", so no gap opens and the next copy is "sword-3" again.
    // Nothing happens when number 1 is absent.
    auto takeLastOfRun = [&](std::vector<std::pair<std::string, json>>& list) -> std::optional<json> {
        auto has = [&](int n) {
            std::string id = name + "-" + std::to_string(n);
            return std::find_if(list.begin(), list.end(), [&](auto& e) { return e.first == id; });
        };
        if (has(1) == list.end()) return std::nullopt;
        int n = 1;
        while (has(n + 1) != list.end()) ++n;
        auto it = has(n);
        json out = it->second;
        list.erase(it);
        return out;
    };
    auto a = takeLastOfRun(attackBuffs_);
    auto d = takeLastOfRun(defendBuffs_);
    // Both tables are removed, but only one is returned: the defend table if there was one, else
    // the attack table.
    return d ? d : a;
}

// ---- setting and clearing ----------------------------------------------------------

bool Status::setStatus(Creature& creature, const std::string& statusName, const json& params) {
    auto* it = item(statusName);
    if (!it) {
        platform::log().warning("Status: unknown status \"" + statusName + "\" not set on " + creature.name);
        return false;
    }
    const json p = params.is_object() ? params : json::object();
    // Read before activate() turns the item on; the sound below depends on whether this is a new
    // status or a repeat.
    const bool wasActive = it->isActive;
    const bool result = it->activate(creature, p);
    // A refused activation leaves the lists, the sound and any opposing status as they were.
    if (!result) return false;
    // A status set again, or set after ending by itself, may still be listed. Without this check
    // its item would be stepped twice a frame.
    if (std::find(active_.begin(), active_.end(), statusName) == active_.end()) {
        active_.push_back(statusName);
        activeItems_.push_back(it);
    }
    if (!p.value("silence", false)) {
        const double now = platform::frameClock().nowMs();
        auto play = [&] { world_.playSound(statusName); };
        if (!wasActive) {
            play();
            it->lastPlayed = now;
        } else if (!it->lastPlayed || now - *it->lastPlayed > 500) {
            // Re-applied: the sound restarts, but not again within 500 ms.
            world_.stopSound(statusName);
            play();
            // The time moves on only when the sound is really played. A status re-applied every
            // 200 ms thus sounds at 0, 600 and 1200 ms, rather than falling silent for as long as
            // the repeats go on.
            it->lastPlayed = now;
        }
    }
    auto end = [&](const char* other) {
        if (auto* o = item(other); o && o->isActive) o->clear();
    };
    // Burning and freezing end each other, whichever comes last. The other two pairs work one way:
    // concealed ends invulnerabled, but setting invulnerabled leaves concealed on.
    if (statusName == "burned") end("freezed");
    else if (statusName == "freezed") end("burned");
    else if (statusName == "curebleeded") end("bleeded");
    else if (statusName == "concealed") end("invulnerabled");
    return true;
}

void Status::removeStatus(Creature&, const std::string& statusName) {
    auto* it = item(statusName);
    if (!it) {
        platform::log().warning("Status: unknown status \"" + statusName + "\" cannot be removed");
        return;
    }
    // Only the listing is dropped. The item itself stays in its slot, off, and the next setStatus
    // uses it again.
    it->clear();
    active_.erase(std::remove(active_.begin(), active_.end(), statusName), active_.end());
    activeItems_.erase(std::remove(activeItems_.begin(), activeItems_.end(), it), activeItems_.end());
}

// Switches off the active items outside CANT_BE_RESET. A partial reset also keeps the equipment's
// modifiers; the attack and defend buff tables stay in both cases.
void Status::reset(bool partial) {
    const auto& keep = group("CANT_BE_RESET");
    for (auto& [n, it] : made())
        if (it->isActive && std::find(keep.begin(), keep.end(), n) == keep.end()) it->deactivate();
    if (!partial) modifiers_.clear();
}

void Status::healOnEnteringPortal() {
    for (size_t r : rowsOf(Group::HealOnEnteringPortal))
        if (auto* it = activeAt(r)) it->clear();
}

void Status::healOnDungeonClear() {
    for (size_t r : rowsOf(Group::HealOnDungeonClear))
        if (auto* it = activeAt(r)) it->clear();
}

// ---- combat hooks -------------------------------------------------------------------

std::optional<BuffRecord> Status::inflictBuff() {
    // The items in their rows' order, read in place: every blow asks.
    for (const auto& it : slots_)
        if (it && it->isActive)
            if (auto b = it->inflictBuff()) return b;
    // Equipment is asked only when no active item gave a buff. Tables go in the order they were
    // filed, the entries of each are drawn for one by one, and the first success ends the search,
    // so a blow inflicts at most one buff.
    for (auto& [id, table] : attackBuffs_)
        for (auto& [name, chances] : table.items()) {
            // Only the first element of the list is the chance in percent; a missing or
            // non-numeric one reads as 0.
            long chance = chances.is_array() && !chances.empty() && chances[0].is_number() ? chances[0].get<long>() : 0;
            if (platform::rng().random(1L, 100L) < chance) return BuffRecord{name, nullptr};
        }
    return std::nullopt;
}

void Status::attackEvent(Creature* attacker, Creature* defender, double damage) {
    for (size_t r : rowsOf(Group::AttackEventListener))
        if (auto* it = activeAt(r)) it->attackEvent(attacker, defender, damage);
}

// Listeners hear the blow before the statuses that damage ends are cleared. Both steps also happen
// for projectiles; only the answering buff from equipment needs a direct blow and an attacker that
// has a status component.
void Status::defendEvent(Creature* attacker, Creature* defender, double damage, bool isCritical, bool isProjectile) {
    for (size_t r : rowsOf(Group::DefendEventListener))
        if (auto* it = activeAt(r)) it->defendEvent(attacker, defender, damage, isCritical, isProjectile);
    for (size_t r : rowsOf(Group::HealOnDamage))
        if (auto* it = activeAt(r)) it->clear();
    if (isProjectile || !attacker || !attacker->status) return;
    for (auto& [id, table] : defendBuffs_)
        for (auto& [name, chances] : table.items()) {
            long chance = chances.is_array() && !chances.empty() && chances[0].is_number() ? chances[0].get<long>() : 0;
            if (platform::rng().random(1L, 100L) < chance) {
                BuffRecord buff{name, nullptr};
                HitConfig cfg;
                cfg.showDamage = false;
                // The buff travels on a hit of 0 damage with its number hidden. The return that
                // follows limits the answer to one buff per blow.
                attacker->getHit(0, &buff, &cfg);
                return;
            }
        }
}

void Status::skillEvent(Creature*) {
    for (size_t r : rowsOf(Group::HealOnSkill))
        if (auto* it = activeAt(r)) it->clear();
}

// ---- queries ------------------------------------------------------------------------

double Status::getDamageModifier(double damage, bool percentage) {
    // Each item is given the original damage and the total so far, so its share can depend on
    // those before it and the group's order counts. The result is the change, not the changed
    // damage.
    double total = 0;
    for (size_t r : rowsOf(Group::ModifyDamage))
        if (auto* it = activeAt(r)) total += it->getDamageModifier(damage, total, percentage);
    return total;
}

// Adds up what the group's active items make of the same starting value; none sees another's
// result. For a value of 100 and items answering 10 and 20 it returns 30, the change alone. No
// value gives 0. The group comes as a number because Group is local to this source file.
template <class Fn> double Status::sum(uint8_t listGroup, std::optional<double> value, Fn fn) {
    if (!value) return 0;
    double total = 0;
    for (size_t r : rowsOf(static_cast<Group>(listGroup)))
        if (auto* it = activeAt(r)) total += fn(*it, *value);
    return total;
}

double Status::getDimaDropChange(std::optional<double> v) {
    return sum(static_cast<uint8_t>(Group::DimaModifiers), v, [](StatusItem& i, double x) { return i.calculateDimaDropChange(x); });
}
double Status::getPlayerExpChange(std::optional<double> v) {
    return sum(static_cast<uint8_t>(Group::PlayerExpModifiers), v, [](StatusItem& i, double x) { return i.calculatePlayerExpChange(x); });
}
double Status::getDjinnExpChange(std::optional<double> v) {
    return sum(static_cast<uint8_t>(Group::DjinnExpModifiers), v, [](StatusItem& i, double x) { return i.calculateDjinnExpChange(x); });
}
double Status::getSoulOnAttack(std::optional<double> v, bool isCritical) {
    return sum(static_cast<uint8_t>(Group::SoulModifiers), v, [isCritical](StatusItem& i, double x) { return i.calculateSoulOnAttack(x, isCritical); });
}
double Status::getOrbHPRegenPercentage(std::optional<double> v) {
    return sum(static_cast<uint8_t>(Group::OrbHpRegenModifiers), v, [](StatusItem& i, double x) { return i.calculateOrbHPRegenPercentage(x); });
}
double Status::getOrbSPRegenPercentage(std::optional<double> v) {
    return sum(static_cast<uint8_t>(Group::OrbSpRegenModifiers), v, [](StatusItem& i, double x) { return i.calculateOrbSPRegenPercentage(x); });
}

bool Status::isCriticalAttack(bool isCritical) {
    // A blow that is critical already is not put to the items at all.
    if (isCritical) return true;
    for (size_t r : rowsOf(Group::CriticalModifiers))
        if (auto* it = activeAt(r); it && it->isCriticalAttack()) return true;
    return false;
}

// Makes the item if the creature never bled. The pointer is used unchecked because "bleeded" is a
// row of the table.
int Status::getBleededLv() const { return item("bleeded")->getLv(); }

// ---- frame and pause ------------------------------------------------------------------

bool Status::stepItems(Creature& creature, double timeMs) {
    // An item may end (or another be set) during its step: walk by index.
    std::optional<bool> eventScene;
    // The size is read again on each pass, so an item appended during a step is itself stepped in
    // the same frame. Entries that have ended are passed over.
    for (size_t i = 0; i < activeItems_.size(); ++i)
        if (activeItems_[i]->isActive) activeItems_[i]->enterFrame(creature, timeMs, eventScene);
    for (auto it = flashes_.begin(); it != flashes_.end();) {
        auto& f = *it;
        f->enterFrame(creature.isHeadingLeft, timeMs);
        // A one-shot flash is done once its animation has run its length.
        bool done = f->isDisposed() || !f->animation || f->animation->current(1).empty();
        // Track 1 carries the flash. It is done when the track's time reaches the animation's
        // length, or when the rig has no animation of that name, so a flash with nothing to play
        // does not stay in the list.
        if (!done && f->bonefxObj) {
            const auto* a = f->bonefxObj->data().findAnimation(f->animation->current(1));
            done = !a || f->animation->trackTime(1) >= a->duration;
        }
        if (done) {
            f->dispose();
            it = flashes_.erase(it);
        } else {
            ++it;
        }
    }
    return false;
}

// The effects of the items on whose next step reaches them.
template <class Fn> void Status::eachSteppingEffect(Fn fn) const {
    // An item may have no effect object, so that is tested before anything is asked of it. The
    // four prefetch calls below share this filter and differ only in what they request.
    for (const auto* it : activeItems_)
        if (it->bonefxWrapper && it->effectStepsNextFrame()) fn(*it->bonefxWrapper);
}

void Status::prefetchEffects() const {
    eachSteppingEffect([](const Tools::BonefxWrapper& w) { w.prefetchStep(); });
}
void Status::prefetchRigs() const {
    eachSteppingEffect([](const Tools::BonefxWrapper& w) { w.prefetchRig(); });
}
void Status::prefetchShown() const {
    eachSteppingEffect([](const Tools::BonefxWrapper& w) { w.prefetchShown(); });
}
void Status::prefetchMade() const {
    eachSteppingEffect([](const Tools::BonefxWrapper& w) { w.prefetchMade(); });
}

// Takes over ownership; stepItems plays the flash, then disposes of it and frees it.
void Status::holdResistFlash(std::unique_ptr<Tools::BonefxWrapper> flash) { flashes_.push_back(std::move(flash)); }

void Status::pause() {
    // Goes through every item made, including those that are off, and resume() covers the same
    // set.
    for (auto& [n, it] : made()) it->pause();
    for (auto& f : flashes_) f->pause();
}

void Status::resume() {
    for (auto& [n, it] : made()) it->resume();
    for (auto& f : flashes_) f->resume();
}

} // namespace Script::Game::Creatures::Component
