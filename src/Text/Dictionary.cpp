/*
 * Looks up words, names and sentences in the language column chosen when the dictionary is built,
 * and fills values into the sentences. words() and name() share lookup(), which picks one cell of
 * a three-cell row; sentences go through getSentence() and groupOf(), which pick a third of the
 * row and turn each element into text with piece(), and formatSentence() then joins the result. A
 * failed lookup returns a marker with the key in it, so gaps show up in the text itself.
 */
#include "Text/Dictionary.h"

#include <charconv>
#include <cmath>
#include <memory>

#include "Script/Globals.h"
#include "Text/Localized.h"
#include "platform/DataModules.h"

namespace Text {

using json = nlohmann::ordered_json;

namespace {

std::unique_ptr<Dictionary>& slot() {
    static std::unique_ptr<Dictionary> d;
    return d;
}

// Changes ASCII letters only, so the bytes of other UTF-8 characters pass through unharmed.
std::string lowerAscii(std::string s) {
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The hint-section names "ItemShop" and "SpecialShop", lower-cased, read these rows.
const char* sharedRow(const std::string& key) {
    if (key == "itemshop") return "item-shop";
    if (key == "specialshop") return "special-shop";
    return nullptr;
}

const std::string kMissingValue = "%!s(MISSING)";

} // namespace

std::string shortestNumber(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    if (v == 0) return "0"; // no "-0"
    // Digits, never an exponent, for every amount a player can hold (100000, not "1e+05").
    const bool plain = std::fabs(v) < 1e21;
    // Sized for the fixed form of very small values: 5e-324 written without an exponent takes more
    // than 320 characters.
    char buf[400];
    auto r = plain ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed) : std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Rounds down and limits the width: with 3 digits, 999.7 gives "999" and 1000 gives "999+".
std::string cappedNumber(double v, size_t maxDigits) {
    const std::string cap = std::string(maxDigits, '9') + "+";
    const double whole = std::floor(v);
    // Written as a negated comparison because any comparison with NaN is false; turning it into >=
    // would let NaN through.
    if (!(std::fabs(whole) < std::pow(10.0, static_cast<double>(maxDigits)))) return cap; // infinities and NaN too
    std::string s = shortestNumber(whole);
    return s.size() > maxDigits ? cap : s;
}

SentenceArg::SentenceArg(double v) : text(shortestNumber(v)) {}

// The first element is the pattern and the rest fill its %s marks in order: {"%s: 50%%", "Ann"}
// gives "Ann: 50%". Filled-in values are not scanned again, so a % inside one stays as it is.
std::string formatSentence(const std::vector<std::string>& list) {
    if (list.empty()) return "";
    const std::string& f = list[0];
    std::string out;
    out.reserve(f.size() + 16);
    size_t next = 1;
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] == '%' && i + 1 < f.size()) {
            if (f[i + 1] == 's') {
                out += next < list.size() ? list[next++] : kMissingValue;
                ++i;
                continue;
            }
            if (f[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        // A % followed by anything but s or %, or standing at the end, is copied literally.
        out += f[i];
    }
    // Values left over are shown, not dropped: {"Hi", "a", "b"} gives "Hi %!(EXTRA a, b)".
    if (next < list.size()) {
        out += " %!(EXTRA ";
        for (size_t k = next; k < list.size(); ++k) out += (k > next ? ", " : "") + list[k];
        out += ")";
    }
    return out;
}

// The language is read from Script::lang at the first call and then fixed, so a switch needs
// reset() first. That ends any reference returned earlier.
Dictionary& Dictionary::instance() {
    auto& d = slot();
    if (!d) d.reset(new Dictionary());
    return *d;
}

void Dictionary::reset() { slot().reset(); }

Dictionary::Dictionary() : lang(Script::lang) {
    // "0" and "2" select their own columns, and every other value takes column 1.
    column_ = lang == "0" ? 0 : lang == "2" ? 2 : 1;
    auto mod = platform::data().read("Text.Dictionary");
    auto table = [&](const char* k) {
        // The table is returned as a copy, so the dictionary does not depend on the module record
        // after construction.
        if (mod && mod->is_object() && mod->contains(k) && (*mod)[k].is_object()) return (*mod)[k];
        gameLog("Text.Dictionary: table " + std::string(k) + " missing; every lookup shows its marker");
        return json::object();
    };
    data1_ = table("words");
    data2_ = table("names");
    data3_ = table("sentences");
    // Optional: without it every count takes the sentence's own form.
    if (mod && mod->is_object() && mod->contains("singulars") && (*mod)["singulars"].is_object()) singulars_ = (*mod)["singulars"];
}

// The key is lower-cased before the search, and the marker shows that form: words("Foo") gives
// "#WORDS:foo" if the row is missing, does not have exactly three cells, or is empty in this
// language.
std::string Dictionary::lookup(const json& table, const std::string& rawKey, const std::string& marker) const {
    if (rawKey.empty()) return marker + "$EMPTYSTRING$";
    std::string key = lowerAscii(rawKey);
    const char* shared = sharedRow(key);
    auto it = table.find(shared ? std::string(shared) : key);
    if (it == table.end() || !it->is_array() || it->size() != 3) return marker + key;
    const json& cell = (*it)[column_];
    if (!cell.is_string() || cell.get_ref<const std::string&>().empty()) return marker + key;
    return cell.get<std::string>();
}

std::string Dictionary::words(const std::string& key) const { return lookup(data1_, key, "#WORDS:"); }
std::string Dictionary::name(const std::string& key) const { return lookup(data2_, key, "#NAME:"); }

// The three tests compare the key exactly as given, without the lower-casing and the shared rows
// that lookup() applies.
bool Dictionary::hasWord(const std::string& key) const { return data1_.contains(key); }
bool Dictionary::hasName(const std::string& key) const { return data2_.contains(key); }
bool Dictionary::hasSentence(const std::string& key) const { return data3_.contains(key); }

// One element of a group: a literal, an argument by its 1-based position,
// a word of the words table, or a list of such pieces joined.
std::string Dictionary::piece(const json& p, const std::vector<SentenceArg>& args) const {
    if (p.is_string()) return p.get<std::string>();
    if (p.is_number_integer()) {
        auto n = p.get<long long>();
        // Position 1 is args[0]; 0, a negative number or one past the last argument gives the
        // missing-value text.
        return n >= 1 && static_cast<size_t>(n) <= args.size() ? args[n - 1].text : kMissingValue;
    }
    if (p.is_object() && p.contains("word") && p["word"].is_string()) return words(p["word"].get<std::string>());
    if (p.is_array()) {
        std::string out;
        for (auto& part : p) out += piece(part, args);
        return out;
    }
    return kMissingValue;
}

// The result is never empty: on failure it holds one "#LONG:" marker with the key, which
// formatSentence() prints like a sentence. The key is searched as given, without lower-casing.
std::vector<std::string> Dictionary::getSentence(const std::string& key, const std::vector<SentenceArg>& args) const {
    auto it = data3_.find(key);
    if (it == data3_.end()) {
        gameLog({"Dictionary nil account, key:", key});
        return {"#LONG:" + key};
    }
    const json& row = *it;
    if (!row.is_array() || row.empty() || row.size() % 3 != 0) {
        gameLogOnce("dictionary-row:" + key, "Text.Dictionary: sentence row " + key + " is not three groups of equal length");
        return {"#LONG:" + key};
    }
    auto group = groupOf(row, args);
    if (group.empty()) return {"#LONG:" + key};
    return group;
}

// The row holds the three languages one after another in equal parts. For 6 elements and column 1,
// len is 2 and start is 2, so elements 2 and 3 are used. An empty result means the row is
// unusable, and each caller picks its own substitute. The shape is tested here too because
// countedText() passes rows that nothing has checked before.
std::vector<std::string> Dictionary::groupOf(const json& row, const std::vector<SentenceArg>& args) const {
    if (!row.is_array() || row.empty() || row.size() % 3 != 0) return {};
    size_t len = row.size() / 3, start = column_ * len;
    std::vector<std::string> group;
    group.reserve(len);
    // A null pads a group that takes fewer values than its siblings.
    for (size_t i = 0; i < len; ++i)
        if (!row[start + i].is_null()) group.push_back(piece(row[start + i], args));
    // A group whose first piece is empty has no pattern, so it counts as having no text in this
    // language.
    if (!group.empty() && group[0].empty()) group.clear();
    return group;
}

std::string Dictionary::longText(const std::string& key, const std::vector<SentenceArg>& args) const {
    return formatSentence(getSentence(key, args));
}

// Only a count of exactly 1 tries the singular row. When that row is absent, malformed or empty in
// this language, the ordinary sentence is used with the same arguments. The count itself is not
// inserted, so it must also be in args if the text shows it.
std::string Dictionary::countedText(const std::string& key, double count, const std::vector<SentenceArg>& args) const {
    if (count == 1) {
        if (auto it = singulars_.find(key); it != singulars_.end()) {
            auto group = groupOf(*it, args);
            if (!group.empty()) return formatSentence(group);
        }
    }
    return longText(key, args);
}

} // namespace Text
