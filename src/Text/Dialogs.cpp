/*
 * Builds every dialog script in the constructor by walking the entries in order, so that script()
 * later only looks up finished JSON. lines() handles a list, line() one record of it, and answer()
 * goes back to lines() for answers that hold further dialog, so nesting is resolved by recursion.
 * The namespace is not passed along: the constructor sets it on the shared DialogsLocalized
 * object, and text() reads it there.
 */
#include "Text/Dialogs.h"

#include "Text/Dictionary.h"
#include "platform/DataModules.h"

namespace Text {

using json = nlohmann::json;

Dialogs::Dialogs() {
    auto& texts = DialogsLocalized::instance();
    auto data = platform::data().get("Text.Dialogs");
    const Json* entries = nullptr;
    // Points into the loader's record, which data keeps alive until the constructor ends.
    if (data && data->is_object() && data->contains("entries") && (*data)["entries"].is_array()) entries = &(*data)["entries"];
    else gameLog("Text.Dialogs has no list of entries; every dialog plays the default line");
    if (entries) {
        for (const auto& item : *entries) {
            if (!item.is_object()) continue;
            if (item.contains("namespace") && item["namespace"].is_string()) {
                // Holds for all entries that follow until the next switch, so the order of the
                // entries in the data matters.
                texts.setCurrentEvent(item["namespace"].get<std::string>());
                continue;
            }
            if (!item.contains("id") || !item["id"].is_string()) {
                gameLog("Text.Dialogs: an entry without an id is left out");
                continue;
            }
            std::string id = item["id"].get<std::string>();
            // An entry without a script gets an empty one. If an id appears twice, the later entry
            // replaces both the script and its namespace.
            table_[id] = lines(item.value("script", Json::array()), id);
            namespaces_[id] = texts.event;
        }
    }
    // A missing or empty default entry is replaced by a single "..." line, which is what keeps
    // fallback() from being empty.
    if (auto it = table_.find("default"); it != table_.end() && it->second.is_array() && !it->second.empty()) fallback_ = it->second;
    else fallback_ = json::array({json{{"text", "..."}}});
}

const json* Dialogs::script(const std::string& id) const {
    auto it = table_.find(id);
    return it == table_.end() ? nullptr : &it->second;
}

// A failure gives visible or empty text instead of stopping the build: a missing key "a1" shows as
// "$DIALOGS:a1$", and a key that is not a string gives "". The log key includes the namespace, so
// the same key missing in two namespaces is told twice.
std::string Dialogs::text(const Json& key, const std::string& where) const {
    if (!key.is_string()) {
        gameLog("Text.Dialogs: a text of \"" + where + "\" is not a key");
        return "";
    }
    auto& texts = DialogsLocalized::instance();
    auto t = texts.getDialog(key.get<std::string>());
    if (!t) {
        gameLogOnce("dialogs:" + texts.event + ":" + key.get<std::string>(),
                    "Text.Dialogs: no text \"" + key.get<std::string>() + "\" in \"" + texts.event + "\" (" + texts.lang + ")");
        return "$DIALOGS:" + key.get<std::string>() + "$";
    }
    return *t;
}

// The form of the value decides: a string is a text key, a list is a nested script, and an object
// with functionCall has both callbacks resolved the same way. An absent callback becomes an empty
// list, so both keys are present in the result.
json Dialogs::answer(const Json& a, const std::string& where) const {
    if (a.is_string()) return text(a, where);
    if (a.is_array()) return lines(a, where);
    if (a.is_object() && a.contains("functionCall")) {
        json out = json::object();
        out["functionCall"] = json::parse(a["functionCall"].dump());
        for (const char* cb : {"successCallback", "failedCallback"})
            out[cb] = a.contains(cb) ? answer(a[cb], where) : json::array();
        return out;
    }
    // Going through text converts ordered JSON to the plain type; the value itself is not
    // resolved.
    return json::parse(a.dump());
}

json Dialogs::line(const Json& r, const std::string& where) const {
    json out = json::object();
    for (auto& [k, v] : r.items()) {
        if (k == "text") out[k] = text(v, where);
        else if (k == "name" && v.is_string()) {
            auto n = v.get<std::string>();
            out[k] = !n.empty() && n[0] == '/' ? n : D().name(n);
        } else if (k == "options" && v.is_array()) {
            out[k] = json::array();
            for (auto& o : v) out[k].push_back(text(o, where));
        } else if (k == "answers" && v.is_array()) {
            out[k] = json::array();
            for (auto& a : v) out[k].push_back(answer(a, where));
        } else {
            // Also takes a name that is not a string, and options or answers that are not lists;
            // they are copied as they stand.
            out[k] = json::parse(v.dump());
        }
    }
    return out;
}

json Dialogs::lines(const Json& list, const std::string& where) const {
    json out = json::array();
    if (!list.is_array()) return out;
    for (auto& r : list)
        if (r.is_object()) out.push_back(line(r, where));
    return out;
}

} // namespace Text
