// The glossary of data/Text is the game's style sheet: every proper name in one
// form per language, every character's Japanese first person, one punctuation
// per language. The texts follow it, and the story's facts agree.
#include <regex>

#include "GlossaryTexts.h"

namespace {

using namespace glossary_tests;

TEST(Glossary, EveryNameHasOneFormInEachLanguage) {
    const Json& names = glossary()["names"];
    ASSERT_GT(names.size(), 50u);
    const std::set<std::string> kinds = {"person", "title", "djinn", "place", "dungeon", "item"};
    for (auto& l : kLanguages) {
        // The map starts anew for each language, so two languages may share a form, but two keys
        // of one language may not.
        std::map<std::string, std::string> owner;
        for (auto& [key, e] : names.items()) {
            ASSERT_TRUE(e.contains(l.code) && e[l.code].is_string() && !e[l.code].get<std::string>().empty()) << key << " " << l.code;
            EXPECT_TRUE(kinds.count(e.value("kind", ""))) << key << " has no known kind";
            // emplace keeps the first owner when the form is already there, so on a clash
            // it->second is the earlier key and key the later one. The comparison is exact, case
            // included.
            auto [it, fresh] = owner.emplace(e[l.code].get<std::string>(), key);
            EXPECT_TRUE(fresh) << l.code << " \"" << it->first << "\" names both " << it->second << " and " << key;
            // A name without an avoid list for this language falls back to an empty array and
            // skips the check. The search is for a plain substring: a form "New Rabab" that avoids
            // "Rabab" would fail.
            for (auto& avoided : e.value("avoid", Json::object()).value(l.code, Json::array()))
                EXPECT_EQ(e[l.code].get<std::string>().find(avoided.get<std::string>()), std::string::npos)
                    << key << ": its form holds a form it avoids";
        }
    }
}

std::string lower(std::string s) {
    // tolower is undefined for negative values, and the bytes of Japanese text can be negative as
    // plain char, hence the unsigned char parameter.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Name plates, the Book, the world map and the quest log show the table rows;
// each row a name is drawn from carries the glossary's form.
TEST(Glossary, TheTablesRowsCarryTheGlossarysForms) {
    const Json dictionary = readJson(textRoot() / "Dictionary.json")["names"];
    const std::map<std::string, std::string> rowTables = {{"CharacterList", "CharacterList-Localized"},
                                                          {"DjinnList", "DjinnList-Localized"},
                                                          {"TownList", "TownList-Localized"},
                                                          {"ItemList", "ItemList-Localized"},
                                                          {"EnemyList", "EnemyList-Localized"}};
    std::map<std::string, Json> modules;
    // Each module is read once, 5 tables in 3 languages, under a joined key such as "ItemListjp";
    // the loops below then look rows up without touching the files again.
    for (auto& l : kLanguages)
        for (auto& [table, module] : rowTables) modules[table + l.code] = languageModule(module, l);
    size_t rows = 0;
    for (auto& [key, e] : glossary()["names"].items()) {
        for (auto& link : e.value("rows", Json::array())) {
            std::string s = link.get<std::string>();
            // A link is a table and a row around the first colon: "ItemList:12" gives "ItemList"
            // and "12". Without a colon both parts become the whole string, as npos + 1 wraps to
            // 0.
            std::string table = s.substr(0, s.find(':')), row = s.substr(s.find(':') + 1);
            for (size_t i = 0; i < kLanguages.size(); ++i) {
                const auto& l = kLanguages[i];
                std::string shown;
                if (table == "Dictionary") {
                    ASSERT_TRUE(dictionary.contains(row)) << key << ": no dictionary name " << row;
                    // The dictionary's columns run id, en, jp while kLanguages runs en, id, jp, so
                    // the loop's index would read the wrong column for the first two.
                    const int column = std::string(l.code) == "id" ? 0 : std::string(l.code) == "en" ? 1 : 2;
                    shown = dictionary[row][column].get<std::string>();
                } else {
                    ASSERT_TRUE(rowTables.count(table)) << key << ": unknown table " << table;
                    const Json& m = modules[table + l.code];
                    // A module whose file does not exist was loaded as an empty object, so it
                    // fails here at its first linked row.
                    ASSERT_TRUE(m.contains(row)) << key << ": " << table << " has no row " << row << " in " << l.code;
                    shown = m[row].value("displayName", "");
                }
                // Counted once per language, so the floor of 300 below asks for at least 101 links
                // in the glossary.
                ++rows;
                EXPECT_EQ(lower(shown), lower(e[l.code].get<std::string>())) << key << " in " << s << " (" << l.code << ")";
            }
        }
    }
    EXPECT_GT(rows, 300u);
}

// A name written in a form the glossary avoids, anywhere a player reads it:
// the lines, the tables and the dictionary (the captions between scenes too).
TEST(GlossaryTexts, NoNameIsWrittenInAFormTheGlossaryAvoids) {
    const auto tables = allTables();
    size_t findings = 0;
    for (auto& l : kLanguages) {
        std::vector<std::pair<std::string, std::string>> avoided; // form, what to write
        for (auto& [key, e] : glossary()["names"].items())
            for (auto& f : e.value("avoid", Json::object()).value(l.code, Json::array()))
                avoided.emplace_back(f.get<std::string>(), e[l.code].get<std::string>());
        auto check = [&](const std::string& where, const std::string& line) {
            // Markup is blanked first so that an id inside it, as in "/d[ziv]", is not taken for a
            // written name. The failure still prints the line as it stands in the file.
            const std::string text = withoutMarkup(line);
            for (auto& [bad, good] : avoided)
                for (size_t at = text.find(bad); at != std::string::npos; at = text.find(bad, at + 1)) {
                    // A hit inside a longer word is passed over and the search moves on. The first
                    // hit that stands alone is reported and ends the search for that form, so a
                    // line counts once per avoided form.
                    if (!standsAlone(text, at, bad)) continue;
                    ++findings;
                    ADD_FAILURE() << where << " (" << l.code << ") writes \"" << bad << "\" for \"" << good << "\": " << line;
                    break;
                }
        };
        forEachText(tables, l, [&](const TextAt& t) { check(t.where(), t.text); });
        for (auto& [where, text] : dictionaryTexts(l)) check(where, text);
    }
    EXPECT_EQ(findings, 0u);
}

// The Japanese first persons, each with what must not touch it for the
// letters to be that word (私物 is no 私, まわして and ふさわしい no わし).
struct FirstPerson {
    std::string word;
    // Text that rules the word out when it stands directly before it (notAfter) or directly after
    // it (notBefore): 下 before 僕 makes 下僕, 物 after 私 makes 私物.
    std::vector<std::string> notAfter, notBefore;
};
// The order matters: firstPersonsIn tries the words from top to bottom and returns its finds in
// this order, not in the order of the line. A word that contains another belongs above it, as 俺様
// does above 俺.
const std::vector<FirstPerson> kFirstPersons = {
    {"俺様", {}, {}},
    {"俺", {}, {"様"}},
    {"僕", {"下", "公"}, {}},
    {"オレ", {}, {"ン", "ガ"}},
    {"ボク", {}, {"シ", "サ"}},
    {"ぼく", {}, {}},
    {"私", {"公"}, {"物", "服", "的", "生", "立", "有", "欲", "利", "語", "用", "邸", "室", "財", "刑", "塾", "事", "道", "信"}},
    {"わたし", {"見", "引き", "言い", "受け", "明け", "譲り"}, {"て", "ま"}},
    {"あたし", {}, {}},
    {"わし", {"ま", "こ", "か", "あ", "ら", "さ", "わ", "疑", "煩", "紛", "忌"}, {"い", "く", "さ", "げ", "づ", "掴"}},
    {"儂", {}, {}},
    {"拙者", {}, {}},
    {"吾輩", {}, {}},
    {"我", {"自", "無", "彼", "怪", "忘"}, {"慢", "々", "が家", "流", "先"}},
};

bool touches(const std::string& text, size_t at, size_t len, const FirstPerson& fp) {
    // The size test keeps at - a.size() from wrapping below zero near the start of the text. In 公私
    // the word begins at byte 3 and 公 is 3 bytes long, so the comparison starts at byte 0 and
    // matches.
    for (auto& a : fp.notAfter)
        if (at >= a.size() && text.compare(at - a.size(), a.size(), a) == 0) return true;
    // at + len is at most the text's size, because the word was found there. At the very end the
    // comparison sees an empty rest, which equals no entry.
    for (auto& b : fp.notBefore)
        if (text.compare(at + len, b.size(), b) == 0) return true;
    return false;
}

// The first persons of a line, outside what it quotes in 「」 or 『』.
std::vector<std::string> firstPersonsIn(const std::string& text) {
    std::string spoken;
    int depth = 0;
    for (size_t i = 0; i < text.size();) {
        char32_t c = codePointAt(text, i);
        size_t n = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        // Opening marks raise the depth before the copy and closing marks lower it after, so both
        // marks drop out with the quote, nested ones too. 彼は「僕は知らない」と言った。 becomes 彼はと言った。 A quote
        // left open drops the rest of the line.
        if (c == U'「' || c == U'『') ++depth;
        if (depth == 0) spoken += text.substr(i, n);
        if ((c == U'」' || c == U'』') && depth > 0) --depth;
        i += n;
    }
    std::vector<std::string> out;
    std::vector<bool> taken(spoken.size(), false);
    for (auto& fp : kFirstPersons)
        for (size_t at = spoken.find(fp.word); at != std::string::npos; at = spoken.find(fp.word, at + 1)) {
            // Flags are kept per byte. A word that starts on bytes an earlier entry has claimed is
            // not counted again.
            if (taken[at] || touches(spoken, at, fp.word.size(), fp)) continue;
            std::fill(taken.begin() + at, taken.begin() + at + fp.word.size(), true);
            out.push_back(fp.word);
        }
    return out;
}

TEST(GlossaryTexts, TheFirstPersonFinderKnowsTheWordsFromTheirLookalikes) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"俺様に任せな。", {"俺様"}},
        {"俺たちの町だ。", {"俺"}},
        {"私物には触るな。", {}},
        {"わしづかみにして、まわしてやる。", {}},
        {"わしが行く。", {"わし"}},
        {"我が家に帰ろう。我慢しろ。", {}},
        {"我は砂の精。", {"我"}},
        {"オレンジを一つ。", {}},
        {"彼は「僕は知らない」と言った。", {}},
        {"わたしたちは、ここにいるわ。", {"わたし"}},
        {"タリクはわしのものだ。ふさわしい男だ。", {"わし"}},
        {"町を見わたした。", {}},
    };
    // Whole vectors are compared, so a word found twice, or in another order than the table's,
    // fails as well.
    for (auto& [line, expected] : cases) EXPECT_EQ(firstPersonsIn(line), expected) << line;
}

