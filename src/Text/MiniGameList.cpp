/*
 * Builds dialog line records for each host of the mini-game table and answers lookups by alias or
 * by game name. The constructor does all the work: it walks the hosts, points the shared mini-game
 * text selector at a host's section, then turns its raw lines into records through buildLines and
 * buildLine. Texts are resolved at that moment, so a later language change shows only after the
 * selectors are reset and the list is built again.
 */
#include "Text/MiniGameList.h"

#include "Text/Dictionary.h"
#include "platform/DataModules.h"
#include "platform/Log.h"

namespace Text {

namespace {

using json = nlohmann::json;

// A line of the table, its speaker and texts in the current language; the
// answers that are lists of lines are built the same way, hooks stay as written.
json buildLine(const Json& raw, const std::string& speaker, bool isFemale, const MiniGameListLocalized& texts) {
    // The table is ordered_json and the records are plain json, two different types, so the line
    // is converted by dumping and parsing it.
    json line = json::parse(raw.dump());
    const std::string who = raw.contains("speaker") && raw["speaker"].is_string() ? raw["speaker"].get<std::string>() : speaker;
    line.erase("speaker");
    // "/p" is kept as written instead of being looked up as a dictionary name.
    line["name"] = who == "/p" ? who : D().name(who);
    // A value on the line itself wins over the host's.
    if (!line.contains("isFemale")) line["isFemale"] = isFemale;
    auto text = [&](const json& key) -> json {
        if (!key.is_string() || key.get<std::string>().empty()) return key;
        // A key for which the selector gives nothing is shown as the key itself.
        return texts.getDialog(key.get<std::string>()).value_or(key.get<std::string>());
    };
    if (line.contains("text")) line["text"] = text(line["text"]);
    if (line.contains("options") && line["options"].is_array())
        for (auto& o : line["options"]) o = text(o);
    if (line.contains("answers") && line["answers"].is_array())
        for (auto& a : line["answers"]) {
            // Answers that aren't lists stay as they are.
            if (!a.is_array()) continue;
            json lines = json::array();
            // Nested lines fall back to the host's speaker, not to the one named by the enclosing
            // line.
            for (auto& l : a)
                if (l.is_object()) lines.push_back(buildLine(Json::parse(l.dump()), speaker, isFemale, texts));
            a = lines;
        }
    return line;
}

json buildLines(const Json& raw, const std::string& speaker, bool isFemale, const MiniGameListLocalized& texts) {
    json out = json::array();
    if (raw.is_array())
        for (auto& l : raw)
            if (l.is_object()) out.push_back(buildLine(l, speaker, isFemale, texts));
    return out;
}

} // namespace

MiniGameList::MiniGameList() {
    auto module = platform::data().get("Text.MiniGameList");
    if (!module || !module->is_object() || !module->contains("npcs") || !(*module)["npcs"].is_object()) {
        platform::log().warning("Text.MiniGameList is missing or has no hosts; no NPC hosts a mini-game");
        return;
    }
    auto& texts = MiniGameListLocalized::instance();
    for (auto& [alias, row] : (*module)["npcs"].items()) {
        if (!row.is_object()) continue;
        json rec = json::object();
        const std::string speaker = row.value("speaker", std::string("qabul"));
        const bool isFemale = row.value("isFemale", false);
        if (row.contains("name") && row["name"].is_string()) {
            rec["name"] = row["name"];
            // This must come before the loop below, because getDialog reads whichever section is
            // current.
            texts.setMiniGame(row["name"].get<std::string>());
        }
        for (auto& [key, value] : row.items()) {
            if (key == "name" || key == "speaker" || key == "isFemale") continue;
            if (value.is_array()) rec[key] = buildLines(value, speaker, isFemale, texts);
            else if (value.is_object()) {
                // An object holds named lists of lines; an entry that isn't a list becomes an
                // empty array.
                json table = json::object();
                for (auto& [k, v] : value.items()) table[k] = buildLines(v, speaker, isFemale, texts);
                rec[key] = table;
            }
        }
        npcs[alias] = std::move(rec);
    }
}

// The pointer leads into npcs, so writes through it change the shared record, and it dies when the
// selector is reset.
nlohmann::json* MiniGameList::getMiniGame(const std::string& alias) {
    auto it = npcs.find(alias);
    if (it == npcs.end() || !it->second.contains("name")) return nullptr;
    return &it->second;
}

// Scans in alias order; if two hosts share a name, the first alias wins.
nlohmann::json* MiniGameList::getMiniGameByName(const std::string& name) {
    for (auto& [alias, rec] : npcs)
        if (rec.contains("name") && rec["name"] == name) return &rec;
    return nullptr;
}

} // namespace Text
