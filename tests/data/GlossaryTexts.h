// The glossary of data/Text and the texts it rules: every string of the
// per-language modules with where it stands, who speaks it, and the names
// a line mentions, found by the glossary's forms.
#pragma once

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Files.h"
#include <nlohmann/json.hpp>

namespace glossary_tests {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

struct Language {
    const char* code; // the glossary's column
    const char* folder;
    const char* suffix;
};
inline const std::vector<Language> kLanguages = {{"en", "EN", "en"}, {"id", "ID", "id"}, {"jp", "JP", "jp"}};

inline fs::path textRoot() { return fs::path(MIRAGE_DATA_DIR) / "Text"; }

inline Json readJson(const fs::path& p) {
    auto r = platform::readJsonFile(p);
    EXPECT_TRUE(r.value.has_value()) << p << ": " << r.error;
    return r.value ? Json(*r.value) : Json::object();
}

inline const Json& glossary() {
    static const Json g = readJson(textRoot() / "Glossary.json");
    return g;
}

inline Json languageModule(const std::string& table, const Language& l) {
    fs::path p = textRoot() / l.folder / (table + "-" + l.suffix + ".json");
    return fs::exists(p) ? readJson(p) : Json::object();
}

// The tables whose lines the player reads as the story and its world.
inline const std::vector<std::string> kStoryTables = {"Dialogs-Localized", "Chapter1", "Chapter2", "Chapter3", "SideQuest",
                                                      "Quests-Localized", "TownList-Localized"};
// Every per-language table.
inline std::vector<std::string> allTables() {
    std::set<std::string> out;
    for (auto& e : fs::directory_iterator(textRoot() / "EN")) {
        std::string stem = e.path().stem().string();
        out.insert(stem.substr(0, stem.size() - 3));
    }
    return {out.begin(), out.end()};
}

struct TextAt {
    std::string table;
    std::vector<std::string> path; // section (or row), key, ...
    const std::string& text;
    std::string where() const {
        std::string w = table;
        for (auto& p : path) w += "/" + p;
        return w;
    }
};

inline void forEachString(const Json& node, std::vector<std::string>& path, const std::string& table,
                          const std::function<void(const TextAt&)>& each) {
    if (node.is_string()) {
        each(TextAt{table, path, node.get_ref<const std::string&>()});
    } else if (node.is_object()) {
        for (auto& [k, v] : node.items()) {
            if (k == "word" || k == "place") continue; // a hint line's dictionary word or place: a key, not words
            path.push_back(k);
            forEachString(v, path, table, each);
            path.pop_back();
        }
    } else if (node.is_array()) {
        for (size_t i = 0; i < node.size(); ++i) {
            path.push_back(std::to_string(i));
            forEachString(node[i], path, table, each);
            path.pop_back();
        }
    }
}

inline void forEachText(const std::vector<std::string>& tables, const Language& l, const std::function<void(const TextAt&)>& each) {
    for (auto& t : tables) {
        std::vector<std::string> path;
        forEachString(languageModule(t, l), path, t, each);
    }
}

// The dictionary's column of a language (its words, names, sentences and
// singulars: the interface, the captions between scenes), each text with
// where it stands. A sentence row holds a third per language: its format,
// then the places of its values; an empty format stands as "".
inline std::vector<std::pair<std::string, std::string>> dictionaryTexts(const Language& l) {
    static const Json dictionary = readJson(textRoot() / "Dictionary.json");
    const size_t column = std::string(l.code) == "id" ? 0 : std::string(l.code) == "en" ? 1 : 2;
    std::vector<std::pair<std::string, std::string>> out;
    for (const char* table : {"words", "names"})
        for (auto& [key, row] : dictionary[table].items())
            if (row.is_array() && row.size() > column && row[column].is_string())
                out.emplace_back(std::string("Dictionary/") + table + "/" + key, row[column].get<std::string>());
    for (const char* table : {"sentences", "singulars"})
        for (auto& [key, row] : dictionary[table].items()) {
            const size_t third = row.is_array() ? row.size() / 3 : 0;
            if (third == 0) continue;
            const Json& format = row[column * third];
            if (format.is_string() || std::string(table) == "sentences")
                out.emplace_back(std::string("Dictionary/") + table + "/" + key, format.is_string() ? format.get<std::string>() : "");
        }
    return out;
}

// --- UTF-8 --------------------------------------------------------------

// The code point that starts at byte i.
inline char32_t codePointAt(const std::string& s, size_t i) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(k < s.size() ? s[k] : 0); };
    unsigned char c = b(i);
    if (c < 0x80) return c;
    if ((c >> 5) == 6) return ((c & 0x1F) << 6) | (b(i + 1) & 0x3F);
    if ((c >> 4) == 14) return ((c & 0x0F) << 12) | ((b(i + 1) & 0x3F) << 6) | (b(i + 2) & 0x3F);
    return ((c & 0x07) << 18) | ((b(i + 1) & 0x3F) << 12) | ((b(i + 2) & 0x3F) << 6) | (b(i + 3) & 0x3F);
}