// Each character of the voice sheet speaks Japanese in one first person.
TEST(GlossaryTexts, EveryCharacterSpeaksJapaneseInTheGlossarysFirstPerson) {
    const Json& voices = glossary()["voices"];
    ASSERT_TRUE(voices.contains("zared") && voices.contains("ziv"));
    std::map<std::string, std::string> voiceOfSpeaker; // a speaker key or body to its voice
    for (auto& [who, v] : voices.items()) {
        // A voice answers to its own key and to each alias under "lines", so portrait bodies and
        // key prefixes lead to the same voice.
        voiceOfSpeaker[who] = who;
        for (auto& k : v.value("lines", Json::array())) voiceOfSpeaker[k.get<std::string>()] = who;
    }
    const auto dialogs = dialogSpeakers();
    const Language& jp = kLanguages[2];
    size_t checked = 0, findings = 0;
    forEachText({"Dialogs-Localized", "Chapter1", "Chapter2", "Chapter3", "SideQuest"}, jp, [&](const TextAt& t) {
        // Only strings at section and key are spoken lines here. Dialog keys need the speaker map,
        // while chapter keys carry the speaker themselves: "ziv3" gives ziv.
        if (t.path.size() != 2) return;
        std::string speaker;
        if (t.table == "Dialogs-Localized") {
            auto it = dialogs.find({t.path[0], t.path[1]});
            if (it == dialogs.end()) return;
            speaker = it->second;
        } else {
            speaker = speakerOfKey(t.path[1]);
        }
        auto v = voiceOfSpeaker.find(speaker);
        // Speakers without a voice in the sheet are passed over, not failed. The floor on checked
        // below is what notices if the speakers stop matching.
        if (v == voiceOfSpeaker.end()) return;
        const std::string own = voices[v->second]["jp"]["firstPerson"].get<std::string>();
        ++checked;
        // A line without any first person passes but still counts as checked; a line with two
        // wrong ones adds two findings.
        for (auto& fp : firstPersonsIn(t.text))
            if (fp != own) {
                ++findings;
                ADD_FAILURE() << t.where() << ": " << v->second << " says " << fp << " for " << own << ": " << t.text;
            }
    });
    EXPECT_GT(checked, 2000u);
    EXPECT_EQ(findings, 0u);
}

