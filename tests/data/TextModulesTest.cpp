// Every text module under data/Text loads, and the dictionary holds every
// key the game asks for, in all three languages, with sound formats.
#include <algorithm>
#include <filesystem>
#include <regex>

#include <gtest/gtest.h>

#include "TextDictionaryKeys.h"
#include "Text/Localized.h"
#include "platform/DataModules.h"
#include "platform/Files.h"

namespace {

namespace fs = std::filesystem;
using Text::Json;

// MIRAGE_DATA_DIR comes from the build, so the tests read the project's data whatever the working
// directory.
fs::path textRoot() { return fs::path(MIRAGE_DATA_DIR) / "Text"; }

// EXPECT is used because ASSERT cannot return from a function that gives a value. A file that
// fails to load is reported here and comes back as a default Json, which the callers' own checks
// then meet.
Json readModule(const fs::path& p) {
    auto r = platform::readJsonFile(p);
    EXPECT_TRUE(r.value.has_value()) << p << ": " << r.error;
    return r.value ? Json(*r.value) : Json();
}

// The dictionary and the per-language modules (the other files of the folder are settings and tables).
std::vector<fs::path> textModules() {
    // The dictionary is listed without asking whether it exists, so its absence shows as a failed
    // read. A missing language folder is passed over.
    std::vector<fs::path> out{textRoot() / "Dictionary.json"};
    for (const char* folder : {"ID", "EN", "JP"})
        if (fs::exists(textRoot() / folder))
            for (auto& entry : fs::directory_iterator(textRoot() / folder))
                if (entry.path().extension() == ".json") out.push_back(entry.path());
    return out;
}

TEST(TextModules, EveryModuleLoadsAsARecord) {
    size_t count = 0;
    for (auto& path : textModules()) {
        auto entry = fs::directory_entry(path);
        ++count;
        Json m = readModule(entry.path());
        EXPECT_TRUE(m.is_object()) << entry.path();
    }
    EXPECT_GT(count, 0u);
}

// A per-language module has its siblings, and they name the same rows or sections.
TEST(TextModules, LanguageModulesComeInMatchingSets) {
    // Each pair is a folder and the ending of the file names in it: Chapter1 in English is
    // EN/Chapter1-en.json.
    const std::vector<std::pair<std::string, std::string>> langs = {{"ID", "id"}, {"EN", "en"}, {"JP", "jp"}};
    for (auto& [folder, suffix] : langs) {
        if (!fs::exists(textRoot() / folder)) continue;
        for (auto& entry : fs::directory_iterator(textRoot() / folder)) {
            std::string stem = entry.path().stem().string();
            // Drops the hyphen and the two-letter ending, so "Chapter2-id" gives "Chapter2". A
            // longer language code would need a different cut.
            std::string table = stem.substr(0, stem.size() - 3);
            bool englishOnly = table == "Chapter2" || table == "Chapter3"; // Indonesian may leave sections to English
            Json mine = readModule(entry.path());
            for (auto& [f2, s2] : langs) {
                // Only the comparison against the Indonesian file is skipped. A section that the
                // Indonesian chapter does have must still exist in English and Japanese, since
                // that file takes its own turn as "mine".
                if (f2 == "ID" && englishOnly) continue;
                fs::path sibling = textRoot() / f2 / (table + "-" + s2 + ".json");
                ASSERT_TRUE(fs::exists(sibling)) << entry.path() << " has no " << sibling;
                Json other = readModule(sibling);
                // This looks one way only, but the outer loop gives each language its turn, so a
                // key extra on either side is found.
                for (auto& [key, value] : mine.items()) EXPECT_TRUE(other.contains(key)) << sibling << " lacks " << key;
            }
        }
    }
}

class DictionaryData : public ::testing::Test {
protected:
    // The dictionary is read anew for each test, which matters because dict is not const: asking
    // it for a missing key with [] adds an empty entry.
    void SetUp() override { dict = readModule(textRoot() / "Dictionary.json"); }
    Json dict;
};

TEST_F(DictionaryData, EveryWordAndNameInAllThreeLanguages) {
    for (auto& [table, keys] : {std::pair{"words", &texttest::kWordKeys}, {"names", &texttest::kNameKeys}}) {
        const Json& t = dict[table];
        // Equal sizes together with the contains() check below catch both a missing key and one
        // the game's list does not know.
        EXPECT_EQ(t.size(), keys->size()) << table;
        for (auto& k : *keys) {
            // This must stop the test, as t is const and [] on a const object may not be used with
            // an absent key.
            ASSERT_TRUE(t.contains(k)) << table << " lacks " << k;
            const Json& row = t[k];
            ASSERT_TRUE(row.is_array() && row.size() == 3) << k;
            for (int i = 0; i < 3; ++i)
                EXPECT_TRUE(row[i].is_string() && !row[i].get<std::string>().empty()) << table << " " << k << " column " << i;
        }
    }
}

// The %s count of a format (pieces joined, "%%" skipped).
size_t placeholders(const Json& format) {
    // The pieces are joined before the scan, so a %s is counted the same however the text is cut.
    // Pieces that are not strings add nothing.
    std::string f;
    if (format.is_string()) {
        f = format.get<std::string>();
    } else if (format.is_array()) {
        for (auto& p : format)
            if (p.is_string()) f += p.get<std::string>();
    }
    size_t n = 0;
    // Stopping one short of the end keeps f[i + 1] inside the string, and an empty format runs no
    // step.
    for (size_t i = 0; i + 1 < f.size(); ++i) {
        if (f[i] != '%') continue;
        if (f[i + 1] == 's') ++n;
        // Stepping over the second character keeps the halves of "%%" from pairing with what
        // follows: "%%s" counts 0 and "%%%s" counts 1.
        ++i;
    }
    return n;
}

TEST_F(DictionaryData, EverySentenceHasThreeSoundGroups) {
    const Json& t = dict["sentences"];
    EXPECT_EQ(t.size(), texttest::kSentenceKeys.size());
    for (auto& k : texttest::kSentenceKeys) {
        ASSERT_TRUE(t.contains(k)) << "sentences lack " << k;
        const Json& row = t[k];
        ASSERT_TRUE(row.is_array() && !row.empty() && row.size() % 3 == 0) << k;
        // A row is flat: three groups of equal length, each a format followed by its values. With
        // six entries len is 2, so the second language has its format at row[2] and its value at
        // row[3].
        size_t len = row.size() / 3;
        for (size_t lang = 0; lang < 3; ++lang) {
            const Json& format = row[lang * len];
            bool empty = format.is_string() && format.get<std::string>().empty();
            EXPECT_FALSE(empty) << k << " language " << lang;
            if (empty) continue;
            size_t values = 0;
            for (size_t i = 1; i < len; ++i) {
                const Json& v = row[lang * len + i];
                // Null fills up a group that needs fewer values than its neighbours, so it takes
                // no %s.
                if (v.is_null()) continue;
                ++values;
                if (v.is_number_integer()) {
                    EXPECT_TRUE(v.get<int>() >= 1 && v.get<int>() <= 26) << k;
                }
            }
            // A format with two %s fits the values "a", null, "b", as the null is not counted.
            EXPECT_EQ(placeholders(format), values) << k << " language " << lang;
        }
    }
}

// A singular form stands beside its sentence and takes the same values; a
// language without one leaves its group empty.
TEST_F(DictionaryData, SingularsMatchTheirSentences) {
    // Without this stop, a missing table would be created empty by the loop below and the test
    // would pass having checked nothing.
    ASSERT_TRUE(dict.contains("singulars"));
    for (auto& [k, row] : dict["singulars"].items()) {
        ASSERT_TRUE(dict["sentences"].contains(k)) << k;
        const Json& plural = dict["sentences"][k];
        // Equal sizes give both rows the same len, so one index reaches the same language and
        // value in each.
        ASSERT_EQ(row.size(), plural.size()) << k;
        const size_t len = row.size() / 3;
        bool any = false;
        for (size_t lang = 0; lang < 3; ++lang) {
            // Singular formats must be plain strings here; get throws on a format split into
            // pieces.
            const std::string format = row[lang * len].get<std::string>();
            if (format.empty()) continue;
            any = true;
            EXPECT_EQ(placeholders(format), placeholders(plural[lang * len].get<std::string>())) << k << " language " << lang;
            // The values must agree one by one, nulls included, since the same data fills either
            // form.
            for (size_t i = 1; i < len; ++i) EXPECT_EQ(row[lang * len + i], plural[lang * len + i]) << k << " language " << lang;
        }
        EXPECT_TRUE(any) << k << " has no singular in any language";
    }
}

// Japanese players read no English left untranslated.
TEST_F(DictionaryData, NoJapaneseTextIsTheEnglishOne) {
    for (const char* table : {"words", "names", "sentences"})
        for (auto& [k, row] : dict[table].items()) {
            // Words and names have one entry per language, so len is 1 and the pair is row[1] and
            // row[2]. A sentence row of six compares row[2] with row[4].
            const size_t len = row.size() / 3;
            const Json &en = row[len], &ja = row[2 * len];
            if (!en.is_string() || en != ja) continue;
            const std::string text = en.get<std::string>();
            // A word of three letters or more; markup codes and placeholders are single letters.
            int run = 0, longest = 0;
            // The run grows on small letters and falls back to 0 on anything else. "Gold" reaches
            // 3 through "old" and fails, while "EXP" stays at 0 and "%s" at 1, so both may be the
            // same in the two languages.
            for (char c : text) longest = std::max(longest, run = (c >= 'a' && c <= 'z') ? run + 1 : 0);
            EXPECT_LT(longest, 3) << table << " " << k << ": " << text;
        }
}

TEST_F(DictionaryData, WordsNamedInsideSentencesExist) {
    // The type is spelled out because the lambda calls itself, which it could not do under a name
    // declared auto.
    std::function<void(const Json&, const std::string&)> walk = [&](const Json& v, const std::string& key) {
        if (v.is_object() && v.contains("word")) {
            EXPECT_TRUE(dict["words"].contains(v["word"])) << key << " names " << v;
        }
        if (v.is_array())
            for (auto& p : v) walk(p, key);
    };
    // A row is an array, so the walk reaches words at any depth of nested pieces. An object is
    // checked but not entered.
    for (auto& [k, row] : dict["sentences"].items()) walk(row, k);
}

} // namespace
