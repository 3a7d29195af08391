/*
 * Serves the place rows from a table that is read on the first query and kept until reload() drops
 * it. The queries for a row call load() themselves, so callers need no set-up step. Each row joins
 * the settings of the place table with the display texts of the localized table, and the field
 * configuration and task names are worked out from the finished rows.
 */
#include "Text/TownList.h"

#include "Text/Dictionary.h"
#include "Text/Localized.h"

#include "platform/DataModules.h"
#include "platform/Log.h"

namespace Text {

TownList& TownList::instance() {
    static TownList t;
    return t;
}

// Destroys the rows, so pointers handed out by row() must not be used after this. The next query
// reads the table again.
void TownList::reload() {
    loaded_ = false;
    rows_.clear();
}

void TownList::load() {
    if (loaded_) return;
    // Set before the table is read, so a missing one is not asked for again on every query; has()
    // and row() find no place until reload().
    loaded_ = true;
    auto module = platform::data().get("Text.TownList");
    if (!module || !module->is_object()) return;
    auto str = [](const nlohmann::ordered_json& r, const char* k) -> std::optional<std::string> {
        auto it = r.find(k);
        if (it == r.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    for (auto& [key, r] : module->items()) {
        if (key == "city" || !r.is_object()) continue;
        PlaceRow row;
        row.name = key;
        row.onMapName = str(r, "onMapName");
        row.dummyName = str(r, "dummyName");
        row.onLoadingName = str(r, "onLoadingName");
        row.nameMode = str(r, "nameMode");
        row.bgm = str(r, "bgm").value_or("");
        if (auto it = r.find("fieldObjectConfig"); it != r.end() && it->is_object()) row.fieldObjectConfig = *it;
        if (auto it = r.find("snow"); it != r.end() && it->is_array()) {
            row.snow.emplace();
            for (const auto& s : *it)
                if (s.is_string()) row.snow->push_back(s.get<std::string>());
        }
        // The display texts come from the per-language place tables, in the
        // language of this first load; a place without an entry shows the marker.
        if (const auto* local = TownListLocalized::instance().rowOf(key); local && local->is_object()) {
            // Once a localized record exists, the table's own displayName is not consulted: a
            // record without that field leaves the marker in place.
            row.displayName = str(*local, "displayName").value_or(row.displayName);
            row.displaySubName = str(*local, "displaySubName");
            row.onBookName = str(*local, "onBookName").value_or("");
            row.onBookDetail = str(*local, "onBookDetail").value_or("");
        } else {
            if (auto d = str(r, "displayName")) row.displayName = *d;
            row.displaySubName = str(r, "displaySubName");
        }
        rows_[key] = std::move(row);
    }
}

bool TownList::has(const std::string& place) {
    load();
    return rows_.count(place) > 0;
}

const PlaceRow* TownList::row(const std::string& place) {
    load();
    auto it = rows_.find(place);
    if (it == rows_.end()) {
        platform::log().once(platform::LogLevel::Warning, "townlist:" + place,
                             "TownList: no place row for \"" + place + "\"");
        return nullptr;
    }
    return &it->second;
}

// Compares against a fixed list and needs no table. Case matters, so "Dulshara" matches but
// "dulshara" does not.
bool TownList::isCity(const std::string& place) {
    static const char* cities[] = {"tariq", "zuhal", "new-rabab", "hadjara", "shammas", "Dulshara"};
    for (const char* c : cities)
        if (place == c) return true;
    return false;
}

nlohmann::ordered_json TownList::getFieldObjectConfig(const std::string& map, const std::string& section) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    const PlaceRow* r = row(map);
    if (!r) return out;
    // The order decides who wins, as later settings overwrite earlier ones: "all" {a: 1, b: 2} and
    // a section {b: 3} give {a: 1, b: 3}. A setting is replaced whole, not merged with the one
    // before.
    for (const char* key : {"all", section.c_str()}) {
        auto it = r->fieldObjectConfig.find(key);
        if (it == r->fieldObjectConfig.end() || !it->is_object()) continue;
        for (auto& [type, setting] : it->items()) out[type] = setting;
    }
    return out;
}

std::string TownList::taskPlaceName(const std::string& place) {
    // An empty place is answered without calling row(), which would log a warning for it.
    const auto* r = place.empty() ? nullptr : row(place);
    if (!r) return "";
    std::string name = r->displaySubName ? r->displayName + " " + *r->displaySubName : r->displayName;
    const auto* onMap = r->onMapName && *r->onMapName != place ? row(*r->onMapName) : nullptr;
    // A name that already contains the map place's name is left alone, so "Foo Cave" reached
    // through "Foo" does not mention Foo twice.
    if (onMap && !onMap->displayName.empty() && name.find(onMap->displayName) == std::string::npos)
        name = D().longText("TaskPlaceOnMap", {name, onMap->displayName});
    return name;
}

} // namespace Text
