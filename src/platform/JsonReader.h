#pragma once
// The one checked reader of JSON that comes from outside: saves, the
// app-wide save, data modules, the input timeline, scene events, downloads.
// Parsing has a nesting limit (a deep file never reaches the recursive
// copies and dumps), bad UTF-8 bytes are replaced, and the getters log and
// fall back to a default instead of throwing. Numbers are range-checked
// before they become integers.
//
//   platform::JsonReader in(event, "changeMap");
//   std::string target = in["target"].text();            // "" if absent or not text
//   int level = in["Player"]["level"].integer(1, 1, 99);   // clamped, with a log line
//
// Absent keys and nulls read as the default without a log line; a value of
// the wrong kind, or a number out of range, logs one warning naming `where`
// and the key path.
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

// Deeper than any file of ours, shallow enough for every recursive walk.
inline constexpr int JSON_MAX_DEPTH = 100;

// One JSON value from text, or nullopt with `error` (a syntax error, or
// nesting past `maxDepth`). Invalid UTF-8 bytes and escapes of a lone half of
// a surrogate pair are taken as U+FFFD; a key repeated in an object takes its
// last value. `repairs`, when given, gets one line for each kind of repair.
template <class J>
std::optional<J> parseJsonAs(std::string_view text, std::string& error, int maxDepth = JSON_MAX_DEPTH,
                             std::vector<std::string>* repairs = nullptr);
inline std::optional<nlohmann::ordered_json> parseJson(std::string_view text, std::string& error,
                                                       int maxDepth = JSON_MAX_DEPTH,
                                                       std::vector<std::string>* repairs = nullptr) {
    return parseJsonAs<nlohmann::ordered_json>(text, error, maxDepth, repairs);
}

// A JSON number as an integer in [lo, hi] (fractions cut toward zero), or
// nullopt when it is no number, not finite, or out of range.
template <class J>
std::optional<long long> integerIn(const J& v, long long lo, long long hi) {
    if (v.is_number_unsigned()) { // before is_number_integer, which holds for unsigned too
        auto x = v.template get<unsigned long long>();
        if (hi < 0 || x > static_cast<unsigned long long>(hi)) return std::nullopt;
        return static_cast<long long>(x) >= lo ? std::optional<long long>(static_cast<long long>(x)) : std::nullopt;
    }
    if (v.is_number_integer()) {
        long long x = v.template get<long long>();
        return x >= lo && x <= hi ? std::optional<long long>(x) : std::nullopt;
    }
    if (v.is_number_float()) {
        double d = std::trunc(v.template get<double>());
        // Compare as doubles first: converting an out-of-range double is undefined.
        if (!std::isfinite(d) || d < static_cast<double>(lo) || d >= -static_cast<double>(LLONG_MIN)) return std::nullopt;
        long long x = static_cast<long long>(d);
        return x >= lo && x <= hi ? std::optional<long long>(x) : std::nullopt;
    }
    return std::nullopt;
}

namespace detail {
void jsonWarn(std::string_view where, const std::string& path, const std::string& what);
std::string jsonKind(nlohmann::json::value_t t);
std::string jsonShort(const std::string& dumped);
// A number for a log line: a whole one without a fraction.
std::string jsonNumber(double d);

// Appends to `path` the key path from `at` down to `target` ("Player.level",
// "list[0]") and returns true, or leaves it as it was when `target` is not under `at`.
template <class J>
bool pathTo(const J& at, const J* target, std::string& path) {
    if (&at == target) return true;
    const size_t mark = path.size();
    if (at.is_object()) {
        for (auto it = at.begin(); it != at.end(); ++it) {
            if (mark) path += '.';
            path += it.key();
            if (pathTo(*it, target, path)) return true;
            path.resize(mark);
        }
    } else if (at.is_array()) {
        for (size_t i = 0; i < at.size(); ++i) {
            path += '[' + std::to_string(i) + ']';
            if (pathTo(at[i], target, path)) return true;
            path.resize(mark);
        }
    }
    return false;
}
} // namespace detail

template <class J>
class JsonReader {
public:
    // `where` names the source in log lines ("saveSlot1", "changeMap event").
    // A literal is kept where it stands; other text is kept once, shared by
    // every reader of the value's members, so a listener's reads copy nothing.
    template <size_t N>
    JsonReader(const J& value, const char (&where)[N]) : v_(&value), root_(&value), where_(where) {}
    JsonReader(const J& value, std::string where)
        : v_(&value), root_(&value), owned_(std::make_shared<const std::string>(std::move(where))), where_(*owned_) {}

    // A member of an object; absent (or this no object) reads as null.
    JsonReader operator[](std::string_view key) const {
        if (v_->is_object()) {
            auto it = v_->find(key);
            if (it != v_->end()) return at(*it);
        }
        return at(nullJson());
    }
    // An element of an array; out of range (or this no array) reads as null.
    JsonReader operator[](size_t index) const {
        return at(v_->is_array() && index < v_->size() ? (*v_)[index] : nullJson());
    }

