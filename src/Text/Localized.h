#pragma once
// The language selectors: each text table has three per-language modules
// ("Text.ID.<table>-id", "Text.EN.<table>-en", "Text.JP.<table>-jp"), each
// loaded when it is first read: a player reads one language, and a start then
// parses only that one.
// A selector keeps one shared current id or section, set by its setter.
// Gaps never fail: the getters give the table's marker and log a warning.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Text {

using Json = nlohmann::ordered_json;

// The game's logger: the values joined with ", ", one line.
void gameLog(const std::vector<std::string>& values);
inline void gameLog(const std::string& line) { gameLog(std::vector<std::string>{line}); }
void gameLogOnce(const std::string& key, const std::string& line);

// Module names of a table by language code "0", "1", "2".
std::array<std::string, 3> languageModules(const std::string& table);

// A text made of pieces: a string, a list of pieces, {"word": key} (a word of
// the dictionary in the current language) or {"place": id} (a place's display name).
std::string joinPieces(const Json& pieces);

class LanguageModules {
public:
    explicit LanguageModules(const std::array<std::string, 3>& names);
    const Json& current() const { return byCode(lang); }
    const Json& byCode(const std::string& code) const;
    std::string lang; // Script::lang when the selector was made
    std::array<std::string, 3> names;

private:
    mutable std::array<std::shared_ptr<const Json>, 3> modules_;
    mutable std::array<bool, 3> loaded_{};
};

// One instance per selector, made on first use; reset() makes the next use reload.
template <class T>
class Selector {
public:
    static T& instance() {
        auto& p = slot();
        if (!p) p = std::make_unique<T>();
        return *p;
    }
    static void reset() { slot().reset(); }

private:
    static std::unique_ptr<T>& slot() {
        static std::unique_ptr<T> p;
        return p;
    }
};

// Forgets every selector and the dictionary (tests change the language).
void resetTextSelectors();

// ---- row selectors --------------------------------------------------------

class RowSelector {
public:
    std::string lang;
    // The row of an id in the current language, without logging or moving the current id.
    const Json* rowOf(const std::string& id) const;
    const LanguageModules& modules() const { return modules_; }

protected:
    RowSelector(const std::string& table, std::string what, std::string marker, bool logsMissing);
    const Json* row(const std::string& id) const;
    // A field of the row: the marker without a row, nothing when the row lacks the field.
    std::optional<Json> field(const std::string& id, const std::string& name) const;
    const std::string& marker() const { return marker_; }

    LanguageModules modules_;
    std::string what_, marker_;
    bool logsMissing_;
};

class CharacterListLocalized : public RowSelector, public Selector<CharacterListLocalized> {
public:
    CharacterListLocalized();
    std::string character; // `char` of the design
    void setCharacter(const std::string& id) { character = id; }
    const Json* getCharacter() const { return row(character); }
    std::optional<Json> getField(const std::string& f) const { return field(character, f); }
};

class DjinnListLocalized : public RowSelector, public Selector<DjinnListLocalized> {
public:
    DjinnListLocalized();
    std::string djinn;
    void setDjinn(const std::string& id) { djinn = id; }
    const Json* getDjinn() const { return row(djinn); }
    std::optional<Json> getField(const std::string& f) const { return field(djinn, f); }
    // The i-th (1-based) entry of the row's skillsName.
    std::optional<Json> getSkillName(int i) const;
};

class EnemyListLocalized : public RowSelector, public Selector<EnemyListLocalized> {
public:
    EnemyListLocalized();
    std::string enemy;
    void setEnemy(const std::string& id) { enemy = id; }
    const Json* getEnemy() const { return row(enemy); }
    std::optional<Json> getField(const std::string& f) const { return field(enemy, f); }
};

class ItemListLocalized : public RowSelector, public Selector<ItemListLocalized> {
public:
    ItemListLocalized();
    std::string item;
    void setItem(const std::string& id) { item = id; }
    const Json* getItem() const { return row(item); }
    std::optional<Json> getField(const std::string& f) const { return field(item, f); }
};

class QuestsLocalized : public RowSelector, public Selector<QuestsLocalized> {
public:
    QuestsLocalized();
    std::string quest;
    void setQuest(const std::string& id) { quest = id; }
    const Json* getQuest() const { return row(quest); }
    std::optional<Json> getField(const std::string& f) const { return field(quest, f); }
    // The description of the i-th (1-based) task of the row.
    std::optional<Json> getTaskDescription(int i) const;
};

