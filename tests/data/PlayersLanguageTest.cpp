// A player reads the game in one language: no English word shows in the
// Japanese or the Indonesian texts, and the code writes no text of its own
// (every word comes from the dictionary or the language modules).
#include <fstream>
#include <regex>
#include <sstream>

#include "GlossaryTexts.h"

namespace {

using namespace glossary_tests;

// Signs every language of the game writes alike: stats, the licence's and
// the music's short names, a sleeper's snore, the game's and its studio's
// name, and what the support mail says of the device.
const std::set<std::string> kSharedSigns = {"hp", "sp",  "lv",   "exp",  "ap",  "atk",   "def",    "acc",     "cri", "eva", "sty",
                                            "ok", "bgm", "eula", "zzz", "debug", "mirage", "studio", "android", "os",  "id"};

// Indonesian words written as English writes them (loanwords of the
// language, and the sounds a speaker makes).
const std::set<std::string> kIndonesianAlike = {
    "bar",   "golem",  "slot",   "gas",  "poster",  "status",   "data",  "monster", "level",  "mail",
    "menu",  "video",  "veteran", "kebab", "server", "linen",   "mana",  "mint",    "rebab",  "arghul",
    "ritual", "dialog", "folder", "tab",  "premium", "internet", "gargoyle", "dima", "tak",
    "ha",    "oh",     "heh",    "hah",  "hmm",     "whoa",     "ho",    "la",      "dum",    "eh", "haah"};

// A text with its markup, line breaks and placeholders blanked out.
std::string plainWords(const std::string& text) {
    std::string t = withoutMarkup(text);
    t = std::regex_replace(t, std::regex("/[a-z-]"), " ");
    return std::regex_replace(t, std::regex("%[0-9]*\\$?s|%%"), " ");
}

std::vector<std::string> latinWords(const std::string& text) {
    std::vector<std::string> out;
    const std::string t = plainWords(text);
    for (size_t i = 0; i < t.size();) {
        if (!isLatinLetter(static_cast<unsigned char>(t[i]))) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < t.size() && isLatinLetter(static_cast<unsigned char>(t[j]))) ++j;
        out.push_back(t.substr(i, j - i));
        i = j;
    }
    return out;
}

