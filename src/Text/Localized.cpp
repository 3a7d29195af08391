/*
 * Finds texts in the language modules and hides from callers how each table is laid out. A
 * selector copies the language code when made, loads the module of that language on first need,
 * and looks up the row or section named by its current id. Two results are kept apart throughout:
 * a missing row usually gives a marker text, while a missing field in a row that exists gives
 * nothing. Because codes and texts are copied, resetTextSelectors has to run after the language
 * changes.
 */
#include "Text/Localized.h"
#include "Text/ShopList.h"
#include "Text/MiniGameList.h"

#include "Text/CharacterList.h"
#include "Text/Dialogs.h"
#include "Text/DjinnList.h"
#include "Text/ItemList.h"

#include "Script/Globals.h"
#include "Text/Dictionary.h"
#include "Text/Quests.h"
#include "Text/EnemyList.h"
#include "Text/SkillList.h"
#include "platform/DataModules.h"
#include "platform/Log.h"

namespace Text {

namespace {

const Json& emptyObject() {
    static const Json e = Json::object();
    return e;
}

// Any code other than "0" and "2" counts as English, so the index is in range for the three
// modules.
int codeIndex(const std::string& code) { return code == "0" ? 0 : code == "2" ? 2 : 1; }

// For example "WARNING zelen djinn localized nil! LANG: 1".
std::string warning(const std::string& id, const std::string& what, const std::string& lang) {
    return "WARNING " + id + " " + what + " localized nil! LANG: " + lang;
}

// 1-based entry of a list field, or nothing.
std::optional<Json> entryOf(const Json* row, const char* list, int i) {
    if (!row || !row->contains(list) || !(*row)[list].is_array()) return std::nullopt;
    const Json& l = (*row)[list];
    // Scripts count from 1: in a list of three, 3 reads l[2], while 0 and 4 give nothing. The
    // lower bound is tested first because 0 would pass the size test and then index -1.
    if (i < 1 || static_cast<size_t>(i) > l.size()) return std::nullopt;
    return l[i - 1];
}

} // namespace

// Writes all values as one warning, parted by commas: "a" and "b" give "a, b".
void gameLog(const std::vector<std::string>& values) {
    std::string line;
    for (size_t i = 0; i < values.size(); ++i) line += (i ? ", " : "") + values[i];
    platform::log().warning(line);
}

void gameLogOnce(const std::string& key, const std::string& line) {
    platform::log().once(platform::LogLevel::Warning, key, line);
}

// The order must match codeIndex: Indonesian 0, English 1, Japanese 2.
std::array<std::string, 3> languageModules(const std::string& table) {
    return {"Text.ID." + table + "-id", "Text.EN." + table + "-en", "Text.JP." + table + "-jp"};
}

// Flattens a text made of pieces: strings stand as they are, arrays are joined in order without a
// separator, and a record names a dictionary word or a town. Anything else, numbers included,
// gives an empty text.
std::string joinPieces(const Json& p) {
    if (p.is_string()) return p.get<std::string>();
    if (p.is_array()) {
        std::string out;
        for (auto& part : p) out += joinPieces(part);
        return out;
    }
    if (p.is_object()) {
        if (p.contains("word") && p["word"].is_string()) return D().words(p["word"].get<std::string>());
        if (p.contains("place") && p["place"].is_string()) {
            // Uses the lookup that does not log; an unknown town shows only as the marker.
            auto name = TownListLocalized::instance().rowOf(p["place"].get<std::string>());
            if (name && name->contains("displayName") && (*name)["displayName"].is_string())
                return (*name)["displayName"].get<std::string>();
            return "$TOWNLIST$";
        }
    }
    return "";
}

// The code is fixed here; a later change of Script::lang does not reach an object already made.
LanguageModules::LanguageModules(const std::array<std::string, 3>& n) : lang(Script::lang), names(n) {}

// Loads each language at most once per object, and only when asked. The returned reference belongs
// to this object or is the shared empty record, so a missing module behaves like one without
// entries.
const Json& LanguageModules::byCode(const std::string& code) const {
    const int i = codeIndex(code);
    auto& m = modules_[i];
    if (!loaded_[i]) {
        // Set before the load, so a missing module is not requested again at each lookup.
        loaded_[i] = true;
        m = platform::data().get(names[i]);
        if (m && !m->is_object()) {
            gameLog(names[i] + " is not a record of texts; its texts show as missing");
            // Dropped so that callers may rely on getting a record and call find on it.
            m.reset();
        }
    }
    return m ? *m : emptyObject();
}

// Drops both the selectors and the tables that copied texts from them, since either would go on
// showing the old language. A new class that keeps text or a language code needs its line here.
// Rows and references taken before this call must be fetched again.
void resetTextSelectors() {
    Dictionary::reset();
    CharacterListLocalized::reset();
    CharacterList::reset();
    DjinnListLocalized::reset();
    DjinnList::reset();
    EnemyListLocalized::reset();
    EnemyList::instance().reload();
    ItemListLocalized::reset();
    ItemList::reset();
    QuestsLocalized::reset();
    Quests::reset();
    SkillListLocalized::reset();
    SkillList::reset();
    TownListLocalized::reset();
    AuctionListLocalized::reset();
    Chapter1::reset();
    Chapter2::reset();
    Chapter3::reset();
    SideQuest::reset();
    DialogsLocalized::reset();
    Dialogs::reset();
    MiniGameListLocalized::reset();
    MiniGameList::reset();
    ShopListLocalized::reset();
    ShopList::reset();
    HintListLocalized::reset();
    HintList::reset();
}

// ---- row selectors --------------------------------------------------------

RowSelector::RowSelector(const std::string& table, std::string what, std::string marker, bool logsMissing)
    : modules_(languageModules(table)), what_(std::move(what)), marker_(std::move(marker)), logsMissing_(logsMissing) {
    // Taken from the modules, so warnings name the language that was really read.
    lang = modules_.lang;
}

// The silent lookup, for callers that log or fall back in their own way. The pointer leads into
// the loaded module.
const Json* RowSelector::rowOf(const std::string& id) const {
    const Json& m = modules_.current();
    auto it = m.find(id);
    return it != m.end() && it->is_object() ? &*it : nullptr;
}

// Logs at each call, not once per id, and only in selectors made with logsMissing.
const Json* RowSelector::row(const std::string& id) const {
    const Json* r = rowOf(id);
    if (!r && logsMissing_) gameLog(warning(id, what_, lang));
    return r;
}

// Three outcomes: the marker when the row is missing, nothing when only the field is, otherwise a
// copy of the value.
std::optional<Json> RowSelector::field(const std::string& id, const std::string& name) const {
    const Json* r = row(id);
    if (!r) return Json(marker_);
    auto it = r->find(name);
    if (it == r->end()) return std::nullopt;
    return *it;
}

CharacterListLocalized::CharacterListLocalized()
    : RowSelector("CharacterList-Localized", "character", "$CHARACTERLIST$", true) {}

DjinnListLocalized::DjinnListLocalized() : RowSelector("DjinnList-Localized", "djinn", "$DJINNLIST$", true) {}

// Counts from 1. A missing row gives the marker; a missing list or entry gives nothing.
std::optional<Json> DjinnListLocalized::getSkillName(int i) const {
    const Json* r = row(djinn);
    if (!r) return Json(marker());
    return entryOf(r, "skillsName", i);
}

EnemyListLocalized::EnemyListLocalized() : RowSelector("EnemyList-Localized", "enemy", "ENEMYLIST", true) {}

ItemListLocalized::ItemListLocalized() : RowSelector("ItemList-Localized", "item", "$ITEMLIST$", true) {}

QuestsLocalized::QuestsLocalized() : RowSelector("Quests-Localized", "quest", "$QUESTS$", false) {}

// Goes from the quest's row to its task number i, counted from 1, and then to the description. A
// gap along the way gives nothing, except a missing row, which gives the marker.
std::optional<Json> QuestsLocalized::getTaskDescription(int i) const {
    const Json* r = row(quest);
    if (!r) return Json(marker());
    auto task = entryOf(r, "tasks", i);
    if (!task || !task->is_object() || !task->contains("description")) return std::nullopt;
    return (*task)["description"];
}

// The base class stays silent here because getSkill writes its own warning.
SkillListLocalized::SkillListLocalized() : RowSelector("SkillList-Localized", "skill", "$SKILL-LIST$", false) {}

// A given name takes the place of the current skill for this one lookup and leaves the selection
// as it was.
const Json* SkillListLocalized::getSkill(const std::optional<std::string>& skillName) const {
    const Json* r = rowOf(skillName ? *skillName : skill);
    // The warning names the current skill, as the skill table expects to read it.
    if (!r) gameLog(warning(skill, "skill", lang));
    return r;
}

std::optional<Json> SkillListLocalized::getField(const std::string& f, const std::optional<std::string>& skillName) const {
    const Json* r = getSkill(skillName);
    if (!r) return Json(marker());
    auto it = r->find(f);
    if (it == r->end()) return std::nullopt;
    // A copy, so the change below leaves the loaded module untouched.
    Json v = *it;
    // Japanese names have no line breaks: each "/n" becomes one blank.
    if (lang == "2" && f == "displayName" && v.is_string()) {
        std::string s = v.get<std::string>(), out;
        for (size_t i = 0; i < s.size(); ++i) {
            // The length test keeps a "/" at the very end as it is. "ab/ncd" becomes "ab cd".
            if (s[i] == '/' && i + 1 < s.size() && s[i + 1] == 'n') {
                out += ' ';
                // Skips the "n", which belongs to the mark just replaced.
                ++i;
            } else {
                out += s[i];
            }
        }
        v = out;
    }
    return v;
}

TownListLocalized::TownListLocalized() : RowSelector("TownList-Localized", "town", "$TOWNLIST$", false) {}

// Gives no marker and logs nothing, so the caller must handle an unknown place itself.
std::optional<std::string> TownListLocalized::placeText(const std::string& place, const std::string& f) const {
    const Json* r = rowOf(place);
    if (!r) return std::nullopt;
    auto it = r->find(f);
    if (it == r->end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

AuctionListLocalized::AuctionListLocalized() : modules_(languageModules("AuctionList-Localized")) {
    lang = modules_.lang;
}

// Bidders sit one level deeper than other rows, under "npc". If that record or the bidder is
// missing the marker comes back without a warning; a missing field gives nothing.
std::optional<Json> AuctionListLocalized::getAuctionNPCField(const std::string& npcName, const std::string& f) const {
    const Json& m = modules_.current();
    auto npc = m.find("npc");
    if (npc == m.end() || !npc->is_object()) return Json("$AUCTIONLIST$");
    auto bidder = npc->find(npcName);
    if (bidder == npc->end() || !bidder->is_object()) return Json("$AUCTIONLIST$");
    auto it = bidder->find(f);
    if (it == bidder->end()) return std::nullopt;
    return *it;
}

// ---- section selectors ----------------------------------------------------

SectionSelector::SectionSelector(const std::array<std::string, 3>& names) : modules_(names) { lang = modules_.lang; }

// Only records count as sections; a list under that name is treated as missing.
const Json* SectionSelector::section(const std::string& name) const {
    auto find = [&](const Json& m) -> const Json* {
        auto it = m.find(name);
        return it != m.end() && it->is_object() ? &*it : nullptr;
    };
    const Json* s = find(modules_.current());
    // Works on whole sections: a single line missing from an Indonesian section is not looked up
    // in English. Japanese has no such fallback.
    if (!s && englishWhereMissing_ && modules_.lang == "0") s = find(modules_.byCode("1"));
    return s;
}

// A value that is not a string counts as missing.
std::optional<std::string> SectionSelector::line(const Json& s, const std::string& key) {
    auto it = s.find(key);
    if (it == s.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

StorySelector::StorySelector(const std::array<std::string, 3>& names, std::string initial, std::string logTag)
    : SectionSelector(names), event(std::move(initial)), logTag_(std::move(logTag)) {}

// An unknown event gives an empty text, while an unknown key in a known event gives nothing, so
// callers can tell the two apart.
std::optional<std::string> StorySelector::getDialog(const std::string& key) const {
    const Json* s = section(event);
    if (!s) {
        if (!logTag_.empty()) gameLog(warning(event, logTag_, lang));
        return std::string();
    }
    return line(*s, key);
}

Chapter1::Chapter1() : StorySelector(languageModules("Chapter1"), "Tutorial-Walk", "chapter1") {}
Chapter2::Chapter2() : StorySelector(languageModules("Chapter2"), "Tutorial-Walk", "chapter2") {
    // Set in the body because the flag is a member of the base class, which this constructor
    // cannot initialise directly.
    englishWhereMissing_ = true;
}
Chapter3::Chapter3() : StorySelector(languageModules("Chapter3"), "Tutorial-Walk", "chapter3") {
    englishWhereMissing_ = true;
}
// The empty log tag turns the warning off, so a missing side quest section passes silently.
SideQuest::SideQuest() : StorySelector(languageModules("SideQuest"), "side-quest-1", "") {}
// Every section the dialog table names should exist; a missing one is still logged and shows nothing.
DialogsLocalized::DialogsLocalized() : StorySelector(languageModules("Dialogs-Localized"), "default", "dialogs") {}

MiniGameListLocalized::MiniGameListLocalized() : SectionSelector(languageModules("MiniGameList-Localized")) {}

// Differs from the story selectors in that a missing section shows a marker, not an empty text.
std::optional<std::string> MiniGameListLocalized::getDialog(const std::string& key) const {
    const Json* s = section(minigame);
    if (!s) {
        gameLog(warning(minigame, "minigame", lang));
        return std::string("$MINIGAMES-LIST$");
    }
    return line(*s, key);
}

ShopListLocalized::ShopListLocalized() : SectionSelector(languageModules("ShopList-Localized")) {}

std::optional<std::string> ShopListLocalized::getDialog(const std::string& when, int index) const {
    const Json* s = section(shop);
    // Both lists must be present even though a call reads only one; a section with just one of
    // them is treated as missing.
    bool whole = s && s->contains("beforeShop") && (*s)["beforeShop"].is_array() && s->contains("afterShop") &&
                 (*s)["afterShop"].is_array();
    if (!whole) {
        gameLog(warning(shop, "shop", lang));
        return std::string("$SHOP-LIST$");
    }
    // The argument is itself the name of the list to read, and the index counts from 1.
    auto e = entryOf(s, when.c_str(), index);
    if (!e || !e->is_string()) return std::nullopt;
    return e->get<std::string>();
}

// ---- hints ---------------------------------------------------------------

HintListLocalized::HintListLocalized() : SectionSelector(languageModules("HintList-Localized")) {}

std::vector<std::string> HintListLocalized::getHint(const std::string& name) const {
    // Reads the module directly because hints are lists, which section would reject.
    const Json& m = modules_.current();
    auto it = m.find(name);
    if (it == m.end() || !it->is_array()) {
        gameLog(warning(name, "hint", lang));
        return {"$HINTLIST$"};
    }
    // Lines join literal text with dictionary words of the current language.
    std::vector<std::string> lines;
    for (auto& l : *it) lines.push_back(joinPieces(l));
    return lines;
}

// Copies the lines of all sections at once, so missing ones are logged while this is built and not
// when a hint is shown.
HintList::HintList() {
    for (auto& n : sectionNames()) sections.emplace_back(n, HintListLocalized::instance().getHint(n));
}

// The constructor loads just these names; a section not listed here cannot be found by get.
const std::vector<std::string>& HintList::sectionNames() {
    static const std::vector<std::string> names{"Status", "Item",  "Equip",  "Skill",    "Djinn",
                                                "Quest",  "Book",  "System", "ItemShop", "SpecialShop"};
    return names;
}

const std::vector<std::string>& HintList::get(const std::string& name) const {
    // Static because the function returns a reference, which must stay valid when no section
    // matches.
    static const std::vector<std::string> none{"$HINTLIST$"};
    for (auto& [n, lines] : sections)
        if (n == name) return lines;
    return none;
}

} // namespace Text