// The code point that ends just before byte i (0 at the start).
inline char32_t codePointBefore(const std::string& s, size_t i) {
    if (i == 0) return 0;
    size_t k = i - 1;
    while (k > 0 && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80) --k;
    return codePointAt(s, k);
}

inline bool isKatakana(char32_t c) { return (c >= 0x30A1 && c <= 0x30FA) || c == 0x30FC; }
inline bool isLatinLetter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A form stands as a word of its own at byte i: in Latin script no letter
// touches it, in Japanese no katakana runs on into a katakana name.
inline bool standsAlone(const std::string& text, size_t i, const std::string& form) {
    char32_t before = codePointBefore(text, i), after = codePointAt(text, i + form.size());
    char32_t first = codePointAt(form, 0), last = codePointBefore(form, form.size());
    if (isLatinLetter(first) && isLatinLetter(before)) return false;
    if (isLatinLetter(last) && isLatinLetter(after)) return false;
    if (isKatakana(first) && isKatakana(before)) return false;
    if (isKatakana(last) && isKatakana(after)) return false;
    return true;
}

// --- names ---------------------------------------------------------------

struct Form {
    std::string text;
    std::string name; // the glossary's key
};

// The forms a language writes the compared names in, longest first so that
// "New Rabab" is found before a shorter name inside it.
inline std::vector<Form> comparedForms(const std::string& code) {
    std::vector<Form> out;
    for (auto& [key, entry] : glossary()["names"].items()) {
        if (!entry.value("compare", true)) continue;
        out.push_back({entry[code].get<std::string>(), key});
    }
    std::stable_sort(out.begin(), out.end(), [](const Form& a, const Form& b) { return a.text.size() > b.text.size(); });
    return out;
}

// A line with its markup ("/d[ziv]" draws a djinn's name) blanked out, and
// the ids that markup names.
inline std::string withoutMarkup(std::string text, std::set<std::string>* ids = nullptr) {
    for (size_t at = text.find('/'); at != std::string::npos; at = text.find('/', at + 1)) {
        if (at + 2 >= text.size() || !isLatinLetter(static_cast<unsigned char>(text[at + 1])) || text[at + 2] != '[') continue;
        size_t close = text.find(']', at);
        if (close == std::string::npos) break;
        if (ids) ids->insert(text.substr(at + 3, close - at - 3));
        text.replace(at, close + 1 - at, std::string(close + 1 - at, '\x01'));
    }
    return text;
}

// The glossary names a line mentions, in words or through markup.
inline std::set<std::string> namesIn(const std::string& line, const std::vector<Form>& forms) {
    std::set<std::string> found, marked;
    std::string text = withoutMarkup(line, &marked);
    for (auto& id : marked)
        if (glossary()["names"].contains(id) && glossary()["names"][id].value("compare", true)) found.insert(id);
    for (auto& f : forms) {
        for (size_t at = text.find(f.text); at != std::string::npos; at = text.find(f.text, at + 1)) {
            if (!standsAlone(text, at, f.text)) continue;
            found.insert(f.name);
            text.replace(at, f.text.size(), std::string(f.text.size(), '\x01')); // a longer name holds its span
        }
    }
    return found;
}

inline std::string joined(const std::set<std::string>& s) {
    std::string out;
    for (auto& x : s) out += (out.empty() ? "" : ", ") + x;
    return "{" + out + "}";
}

// --- speakers -------------------------------------------------------------

// A chapter or side-quest key names its speaker before its number ("ziv3", "lila12b").
inline std::string speakerOfKey(const std::string& key) {
    size_t end = 0;
    while (end < key.size() && (isLatinLetter(static_cast<unsigned char>(key[end])) || key[end] == '-')) ++end;
    while (end > 0 && key[end - 1] == '-') --end;
    return key.substr(0, end);
}

// The dialog table's speaker of each (section, text key): the portrait's body,
// or the name its line gives ("/a[dunia]" is dunia).
inline std::map<std::pair<std::string, std::string>, std::string> dialogSpeakers() {
    std::map<std::pair<std::string, std::string>, std::string> out;
    Json table = readJson(textRoot() / "Dialogs.json");
    std::string section = "default";
    for (auto& entry : table["entries"]) {
        if (entry.contains("namespace")) {
            section = entry["namespace"].get<std::string>();
            continue;
        }
        for (auto& line : entry.value("script", Json::array())) {
            if (!line.is_object() || !line.contains("text")) continue;
            std::string who;
            if (line.contains("img") && line["img"].is_object()) {
                who = line["img"].value("body", "");
            } else if (line.contains("name") && line["name"].is_string()) {
                who = line["name"].get<std::string>();
                size_t open = who.find('['), close = who.find(']');
                if (who.rfind("/", 0) == 0 && open != std::string::npos && close != std::string::npos)
                    who = who.substr(open + 1, close - open - 1);
            }
            std::vector<std::string> keys;
            if (line["text"].is_string()) keys.push_back(line["text"].get<std::string>());
            for (auto& k : line.value("options", Json::array()))
                if (k.is_string()) keys.push_back(k.get<std::string>()); // the hero's choices
            for (auto& k : keys) out[{section, k}] = line["text"].is_string() && k == line["text"] ? who : "zared";
        }
    }
    return out;
}

} // namespace glossary_tests
