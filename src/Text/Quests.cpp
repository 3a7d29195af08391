#include "Text/Quests.h"

#include <map>
#include <memory>

#include "Text/Dictionary.h"
#include "Text/Localized.h"
#include "platform/DataModules.h"
#include "platform/Log.h"

namespace Text {

namespace {

using Json = nlohmann::ordered_json;

std::shared_ptr<const Json>& table() {
    static std::shared_ptr<const Json> t;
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

// The chapter selectors a dialog list may switch to, by the name its switch item gives.
StorySelector* storySelector(const std::string& name) {
    if (name == "Chapter1") return &Chapter1::instance();
    if (name == "Chapter2") return &Chapter2::instance();
    if (name == "SideQuest") return &SideQuest::instance();
    return nullptr;
}

// Switches made while the table is built; undone afterwards, so a story event
// that is running keeps reading its own section.
class Switches {
public:
    ~Switches() {
        for (auto& [s, was] : kept_) s->setCurrentEvent(was);
    }
    void set(StorySelector& s, const std::string& section) {
        kept_.try_emplace(&s, s.event);
        s.setCurrentEvent(section);
    }

private:
    std::map<StorySelector*, std::string> kept_;
};

// A dialog list: an item {"Chapter1": section} (or "Chapter2", "SideQuest")
// makes the `text` of the lines after it a key of that section; lines before
// any switch keep their own words. Speaker names {"name": key} come from the
// dictionary.
Json lines(const Json& list, const std::string& where, Switches& switches) {
    Json out = Json::array();
    if (!list.is_array()) return out;
    StorySelector* from = nullptr;
    for (const auto& item : list) {
        if (!item.is_object()) continue;
        if (item.size() == 1) {
            const auto first = item.begin();
            const Json& section = first.value();
            if (auto* s = storySelector(first.key()); s && section.is_string()) {
                switches.set(*s, section.get<std::string>());
                from = s;
                continue;
            }
        }
        Json line = item;
        resolveNames(line);
        if (from && line.contains("text") && line["text"].is_string()) {
            const std::string key = line["text"].get<std::string>();
            auto t = from->getDialog(key);
            if (!t) {
                platform::log().warning("Text.Quests: " + where + " names the text \"" + key + "\", which section \"" +
                                        from->event + "\" lacks");
                t = std::string();
            }
            line["text"] = *t;
        }
        // A choice's options are keys of the same section (the boast asked in the accepted lines).
        if (from && line.contains("options") && line["options"].is_array())
            for (auto& o : line["options"])
                if (o.is_string()) o = from->getDialog(o.get<std::string>()).value_or(o.get<std::string>());
        out.push_back(std::move(line));
    }
    return out;
}

// Every list of a record of dialog lists (a dialog entry, a talk task's dialogs).
void resolveDialogs(Json& record, const std::string& where, Switches& switches) {
    if (!record.is_object()) return;
    for (auto& [key, list] : record.items()) list = lines(list, where + " " + key, switches);
}

Json build() {
    auto module = platform::data().read("Text.Quests");
    if (!module || !module->is_object()) {
        platform::log().warning("Text.Quests is missing; there are no quests");
        return Json::object();
    }
    Json rows = *module;
    auto& loc = QuestsLocalized::instance();
    Switches switches;
    for (auto& [id, row] : rows.items()) {
        if (!row.is_object()) continue;
        row["name"] = id;
        if (auto d = row.find("dialogs"); d != row.end() && d->is_array())
            for (auto& entry : *d) resolveDialogs(entry, id, switches);
        if (auto t = row.find("tasks"); t != row.end() && t->is_array())
            for (auto& task : *t)
                if (task.is_object() && task.contains("dialogs")) resolveDialogs(task["dialogs"], id, switches);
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

std::shared_ptr<const nlohmann::ordered_json> Quests::shared() {
    auto& t = table();
    if (!t) t = std::make_shared<const Json>(build());
    return t;
}

const nlohmann::ordered_json& Quests::rows() { return *shared(); }

void Quests::reset() { table().reset(); }

} // namespace Text
