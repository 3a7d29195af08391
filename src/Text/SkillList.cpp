/*
 * Reads the skill table into one row per skill, turning its level-keyed records into maps from
 * level to number, boost, modifier or finished sentence. The constructor first reads every row,
 * then goes over the ids again to fill in the display names and descriptions from the localized
 * table. Malformed levels and values are mostly logged and left out, so the lookups answer nothing
 * for them instead of a made-up number.
 */
#include "Text/SkillList.h"

#include <charconv>

#include "platform/DataModules.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"
#include "Text/Dictionary.h"

namespace Text {

namespace {

using Reader = platform::JsonReader<Json>;
constexpr int kTopLevel = 99; // no row reaches this far

// The whole key must be a number from 0 to 99. "3" gives 3, while "", "3a", "-1" and "100" give
// nothing. Leading zeros are accepted, so "3" and "03" are the same level, and in the maps filled
// from them the later one wins.
std::optional<int> levelKey(const std::string& key) {
    int n = 0;
    auto r = std::from_chars(key.data(), key.data() + key.size(), n);
    if (r.ec != std::errc() || r.ptr != key.data() + key.size() || n < 0 || n > kTopLevel) return std::nullopt;
    return n;
}

// A map of level -> entry: each member whose key is a level is handed to `read`.
template <class F>
void forEachLevel(const Reader& in, const std::string& id, const char* field, F&& read) {
    // A field that is absent is normal and passes without a line in the log; only one that is
    // present with the wrong shape is warned about.
    if (!in.exists()) return;
    if (!in.isObject()) {
        platform::log().warning("Text.SkillList: " + id + "." + field + " is not a record of levels; ignored");
        return;
    }
    in.forEachMember([&](const std::string& key, Reader r) {
        auto level = levelKey(key);
        if (!level) {
            platform::log().warning("Text.SkillList: " + id + "." + field + " has the key \"" + key +
                                    "\", which is no level; ignored");
            return;
        }
        read(*level, r);
    });
}

std::map<int, double> numbersByLevel(const Reader& in, const std::string& id, const char* field) {
    std::map<int, double> out;
    forEachLevel(in, id, field, [&](int level, const Reader& r) {
        // A value that is no number gets no entry at all. Storing 0 instead would make a broken
        // cost look like a skill that is free at that level.
        if (r.isNumber()) out[level] = r.number(0);
        else platform::log().warning("Text.SkillList: " + id + "." + field + "." + std::to_string(level) +
                                     " is not a number; ignored");
    });
    return out;
}

// A sentence [id, values...] in the current language; a value {"skill": id} is that skill's display name.
std::string sentence(const Reader& in, const std::string& where) {
    if (!in.isArray() || in.size() == 0 || !in[size_t{0}].isText()) {
        platform::log().warning("Text.SkillList: " + where + " is not a sentence [id, values...]; it shows empty");
        return "";
    }
    std::vector<SentenceArg> args;
    // Entry 0 is the sentence id, so the values start at 1: [id, 5, {"skill": "x"}] yields two
    // arguments, the number 5 and the display name of x.
    for (size_t i = 1; i < in.size(); ++i) {
        Reader v = in[i];
        if (v.isNumber()) {
            args.emplace_back(v.number(0));
        } else if (v.isObject() && v["skill"].isText()) {
            // The skill is named in the call, so this does not depend on which one setSkill chose
            // last. That matters because sentences are built while the rows are read, before the
            // constructor makes its first setSkill call.
            auto name = SkillListLocalized::instance().getField("displayName", v["skill"].text());
            args.emplace_back(name && name->is_string() ? name->get<std::string>() : std::string("$SKILL-LIST$"));
        } else if (v.isText()) {
            args.emplace_back(v.text());
        } else {
            platform::log().warning("Text.SkillList: " + where + " has a value that is neither a number nor a skill");
            // An empty argument still takes the place of the bad value, so the ones after it keep
            // their positions: when the second of three is bad, the third stays third.
            args.emplace_back(std::string());
        }
    }
    return D().longText(in[size_t{0}].text(), args);
}

std::map<int, std::string> sentencesByLevel(const Reader& in, const std::string& id, const char* field) {
    std::map<int, std::string> out;
    forEachLevel(in, id, field, [&](int level, const Reader& r) {
        out[level] = sentence(r, id + "." + field + "." + std::to_string(level));
    });
    return out;
}

// Reads a text of the skill last chosen with setSkill, so the caller must choose one first. A
// missing text, or one that is not a string, comes back empty.
std::string localized(const std::string& field) {
    auto v = SkillListLocalized::instance().getField(field);
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

SkillRow readRow(const std::string& id, const Reader& in) {
    SkillRow row;
    row.name = in["name"].exists() ? in["name"].text(id) : id;
    row.px = in["px"].integer(1, 1, 3);
    row.py = in["py"].integer(1, 1, 5);
    row.isPassive = in["isPassive"].exists() && in["isPassive"].flag(false);
    if (in["dependency"].exists()) row.dependency = in["dependency"].optionalText();
    row.unlockedLevel = in["unlockedLevel"].integer(1, 0, kTopLevel);
    row.baseLevel = in["baseLevel"].exists() ? in["baseLevel"].integer(0, 0, 0) : 0;
    row.maxUpgrade = in["maxUpgrade"].integer(10, 1, kTopLevel);
    in["apCost"].forEachItem([&](size_t, Reader r) { row.apCost.push_back(r.integer(0, 0, 1000000)); });
    // With 8 costs and a maxUpgrade of 10 the row is kept, but apCostOf answers nothing for levels
    // 9 and 10.
    if (row.apCost.size() < static_cast<size_t>(row.maxUpgrade))
        platform::log().warning("Text.SkillList: " + id + ".apCost has " + std::to_string(row.apCost.size()) +
                                " entries for " + std::to_string(row.maxUpgrade) +
                                " levels; the levels without a cost cannot be bought");
    row.spCost = numbersByLevel(in["spCost"], id, "spCost");
    row.cooldown = numbersByLevel(in["cooldown"], id, "cooldown");
    forEachLevel(in["damageModifier"], id, "damageModifier", [&](int level, const Reader& r) {
        row.damageModifier[level] = SkillBoost{r["add"].number(0), r["mul"].number(0)};
    });
    forEachLevel(in["effectModifier"], id, "effectModifier", [&](int level, const Reader& r) {
        // The record goes through its text form to become the plain nlohmann::json that the row
        // stores.
        if (r.isObject()) row.effectModifier[level] = nlohmann::json::parse(r.json().dump());
        else platform::log().warning("Text.SkillList: " + id + ".effectModifier." + std::to_string(level) +
                                     " is not a stats modifier; ignored");
    });
    // Only names listed in valueNames are picked up, and other members of the row pass without a
    // warning, so a new value has to be added to that list too. A name the row lacks gets no entry
    // in `values`.
    for (const auto& name : SkillList::valueNames())
        if (in[name].exists()) row.values[name] = numbersByLevel(in[name], id, name.c_str());
    row.effectDesc = sentencesByLevel(in["effectDesc"], id, "effectDesc");
    row.levelUpDesc = sentencesByLevel(in["levelUpDesc"], id, "levelUpDesc");
    return row;
}

// Looks for exactly this level and does not fall back to a lower one: with entries for 1 and 3,
// level 2 gives nothing.
template <class V>
std::optional<V> at(const std::map<int, V>& m, int level) {
    auto it = m.find(level);
    if (it == m.end()) return std::nullopt;
    return it->second;
}

} // namespace

std::optional<int> SkillRow::apCostOf(int level) const {
    // Level 1 is paid by entry 0 and level 8 by entry 7, so the level may equal the size of the
    // list but not exceed it. Levels below 1 are turned away before the cast to an unsigned type.
    if (level < 1 || level > maxUpgrade || static_cast<size_t>(level) > apCost.size()) return std::nullopt;
    return apCost[static_cast<size_t>(level - 1)];
}
std::optional<double> SkillRow::spCostAt(int level) const { return at(spCost, level); }
std::optional<double> SkillRow::cooldownAt(int level) const { return at(cooldown, level); }
std::optional<double> SkillRow::value(const std::string& n, int level) const {
    auto it = values.find(n);
    if (it == values.end()) return std::nullopt;
    return at(it->second, level);
}

const std::vector<std::string>& SkillList::valueNames() {
    static const std::vector<std::string> names{
        "xSlashStunDuration", "distance", "dashStunDuration", "mirageMultiplier",  "mirageDuration",
        "number",             "maxChainCount", "chainRadius", "additionalLoop", "bleed",
        "criticalModifier",   "criticalDamage", "killingInstinctDuration"};
    return names;
}

SkillList::SkillList() {
    // Without a usable table the rows and ids stay empty, and row() then answers null for every
    // id.
    auto module = platform::data().read("Text.SkillList");
    if (!module || !module->is_object()) {
        platform::log().warning("Text.SkillList is missing or not a record; the hero has no skills");
        return;
    }
    Reader in(*module, "Text.SkillList");
    in.forEachMember([&](const std::string& id, Reader r) {
        if (!r.isObject()) {
            platform::log().warning("Text.SkillList: row " + id + " is not a record; skipped");
            return;
        }
        rows_[id] = readRow(id, r);
        // rows_ is sorted by id, so the table's own order survives only here. A row skipped above
        // is in neither container.
        ids_.push_back(id);
    });
    // The texts of every row, once the rows (and the names they cite) are there.
    auto& loc = SkillListLocalized::instance();
    for (auto& id : ids_) {
        // localized() reads whichever skill is set here, so this call must come before the two
        // below.
        loc.setSkill(id);
        rows_[id].displayName = localized("displayName");
        rows_[id].description = localized("description");
    }
}

const SkillRow* SkillList::row(const std::string& id) const {
    auto it = rows_.find(id);
    return it == rows_.end() ? nullptr : &it->second;
}

} // namespace Text