struct Rule {
    std::string what;
    std::regex pattern;
};

// One punctuation per language: Japanese in full-width marks with "……" for a
// pause and nothing after ！ or ？ but the next word; English and Indonesian
// with three dots and no full-width mark.
TEST(GlossaryTexts, EachLanguageKeepsOnePunctuation) {
    const std::vector<Rule> japanese = {
        {"an ASCII ! or ? in Japanese", std::regex(R"([!?])")},
        {"a space after ！ or ？", std::regex("(！|？)( |　)")},
        {"a pause of one or three dots (write ……)", std::regex("(^|[^…])(…|………)([^…]|$)")},
        {"ASCII dots for a pause", std::regex(R"(\.\.)")},
    };
    // The expressions work on bytes and a full-width mark is several bytes long, so the marks
    // stand in a group. Within square brackets each byte would match by itself, and other
    // characters share those bytes.
    const std::vector<Rule> latin = {
        {"a full-width mark", std::regex("(！|？|。|、|　|…)")},
        {"two dots (a pause is three)", std::regex(R"((^|[^.])\.\.([^.]|$))")},
        {"a space before ! or ?", std::regex(R"( [!?])")},
    };
    size_t findings = 0;
    for (auto& l : kLanguages) {
        const auto& rules = std::string(l.code) == "jp" ? japanese : latin;
        auto check = [&](const std::string& where, const std::string& text) {
            // Each rule is tried by itself, so one text can give several findings: "Wait.. what ?"
            // breaks the two-dot rule and the space rule. "Wait..." passes, since no pair of its
            // dots has a non-dot or an end on both sides.
            for (auto& r : rules)
                if (std::regex_search(text, r.pattern)) {
                    ++findings;
                    ADD_FAILURE() << where << " (" << l.code << "): " << r.what << ": " << text;
                }
        };
        forEachText(allTables(), l, [&](const TextAt& t) {
            if (!t.path.empty() && t.path[0] == "credit") return; // the credits spell people's own names
            check(t.where(), t.text);
        });
        for (auto& [where, text] : dictionaryTexts(l))
            // The auctioneer's closing call in English keeps its own two dots.
            if (!(where == "Dictionary/sentences/Auction5" && std::string(l.code) == "en")) check(where, text);
    }
    EXPECT_EQ(findings, 0u);
}