std::string lowered(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Every text of a language with where it stands: the per-language modules
// and the dictionary's column of that language.
std::map<std::string, std::string> textsOf(const Language& l) {
    std::map<std::string, std::string> out;
    forEachText(allTables(), l, [&](const TextAt& t) {
        if (!t.path.empty() && t.path[0] == "credit") return; // the credits spell people's own names
        out[t.where()] = t.text;
    });
    for (auto& [where, text] : dictionaryTexts(l)) out[where] = text;
    return out;
}

std::set<std::string> glossaryWords() {
    std::set<std::string> out;
    for (auto& [key, e] : glossary()["names"].items())
        for (auto& l : kLanguages)
            for (auto& w : latinWords(e[l.code].get<std::string>())) out.insert(lowered(w));
    return out;
}

TEST(PlayersLanguage, TheWordFinderSeesPastMarkupAndPlaceholders) {
    EXPECT_EQ(latinWords("/c[6]%s/c[0]を治す。"), std::vector<std::string>{});
    EXPECT_EQ(latinWords("最大HP /c[6]+300/c[0]/nHP回復"), (std::vector<std::string>{"HP", "HP"}));
    EXPECT_EQ(latinWords("BONUS EXP"), (std::vector<std::string>{"BONUS", "EXP"}));
    EXPECT_EQ(latinWords("/d[ziv] %sを倒せ"), std::vector<std::string>{});
}

// Japanese writes no Latin word but the shared signs.
TEST(PlayersLanguage, NoJapaneseTextHoldsAnEnglishWord) {
    const auto texts = textsOf(kLanguages[2]), english = textsOf(kLanguages[0]);
    ASSERT_GT(texts.size(), 3000u);
    size_t findings = 0;
    for (auto& [where, text] : texts) {
        auto en = english.find(where);
        if (text.empty() && en != english.end() && !en->second.empty() && where.rfind("Dictionary/singulars", 0) != 0) {
            ++findings;
            ADD_FAILURE() << where << " has no Japanese (the player reads its marker): " << en->second;
        }
        for (auto& w : latinWords(text))
            if (w.size() > 1 && !kSharedSigns.count(lowered(w))) {
                ++findings;
                ADD_FAILURE() << where << " (jp) writes \"" << w << "\": " << text;
                break;
            }
    }
    EXPECT_EQ(findings, 0u);
}

// An Indonesian text may not carry a word of the English text at its place,
// unless it is a name (of the glossary, or one English only ever writes
// capitalised), a shared sign or an Indonesian word spelled as English spells it.
TEST(PlayersLanguage, NoIndonesianTextHoldsAnEnglishWord) {
    const auto indonesian = textsOf(kLanguages[1]), english = textsOf(kLanguages[0]);
    ASSERT_GT(indonesian.size(), 3000u);
    std::set<std::string> englishLower; // the words English writes in lower case somewhere: no names
    for (auto& [where, text] : english)
        for (auto& w : latinWords(text))
            if (std::islower(static_cast<unsigned char>(w[0]))) englishLower.insert(w);
    const auto names = glossaryWords();
    size_t findings = 0, compared = 0;
    for (auto& [where, text] : indonesian) {
        auto en = english.find(where);
        if (en == english.end()) continue;
        ++compared;
        std::set<std::string> inEnglish;
        for (auto& w : latinWords(en->second)) inEnglish.insert(lowered(w));
        if (text.empty() && !en->second.empty() && where.rfind("Dictionary/singulars", 0) != 0) {
            ++findings;
            ADD_FAILURE() << where << " has no Indonesian (the player reads its marker): " << en->second;
        }
        for (auto& w : latinWords(text)) {
            const std::string lw = lowered(w);
            if (lw.size() < 2 || !inEnglish.count(lw) || !englishLower.count(lw)) continue;
            if (names.count(lw) || kSharedSigns.count(lw) || kIndonesianAlike.count(lw)) continue;
            ++findings;
            ADD_FAILURE() << where << " (id) writes the English \"" << w << "\": " << text;
            break;
        }
    }
    EXPECT_GT(compared, 3000u);
    EXPECT_EQ(findings, 0u);
}

// The code hands a text object no words of its own: a literal given to a
// text (made, set or assigned) holds no Latin word but the shared signs.
TEST(PlayersLanguage, TheCodeWritesNoWordsForThePlayer) {
    namespace fs = std::filesystem;
    const fs::path code = fs::path(MIRAGE_DATA_DIR).parent_path() / "src" / "Script";
    const std::regex textStatement(R"((newText\(|->text\s*=[^=]|\.text\s*=[^=]|setText\()[^;]*;)");
    const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
    size_t files = 0, findings = 0;
    for (auto& e : fs::recursive_directory_iterator(code)) {
        if (!e.is_regular_file() || e.path().extension() != ".cpp") continue;
        // The developers' performance overlay is no text a player reads.
        if (e.path().filename() == "FPS.cpp") continue;
        ++files;
        std::ifstream in(e.path());
        std::stringstream s;
        s << in.rdbuf();
        const std::string source = s.str();
        for (std::sregex_iterator it(source.begin(), source.end(), textStatement), end; it != end; ++it) {
            const std::string statement = it->str();
            for (std::sregex_iterator l(statement.begin(), statement.end(), literal); l != end; ++l) {
                // A literal inside a call of its own is a key (a dictionary word, a font), not words shown.
                const size_t at = static_cast<size_t>(l->position());
                int depth = 0;
                for (size_t i = 0; i < at; ++i) depth += statement[i] == '(' ? 1 : statement[i] == ')' ? -1 : 0;
                const int own = statement[0] == 'n' || statement[0] == 's' ? 1 : 0; // newText( and setText( open one
                if (depth != own || (at > 0 && statement[at - 1] == '[')) continue;
                for (auto& w : latinWords((*l)[1].str()))
                    if (w.size() > 1 && !kSharedSigns.count(lowered(w))) {
                        ++findings;
                        ADD_FAILURE() << e.path().filename().string() << " writes \"" << (*l)[1].str() << "\" for the player: " << statement;
                    }
            }
        }
    }
    EXPECT_GT(files, 300u);
    EXPECT_EQ(findings, 0u);
}

} // namespace
