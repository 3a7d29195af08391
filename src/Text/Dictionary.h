#pragma once
// "Text.Dictionary": the short interface texts (words, names, sentences with
// placeholders) in Indonesian, English and Japanese. Nothing here fails: a
// missing or untranslated entry comes back as a marker naming its key.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Text {

// One value handed to a sentence: text, or a number written in its shortest
// decimal form (30, 0.4, 2.2).
struct SentenceArg {
    std::string text;
    SentenceArg(std::string s) : text(std::move(s)) {}
    SentenceArg(const char* s) : text(s ? s : "") {}
    SentenceArg(double v);
    SentenceArg(int v) : SentenceArg(static_cast<double>(v)) {}
    SentenceArg(long v) : SentenceArg(static_cast<double>(v)) {}
    SentenceArg(long long v) : SentenceArg(static_cast<double>(v)) {}
};

// The shortest decimal text of a number, without an exponent below 1e21
// (30, 0.4, 100000).
std::string shortestNumber(double v);
// A whole amount in digits; one longer than `maxDigits` shows that many nines
// and "+" ("99999999+").
std::string cappedNumber(double v, size_t maxDigits);

// Fills a format with values: "%s" takes the next value, "%%" writes one
// percent sign, any other "%" stays as it is. A "%s" without a value shows
// "%!s(MISSING)"; values left over are shown after the text as
// "%!(EXTRA a, b)". Never reads past what it was given.
std::string formatSentence(const std::vector<std::string>& formatAndValues);

class Dictionary {
public:
    // The one dictionary; made (and the language code copied) on first use.
    static Dictionary& instance();
    // Forgets the dictionary so the next use reloads it in the current language (tests).
    static void reset();

    std::string words(const std::string& key) const;
    std::string name(const std::string& key) const;
    // The current language's group of the row: its format, then its values.
    std::vector<std::string> getSentence(const std::string& key, const std::vector<SentenceArg>& args = {}) const;
    // `long` of the design (a C++ keyword): the formatted sentence.
    std::string longText(const std::string& key, const std::vector<SentenceArg>& args = {}) const;
    template <class... A>
    std::string longOf(const std::string& key, A&&... args) const {
        return longText(key, std::vector<SentenceArg>{SentenceArg(std::forward<A>(args))...});
    }

    // A sentence about `count` things: at exactly one, the row of the table
    // "singulars" where the language has a singular form (English does,
    // Indonesian and Japanese do not, so their groups there are empty).
    std::string countedText(const std::string& key, double count, const std::vector<SentenceArg>& args = {}) const;

    // The code copied from `Script::lang` when the dictionary was made.
    std::string lang;

    bool hasWord(const std::string& key) const;
    bool hasName(const std::string& key) const;
    bool hasSentence(const std::string& key) const;

private:
    Dictionary();
    std::string lookup(const nlohmann::ordered_json& table, const std::string& key, const std::string& marker) const;
    std::string piece(const nlohmann::ordered_json& p, const std::vector<SentenceArg>& args) const;
    // The current language's group of a row: its format, then its values; empty when the format is.
    std::vector<std::string> groupOf(const nlohmann::ordered_json& row, const std::vector<SentenceArg>& args) const;

    nlohmann::ordered_json data1_; // words
    nlohmann::ordered_json data2_; // names
    nlohmann::ordered_json data3_; // sentences
    nlohmann::ordered_json singulars_;
    int column_ = 1;
};

// The alias the interface code uses.
inline const Dictionary& D() { return Dictionary::instance(); }

} // namespace Text
