/*
 * Turns the raw JSON of an ally's creature sheet into a typed record that the fight code can
 * query. The parse runs when the static cache has no entry for the ally's name; later calls with
 * that name share the cached record, and the sheet they pass is not read. Parts that are absent or
 * of the wrong JSON kind are skipped or replaced by defaults. The query methods leave the record
 * unchanged: they turn a roll into a skill name, or match a state, or a sequence and frame,
 * against the tables that load filled.
 */
#include "Script/Game/Creatures/Allies/AllyDescriptor.h"

#include <algorithm>

#include "platform/DataModules.h"
#include "platform/Log.h"

namespace Script::Game::Creatures::Allies {

namespace {
using Json = nlohmann::ordered_json;

// Entries that are not strings are dropped, so the result can be shorter than the array and later
// entries move up an index. Anything but an array gives an empty list.
std::vector<std::string> texts(const Json& j) {
    std::vector<std::string> out;
    if (j.is_array())
        for (auto& v : j)
            if (v.is_string()) out.push_back(v.get<std::string>());
    return out;
}

// An empty result covers both an absent key and a value that is not a number, so a caller can tell
// a written 0 from no value.
std::optional<double> number(const Json& j, const char* key) {
    if (!j.is_object()) return std::nullopt;
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

// A whole number of a range or frame record, kept to what an int holds.
int whole(const Json& j, const char* key, int fallback) {
    auto v = number(j, key);
    if (!v) return fallback;
    // The clamp comes before the cast because converting a double outside int's range is undefined
    // behaviour. The cast drops the fraction: 2.9 gives 2.
    return static_cast<int>(std::clamp(*v, -1e6, 1e6));
}
} // namespace

std::shared_ptr<const AllyDescriptor> AllyDescriptor::load(const std::string& allyName, const CreatureDescriptor& sheet) {
    static platform::DataCache<std::shared_ptr<const AllyDescriptor>> built;
    auto& cache = built.entries();
    if (auto it = cache.find(allyName); it != cache.end()) return it->second;
    auto d = std::make_shared<AllyDescriptor>();
    d->name = allyName;
    d->neverDrags = allyName == "mirage";
    // Stands in when the sheet has no usable source: the lookups below then find nothing and the
    // defaults remain.
    const Json empty = Json::object();
    const Json& j = sheet.source && sheet.source->is_object() ? *sheet.source : empty;
    if (sheet.missing) platform::log().warning("Ally " + allyName + ": no descriptor; it has no combo and no skills");
    if (auto c = j.find("attackCombo"); c != j.end() && c->is_object()) {
        d->attackCombo.attack = texts(c->value("attack", Json::array()));
        d->attackCombo.after = texts(c->value("after", Json::array()));
        const int max = whole(*c, "max", static_cast<int>(d->attackCombo.attack.size()));
        // The combo can't be longer than its list of attacks: with three attacks, a written 5
        // becomes 3, and an absent max also gives 3.
        d->attackCombo.max = std::clamp(max, 0, static_cast<int>(d->attackCombo.attack.size()));
        // A chance that is not a number is stored as 0 instead of being dropped, because the
        // position in this list is the combo step it belongs to.
        if (auto ch = c->find("chance"); ch != c->end() && ch->is_array())
            for (auto& v : *ch) d->attackCombo.chance.push_back(v.is_number() ? v.get<double>() : 0);
    }
    if (auto s = j.find("skills"); s != j.end() && s->is_object())
        for (auto& [name, range] : s->items()) {
            // A range that is neither an object nor a pair of numbers stays 0 to 0. A roll of 1 or
            // more can't hit it, yet the name is stored and isSkill still knows it.
            SkillRange r{name, 0, 0};
            if (range.is_object()) {
                r.low = whole(range, "low", 0);
                // With low at 0, a missing high gives 0 to -1, a range that holds no roll.
                r.high = whole(range, "high", -1);
            } else if (range.is_array() && range.size() == 2 && range[0].is_number() && range[1].is_number()) {
                r.low = static_cast<int>(range[0].get<double>());
                r.high = static_cast<int>(range[1].get<double>());
            }
            d->skills.push_back(r);
        }
    if (auto s = j.find("slashSequence"); s != j.end() && s->is_object())
        for (auto& [seq, rec] : s->items()) {
            if (!rec.is_object()) continue;
            d->slashSequence[seq] = SlashRecord{whole(rec, "frame", 0), number(rec, "x"), number(rec, "y")};
        }
    if (auto s = j.find("dragFrame"); s != j.end() && s->is_object())
        for (auto& [seq, frames] : s->items()) {
            if (!frames.is_object()) continue;
            for (auto& [frame, box] : frames.items()) {
                auto b = Box::fromJson(box);
                char* end = nullptr;
                const long f = std::strtol(frame.c_str(), &end, 10);
                // The whole key must parse as a number: "12" is frame 12, while "12a" stops at the
                // letter and is skipped.
                if (b && end && *end == 0) d->dragFrame[seq][static_cast<int>(f)] = *b;
            }
        }
    if (auto r = j.find("reviveEffectPosition"); r != j.end() && r->is_object())
        d->reviveEffectPosition = {number(*r, "x").value_or(0), number(*r, "y").value_or(0)};
    cache[allyName] = d;
    return d;
}

// Where ranges overlap, the order in the descriptor decides: with 1 to 20 before 15 to 40, a roll
// of 18 takes the first. "default" tells DefaultState::attack to use the plain combo.
std::string AllyDescriptor::getAttack(int roll) const {
    for (auto& s : skills)
        if (s.low <= roll && roll <= s.high) return s.name;
    return "default";
}

// The pointer leads into this record, so it is valid only while the descriptor lives. Null means
// that this frame has no slash.
const SlashRecord* AllyDescriptor::isSlashSequence(const std::string& sequence, int frame) const {
    auto it = slashSequence.find(sequence);
    return it != slashSequence.end() && it->second.frame == frame ? &it->second : nullptr;
}

// The two halves are looked up independently, the box here and the lunge in the creature sheet, so
// either can be empty without the other.
std::pair<std::optional<Box>, std::optional<Boid::Vector>> AllyDescriptor::isDragFrame(const CreatureDescriptor& sheet,
                                                                                     const std::string& sequence,
                                                                                     int frame) const {
    if (neverDrags) return {};
    std::optional<Box> box;
    if (auto s = dragFrame.find(sequence); s != dragFrame.end())
        if (auto f = s->second.find(frame); f != s->second.end()) box = f->second;
    return {box, sheet.getMoveOnSequence(sequence, frame)};
}

bool AllyDescriptor::isSkill(const std::string& state) const {
    return std::any_of(skills.begin(), skills.end(), [&](const SkillRange& s) { return s.name == state; });
}
bool AllyDescriptor::isAttack(const std::string& state) const {
    return std::find(attackCombo.attack.begin(), attackCombo.attack.end(), state) != attackCombo.attack.end();
}
bool AllyDescriptor::isAfterAttack(const std::string& state) const {
    return std::find(attackCombo.after.begin(), attackCombo.after.end(), state) != attackCombo.after.end();
}

} // namespace Script::Game::Creatures::Allies