// Ziv slept in the old man's dagger: no line of his puts that sleep in a lamp.
TEST(GlossaryTexts, ZivSleptInTheDaggerNotALamp) {
    // For each language, the word for sleep and the words for a lamp. They are matched as
    // substrings, so "sleep" also finds "asleep" and 眠 finds 眠る.
    const std::map<std::string, std::pair<std::string, std::vector<std::string>>> words = {
        {"en", {"sleep", {"lamp"}}}, {"id", {"tidur", {"lampu", "pelita"}}}, {"jp", {"眠", {"ランプ"}}}};
    size_t lines = 0;
    for (auto& l : kLanguages) {
        // at() throws for a code without an entry, so a language added to kLanguages needs its
        // words here too.
        const std::string sleep = words.at(l.code).first;
        const std::vector<std::string> lamps = words.at(l.code).second;
        forEachText({"Chapter1", "Chapter2", "Chapter3", "SideQuest"}, l, [&](const TextAt& t) {
            if (t.path.size() != 2 || speakerOfKey(t.path[1]) != "ziv") return;
            // Counted before the search for sleep, so the floor of 500 shows that Ziv's lines are
            // being found, not that they speak of sleeping.
            ++lines;
            if (t.text.find(sleep) == std::string::npos) return;
            for (auto& lamp : lamps)
                EXPECT_EQ(t.text.find(lamp), std::string::npos) << t.where() << " (" << l.code << "): " << t.text;
        });
    }
    EXPECT_GT(lines, 500u);
}

