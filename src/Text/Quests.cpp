#include "Text/Quests.h"

#include <memory>

#include "Text/Dictionary.h"
#include "Text/Localized.h"
#include "platform/DataModules.h"
#include "platform/Log.h"

namespace Text {

namespace {

using Json = nlohmann::ordered_json;

std::unique_ptr<Json>& table() {
    static std::unique_ptr<Json> t;
    return t;
}

// {"name": key} is a speaker name of the dictionary.
void resolveNames(Json& v) {
    if (v.is_object()) {
        if (v.size() == 1 && v.contains("name") && v["name"].is_string()) {
            v = D().name(v["name"].get<std::string>());
            return;
        }
        for (auto& [k, e] : v.items()) resolveNames(e);
    } else if (v.is_array()) {
        for (auto& e : v) resolveNames(e);
    }
}

Json build() {
    auto module = platform::data().get("Text.Quests");
    if (!module || !module->is_object()) {
        platform::log().warning("Text.Quests is missing; there are no quests");
        return Json::object();
    }
    Json rows = *module;
    auto& loc = QuestsLocalized::instance();
    for (auto& [id, row] : rows.items()) {
        if (!row.is_object()) continue;
        row["name"] = id;
        if (auto ft = row.find("finishedTrigger"); ft != row.end() && ft->is_object() && ft->contains("npcName"))
            resolveNames((*ft)["npcName"]);
        loc.setQuest(id);
        auto title = loc.getField("displayName"), story = loc.getField("description");
        row["displayName"] = title && title->is_string() ? *title : Json("$QUESTS$");
        row["description"] = story && story->is_string() ? *story : Json("$QUESTS$");
        if (auto t = row.find("tasks"); t != row.end() && t->is_array())
            for (size_t i = 0; i < t->size(); ++i) {
                auto d = loc.getTaskDescription(int(i) + 1);
                if (d && d->is_string()) (*t)[i]["description"] = *d;
                else (*t)[i].erase("description");
            }
    }
    return rows;
}

} // namespace

const nlohmann::ordered_json& Quests::rows() {
    auto& t = table();
    if (!t) t = std::make_unique<Json>(build());
    return *t;
}

void Quests::reset() { table().reset(); }

} // namespace Text