    const J& json() const { return *v_; }
    // The key path from the source down to this value ("" at the source, and
    // for a value the source does not hold): found when asked, as a log line
    // needs it, so reading a member builds no path.
    std::string path() const {
        std::string p;
        detail::pathTo(*root_, v_, p);
        return p;
    }
    bool exists() const { return !v_->is_null(); }
    bool isObject() const { return v_->is_object(); }
    bool isArray() const { return v_->is_array(); }
    bool isText() const { return v_->is_string(); }
    bool isNumber() const { return v_->is_number() && std::isfinite(v_->template get<double>()); }
    bool isFlag() const { return v_->is_boolean(); }
    size_t size() const { return v_->is_structured() ? v_->size() : 0; }

    std::string text(std::string_view def = {}) const {
        if (v_->is_string()) return v_->template get<std::string>();
        wrongKind("text", "\"" + std::string(def) + "\"");
        return std::string(def);
    }
    // The text, or nullopt when absent or not text (the latter logged).
    std::optional<std::string> optionalText() const {
        if (v_->is_string()) return v_->template get<std::string>();
        wrongKind("text", "nothing");
        return std::nullopt;
    }
    bool flag(bool def) const {
        if (v_->is_boolean()) return v_->template get<bool>();
        wrongKind("true or false", def ? "true" : "false");
        return def;
    }
    // A finite number, clamped to [lo, hi].
    double number(double def, double lo = -std::numeric_limits<double>::max(),
                  double hi = std::numeric_limits<double>::max()) const {
        if (!isNumber()) {
            wrongKind("a number", shortNumber(def));
            return def;
        }
        double d = v_->template get<double>();
        if (d >= lo && d <= hi) return d;
        double c = d < lo ? lo : hi;
        outOfRange(shortNumber(c));
        return c;
    }
    // An integer (fractions cut toward zero), clamped to [lo, hi] before any conversion.
    template <class Int>
    Int integer(Int def, Int lo = std::numeric_limits<Int>::min(), Int hi = std::numeric_limits<Int>::max()) const {
        static_assert(std::is_integral_v<Int> && sizeof(Int) <= sizeof(long long));
        if (!isNumber()) {
            wrongKind("a number", std::to_string(def));
            return def;
        }
        long long wideLo = static_cast<long long>(lo);
        long long wideHi = std::is_unsigned_v<Int> && sizeof(Int) == sizeof(long long) ? LLONG_MAX
                                                                                         : static_cast<long long>(hi);
        if (auto x = integerIn(*v_, wideLo, wideHi)) return static_cast<Int>(*x);
        // Out of range: the nearer bound.
        bool below = v_->is_number_unsigned() ? false
                     : v_->is_number_integer() ? v_->template get<long long>() < wideLo
                                               : v_->template get<double>() < static_cast<double>(wideLo);
        Int c = below ? lo : hi;
        outOfRange(std::to_string(c));
        return c;
    }
    int integer(int def, int lo = std::numeric_limits<int>::min(), int hi = std::numeric_limits<int>::max()) const {
        return integer<int>(def, lo, hi);
    }

    // Each member of an object, in the file's order: f(key, reader).
    template <class F>
    void forEachMember(F&& f) const {
        if (!v_->is_object()) return;
        for (auto it = v_->begin(); it != v_->end(); ++it) f(it.key(), at(*it));
    }
    // Each element of an array: f(index, reader).
    template <class F>
    void forEachItem(F&& f) const {
        if (!v_->is_array()) return;
        for (size_t i = 0; i < v_->size(); ++i) f(i, at((*v_)[i]));
    }

private:
    // A reader of a value under this one, from the same source.
    JsonReader at(const J& value) const {
        JsonReader r(*this);
        r.v_ = &value;
        return r;
    }
    static const J& nullJson() {
        static const J n;
        return n;
    }
    static std::string shortNumber(double d) { return detail::jsonNumber(d); }
    void wrongKind(const char* wanted, const std::string& used) const {
        if (v_->is_null()) return;
        detail::jsonWarn(where_, path(),
                         "should be " + std::string(wanted) + " but is " +
                             (v_->is_number() ? std::string("not finite") : detail::jsonKind(v_->type())) + " (" +
                             detail::jsonShort(v_->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) +
                             "); " + used + " used");
    }
    void outOfRange(const std::string& used) const {
        detail::jsonWarn(where_, path(), "is out of range (" + detail::jsonShort(v_->dump()) + "); " + used + " used");
    }

    const J* v_;
    const J* root_; // the source the paths start from
    std::shared_ptr<const std::string> owned_; // the source's name, when it is no literal
    std::string_view where_;
};

} // namespace platform