// A random encounter that sends the hero to clear a place names that place,
// and no other, in its quest and in what its giver says.
TEST(GlossaryTexts, ARandomQuestNamesThePlaceItsTaskSendsTheHeroTo) {
    const Json quests = readJson(textRoot() / "Quests.json");
    std::map<std::string, std::string> dungeonOfRow;
    for (auto& [key, e] : glossary()["names"].items())
        if (e["kind"] == "dungeon")
            for (auto& link : e.value("rows", Json::array())) {
                const std::string s = link.get<std::string>();
                // Only the part after the colon is kept, because a task's "dungeon" holds the bare
                // row id that is looked up below.
                dungeonOfRow[s.substr(s.find(':') + 1)] = key;
            }
    size_t checked = 0;
    for (auto& l : kLanguages) {
        const Json texts = languageModule("Quests-Localized", l), lines = languageModule("Chapter1", l);
        std::vector<Form> forms;
        // Only dungeon forms are kept, so towns or people written in the text do not count as
        // another place. Filtering keeps the longest-first order that namesIn relies on.
        for (auto& f : comparedForms(l.code))
            if (glossary()["names"][f.name]["kind"] == "dungeon") forms.push_back(f);
        for (auto& [id, q] : quests.items()) {
            // rfind with position 0 can match only at the start, so this passes over ids that do
            // not begin with "RandomQuest".
            if (id.rfind("RandomQuest", 0) != 0) continue;
            for (auto& task : q.value("tasks", Json::array())) {
                if (task.value("category", "") != "clear" || !task.contains("dungeon")) continue;
                auto dungeon = dungeonOfRow.find(task["dungeon"].get<std::string>());
                ASSERT_NE(dungeon, dungeonOfRow.end()) << id << ": its place is no dungeon of the glossary";
                std::string said = texts[id].value("displayName", "") + " " + texts[id].value("description", "");
                std::string event = q["availableTrigger"].value("event", "");
                // The trigger's event is also the name of a Chapter1 section. If that section is
                // absent, the quest's own title and description must name the place alone.
                if (lines.contains(event))
                    for (auto& [k, line] : lines[event].items()) said += " " + line.get<std::string>();
                ++checked;
                // The sets must be equal: a text that names no dungeon fails just as one that
                // names a second does. Repeating the right name is fine, since a set holds it
                // once.
                EXPECT_EQ(namesIn(said, forms), std::set<std::string>{dungeon->second}) << id << " (" << l.code << "): " << said;
            }
        }
    }
    EXPECT_GT(checked, 0u);
}

} // namespace
