/*
 * Builds the djinn table once, in the constructor, from three sources: numbers and skill values
 * from the module "Text.DjinnList", sentences from the dictionary, and names from the localized
 * selector. Each record passes through one row that is filled, then moved into the list, so a row
 * is complete before anyone can look it up. The lookups afterwards only read those rows. Texts are
 * copied in the language current at construction, so a change of language shows only after the
 * list is reset and built again.
 */
#include "Text/DjinnList.h"

#include <algorithm>
#include <cctype>

#include "Script/Globals.h"
#include "Text/Dictionary.h"
#include "platform/DataModules.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"

namespace Text {

namespace {
using Json = nlohmann::ordered_json;

// The cast to unsigned char matters: toupper is undefined for a negative char, which a non-ASCII
// byte can be.
std::string capitalised(std::string s) {
    if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

// A field that is absent or not a string becomes the marker, so the gap shows on screen instead of
// an empty text.
std::string textOf(const std::optional<Json>& v) {
    if (v && v->is_string()) return v->get<std::string>();
    return "$DJINNLIST$";
}
} // namespace

// A level beyond the list takes its last entry: with 4 entries, level 10 reads index 3. The
// pointer leads into this row and lives only as long as it does.
const nlohmann::json* DjinnRow::skillValue(int skill, int level) const {
    if (skill < 1 || skill > MAX_SKILL) return nullptr;
    const auto& list = skillsConfig[static_cast<size_t>(skill - 1)];
    if (level < 1 || list.empty()) return nullptr;
    return &list[static_cast<size_t>(std::min<int>(level, static_cast<int>(list.size())) - 1)];
}

// Relies on summonCost being sorted by pivot, since the last match wins. With pivots 1 -> 10 and 5
// -> 25, level 4 costs 10, level 5 costs 25 and level 0 costs 0.
double DjinnRow::baseCost(int level) const {
    double cost = 0;
    for (auto& [pivot, souls] : summonCost)
        if (pivot <= level) cost = souls;
    return cost;
}

DjinnList::DjinnList() : lang(Script::lang) {
    auto module = platform::data().read("Text.DjinnList");
    if (!module || !module->is_object()) {
        platform::log().warning("Text.DjinnList is missing or not a record; no djinn has a row");
        return;
    }
    auto& loc = DjinnListLocalized::instance();
    const auto& dict = Dictionary::instance();
    platform::JsonReader table(*module, "Text.DjinnList");
    table.forEachMember([&](const std::string& id, auto r) {
        if (!r.isObject()) {
            platform::log().warning("Text.DjinnList: row " + id + " is not a record; skipped");
            return;
        }
        DjinnRow row;
        row.name = id;
        r["summonPattern"].forEachItem([&](size_t, auto w) { row.summonPattern.push_back(w.text("")); });
        // The member names are pivot levels written as text; atoi turns one that is not a number
        // into 0.
        r["summonCost"].forEachMember([&](const std::string& pivot, auto souls) {
            row.summonCost.emplace_back(std::atoi(pivot.c_str()), souls.number(0, 0, 1e6));
        });
        // Sorting by number puts pivot 5 before 10 whatever the order in the table; baseCost and
        // firstSummonCost both depend on it.
        std::sort(row.summonCost.begin(), row.summonCost.end());
        row.full = r["skillsConfig"].isArray();
        row.cooldown = r["cooldown"].number(0, 0, 1e9);
        // An absent key leaves the optional empty, which keeps "no such skill" apart from skill 1.
        auto index = [&](const char* key, std::optional<int>& out) {
            if (r[key].exists()) out = r[key].integer(1, 1, DjinnRow::MAX_SKILL);
        };
        index("lowerSummonCostIndex", row.lowerSummonCostIndex);
        index("statsModifierIndex", row.statsModifierIndex);
        index("statusModifierIndex", row.statusModifierIndex);
        index("statusAtkBuffIndex", row.statusAtkBuffIndex);
        index("statusDefBuffIndex", row.statusDefBuffIndex);
        // The capital joins the id to the dictionary key: id "zelen", skill 1 gives
        // "DjinnSkillDescZelen1".
        const std::string key = "DjinnSkillDesc" + capitalised(id);
        for (int s = 0; s < DjinnRow::MAX_SKILL && row.full; ++s) {
            const auto si = static_cast<size_t>(s);
            r["skillsConfig"][si].forEachItem([&](size_t, auto v) {
                // The row holds plain nlohmann::json, so the value is converted by way of its text
                // form.
                row.skillsConfig[si].push_back(nlohmann::json::parse(v.json().dump()));
            });
            auto args = r["skillDescArgs"][si];
            // Runs through all ten levels even when arguments are lacking, so skillDesc[s][level -
            // 1] exists for each level of a full row.
            for (int level = 1; level <= DjinnRow::MAX_LEVEL; ++level) {
                std::vector<SentenceArg> values;
                args[static_cast<size_t>(level - 1)].forEachItem([&](size_t, auto a) {
                    if (a.isNumber()) values.emplace_back(a.number(0, -1e9, 1e9));
                    else values.emplace_back(a.text(""));
                });
                // Built afresh for each level, so the suffix "FULL" added below cannot carry over
                // to another one.
                std::string k = key + std::to_string(s + 1);
                // The full heal of zelen and levant at level 10 has its own sentence.
                if (s == 0 && level == DjinnRow::MAX_LEVEL && values.size() == 1 && dict.hasSentence(k + "FULL"))
                    k += "FULL";
                row.skillDesc[static_cast<size_t>(s)].push_back(dict.longText(k, values));
            }
        }
        // The selector is shared and remembers one djinn; it must be set before the fields below
        // are read, or they would come from the previous row.
        loc.setDjinn(id);
        row.displayName = textOf(loc.getField("displayName"));
        row.onBookName = textOf(loc.getField("onBookName"));
        row.description = textOf(loc.getField("description"));
        row.effectName = textOf(loc.getField("effectName"));
        row.effectDesc = textOf(loc.getField("effectDesc"));
        row.traitName = textOf(loc.getField("traitName"));
        row.traitDesc = textOf(loc.getField("traitDesc"));
        for (int i = 0; i < 3; ++i) row.skillsName[static_cast<size_t>(i)] = textOf(loc.getSkillName(i + 1));
        // Ids and rows grow together and keep the table's order. The row is moved from here and
        // must not be used after.
        ids_.push_back(id);
        rows_.push_back(std::move(row));
    });
}

// The pointer stays valid until the list is destroyed by a reset, so fetch it again after a
// language change.
const DjinnRow* DjinnList::row(const std::string& id) const {
    for (auto& r : rows_)
        if (r.name == id) return &r;
    platform::log().once(platform::LogLevel::Warning, "djinn-row:" + id,
                         "Text.DjinnList has no djinn \"" + id + "\"");
    return nullptr;
}

// Unlike row, this asks without logging, so it suits ids that may well be absent.
bool DjinnList::has(const std::string& id) const {
    return std::any_of(rows_.begin(), rows_.end(), [&](const DjinnRow& r) { return r.name == id; });
}

} // namespace Text