class SkillListLocalized : public RowSelector, public Selector<SkillListLocalized> {
public:
    SkillListLocalized();
    std::string skill;
    void setSkill(const std::string& id) { skill = id; }
    // An optional skill id is read in place of the current one, which stays.
    const Json* getSkill(const std::optional<std::string>& skillName = std::nullopt) const;
    std::optional<Json> getField(const std::string& f, const std::optional<std::string>& skillName = std::nullopt) const;
};

class TownListLocalized : public RowSelector, public Selector<TownListLocalized> {
public:
    TownListLocalized();
    std::string town;
    void setTown(const std::string& id) { town = id; }
    const Json* getTown() const { return row(town); }
    std::optional<Json> getField(const std::string& f) const { return field(town, f); }
    // A text field of a place's row in the current language; nothing without one.
    std::optional<std::string> placeText(const std::string& place, const std::string& f) const;
};

class AuctionListLocalized : public Selector<AuctionListLocalized> {
public:
    AuctionListLocalized();
    std::string lang;
    // A field of an auction bidder ("man1" ...), or "$AUCTIONLIST$" for a missing bidder.
    std::optional<Json> getAuctionNPCField(const std::string& npcName, const std::string& field) const;
    const LanguageModules& modules() const { return modules_; }

private:
    LanguageModules modules_;
};

// ---- section selectors ----------------------------------------------------

class SectionSelector {
public:
    std::string lang;
    const LanguageModules& modules() const { return modules_; }

protected:
    explicit SectionSelector(const std::array<std::string, 3>& names);
    // The section in the current language; with englishWhereMissing_, an
    // Indonesian section not yet written is read in English.
    const Json* section(const std::string& name) const;
    bool englishWhereMissing_ = false;
    // The line of key in a section; nothing when the key is missing or not a text.
    static std::optional<std::string> line(const Json& section, const std::string& key);
    LanguageModules modules_;
};

// Story and dialog text namespaces: setCurrentEvent(section), getDialog(key).
class StorySelector : public SectionSelector {
public:
    std::string event;
    void setCurrentEvent(const std::string& name) { event = name; }
    // The line in the current section; "" when the section is missing.
    std::optional<std::string> getDialog(const std::string& key) const;

protected:
    StorySelector(const std::array<std::string, 3>& names, std::string initial, std::string logTag);
    std::string logTag_; // "" logs nothing for a missing section
};

class Chapter1 : public StorySelector, public Selector<Chapter1> {
public:
    Chapter1();
};
// Chapters 2 and 3 read an Indonesian section where one is written, the
// English one elsewhere.
class Chapter2 : public StorySelector, public Selector<Chapter2> {
public:
    Chapter2();
};
class Chapter3 : public StorySelector, public Selector<Chapter3> {
public:
    Chapter3();
};
class SideQuest : public StorySelector, public Selector<SideQuest> {
public:
    SideQuest();
};
class DialogsLocalized : public StorySelector, public Selector<DialogsLocalized> {
public:
    DialogsLocalized();
};

class MiniGameListLocalized : public SectionSelector, public Selector<MiniGameListLocalized> {
public:
    MiniGameListLocalized();
    std::string minigame = "default";
    void setMiniGame(const std::string& name) { minigame = name; }
    // "$MINIGAMES-LIST$" when the mini-game section is missing.
    std::optional<std::string> getDialog(const std::string& key) const;
};

class ShopListLocalized : public SectionSelector, public Selector<ShopListLocalized> {
public:
    ShopListLocalized();
    std::string shop = "default";
    void setShop(const std::string& name) { shop = name; }
    // The index-th (1-based) line of the shopkeeper's "beforeShop" or "afterShop";
    // "$SHOP-LIST$" when the shopkeeper or either list is missing.
    std::optional<std::string> getDialog(const std::string& when, int index) const;
};

// ---- hints ---------------------------------------------------------------

class HintListLocalized : public SectionSelector, public Selector<HintListLocalized> {
public:
    HintListLocalized();
    // The hint lines of a section; {"$HINTLIST$"} when the language lacks it.
    std::vector<std::string> getHint(const std::string& section) const;
};

// "Text.HintList": the ten hint sections, read once from the hint selector.
class HintList : public Selector<HintList> {
public:
    HintList();
    static const std::vector<std::string>& sectionNames();
    const std::vector<std::string>& get(const std::string& section) const;
    std::vector<std::pair<std::string, std::vector<std::string>>> sections;
};

} // namespace Text
