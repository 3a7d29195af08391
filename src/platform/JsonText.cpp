/*
 * Walks a JSON tree once and writes its text into a growing character buffer, through the same
 * template for sorted and insertion-ordered JSON. Both jsonText overloads go to write, which
 * starts a Writer at depth 0; value picks the method for the node's type, and object and array
 * call back into value one level deeper. Strings are copied in runs between escapes, and whole
 * numbers are written as integers. Bad UTF-8, fractions and the rare node types are left to
 * nlohmann.
 */
#include "platform/JsonText.h"

#include <array>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// The length of the well-formed UTF-8 sequence at s[i] (lead byte 0x80 or
// more), 0 when it is not one: the same bytes nlohmann's decoder accepts.
size_t utf8Sequence(const std::string& s, size_t i) {
    const auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = at(i);
    size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF; // the second byte's range
    // C0 and C1 are left out because they could only start overlong forms of ASCII. They and stray
    // continuation bytes (80 to BF) end at the final return 0.
    if (lead >= 0xC2 && lead <= 0xDF) n = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        // After E0 a second byte below A0 would spell a code point under U+0800, which belongs in
        // two bytes.
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F; // nothing past U+10FFFF
    } else
        return 0;
    // The length test has to come first, as it keeps the reads below inside the string: E2 82 at
    // the end of the text wants n = 3 with two bytes left, and gives 0.
    if (i + n > s.size() || at(i + 1) < lo || at(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
    return n;
}

// A growing buffer written through a pointer: std::string's push_back and
// append are a call each, and a probe is a million small writes.
class Buffer {
public:
    // The text is filled to its full size at once, so writes through at_ land in real characters;
    // what is written so far ends at at_, not at text_.size().
    Buffer() : text_(1 << 16, '\0'), at_(text_.data()), end_(text_.data() + text_.size()) {}
    void push_back(char c) {
        if (at_ == end_) grow(1);
        *at_++ = c;
    }
    void append(const char* s, size_t n) {
        if (size_t(end_ - at_) < n) grow(n);
        std::memcpy(at_, s, n);
        at_ += n;
    }
    void append(const char* s) { append(s, std::strlen(s)); }
    void append(const char* from, const char* to) { append(from, size_t(to - from)); }
    // Here `from` must not be past the end of s, or the subtraction wraps; n may be too large and
    // is cut to what is left.
    void append(const std::string& s, size_t from, size_t n) {
        n = std::min(n, s.size() - from);
        append(s.data() + from, n);
    }
    void append(const std::string& s) { append(s.data(), s.size()); }
    void append(size_t n, char c) {
        if (size_t(end_ - at_) < n) grow(n);
        std::memset(at_, c, n);
        at_ += n;
    }
    size_t size() const { return size_t(at_ - text_.data()); }
    void resize(size_t n) { at_ = text_.data() + n; } // only ever shorter
    // Cuts off the unwritten tail before handing the string over. The pointers are not set again,
    // so nothing may be appended afterwards.
    std::string take() {
        text_.resize(size());
        return std::move(text_);
    }

private:
    // Doubles the room, or takes what the write needs if that is more: with 65,530 of 65,536 bytes
    // used, 10 more give 131,072, while 200,000 more give 265,530. Resizing may move the
    // characters, so both pointers are worked out again from the count taken beforehand.
    void grow(size_t n) {
        const size_t used = size();
        text_.resize(std::max(text_.size() * 2, used + n));
        at_ = text_.data() + used;
        end_ = text_.data() + text_.size();
    }
    // Declared before the pointers, because the constructor sets them from it and members are
    // built in the order of declaration.
    std::string text_;
    char *at_ = nullptr, *end_ = nullptr;
};

template <class J>
class Writer {
public:
    // An indent of 0 still breaks lines but adds no spaces; only a negative one gives a single
    // line.
    Writer(Buffer& out, int indent) : out_(out), pretty_(indent >= 0), step_(indent > 0 ? size_t(indent) : 0) {}

    void value(const J& v, size_t depth) {
        switch (v.type()) {
        case nlohmann::json::value_t::object: return object(v, depth);
        case nlohmann::json::value_t::array: return array(v, depth);
        case nlohmann::json::value_t::string: return string(v.template get_ref<const typename J::string_t&>());
        case nlohmann::json::value_t::boolean: out_.append(v.template get<bool>() ? "true" : "false"); return;
        case nlohmann::json::value_t::number_integer: return integer(v.template get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned: return integer(v.template get<std::uint64_t>());
        case nlohmann::json::value_t::number_float: return real(v.template get<double>());
        case nlohmann::json::value_t::null: out_.append("null"); return;
        case nlohmann::json::value_t::binary:
        case nlohmann::json::value_t::discarded:
        default:
            // Never in what the game writes: the library's own text, on one line.
            out_.append(v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
            return;
        }
    }

private:
    void newline(size_t depth) {
        out_.push_back('\n');
        out_.append(depth * step_, ' ');
    }

    void object(const J& v, size_t depth) {
        if (v.empty()) {
            out_.append("{}");
            return;
        }
        out_.push_back('{');
        bool first = true;
        // The order of members is that of J's own object type: sorted by key for json, as inserted
        // for ordered_json.
        for (const auto& [key, member] : v.template get_ref<const typename J::object_t&>()) {
            if (!first) out_.push_back(',');
            first = false;
            if (pretty_) newline(depth + 1);
            string(key);
            out_.append(pretty_ ? ": " : ":");
            value(member, depth + 1);
        }
        // The closing brace goes back to the object's own depth: with an indent of 2, members of
        // an object at depth 1 stand 4 spaces in and its brace 2.
        if (pretty_) newline(depth);
        out_.push_back('}');
    }

    void array(const J& v, size_t depth) {
        if (v.empty()) {
            out_.append("[]");
            return;
        }
        out_.push_back('[');
        bool first = true;
        for (const auto& e : v.template get_ref<const typename J::array_t&>()) {
            if (!first) out_.push_back(',');
            first = false;
            if (pretty_) newline(depth + 1);
            value(e, depth + 1);
        }
        if (pretty_) newline(depth);
        out_.push_back(']');
    }

    // Plain bytes and good UTF-8 only move i on; they are copied in one go when an escape or the
    // end is met. For a, newline, b the run "a" goes out at i = 1, then \n, and run = 2 leaves "b"
    // for the last append.
    void string(const std::string& s) {
        // Taken before the opening quote, so that badUtf8 can drop the quote along with whatever
        // was already copied.
        const size_t start = out_.size();
        out_.push_back('"');
        size_t run = 0; // the start of the bytes not yet copied
        for (size_t i = 0; i < s.size();) {
            const auto c = static_cast<unsigned char>(s[i]);
            if (c >= 0x80) {
                const size_t n = utf8Sequence(s, i);
                if (n == 0) return badUtf8(s, start);
                i += n;
                continue;
            }
            if (c >= 0x20 && c != '"' && c != '\\') {
                ++i;
                continue;
            }
            out_.append(s, run, i - run);
            escape(c);
            run = ++i;
        }
        out_.append(s, run, s.size() - run);
        out_.push_back('"');
    }

    void escape(unsigned char c) {
        const char* named = nullptr;
        switch (c) {
        case '\b': named = "\\b"; break;
        case '\t': named = "\\t"; break;
        case '\n': named = "\\n"; break;
        case '\f': named = "\\f"; break;
        case '\r': named = "\\r"; break;
        case '"': named = "\\\""; break;
        case '\\': named = "\\\\"; break;
        default: break;
        }
        if (named) {
            out_.append(named, 2);
            return;
        }
        static const char hex[] = "0123456789abcdef";
        const char u[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
        out_.append(u, sizeof u);
    }

    // Rare: the library's own replacement of each bad byte, for the whole string.
    void badUtf8(const std::string& s, size_t start) {
        // The library's text brings its own quotes, so the half-written string goes first.
        out_.resize(start);
        out_.append(nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }

    template <class Int>
    void integer(Int x) {
        // The longest 64-bit values take 20 characters, sign included, so to_chars cannot run out
        // of room and its error code is not looked at.
        std::array<char, 24> buf;
        const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), x);
        out_.append(buf.data(), r.ptr);
    }

    void real(double x) {
        // JSON has no form for NaN or infinity. They must also be gone before the cast to an
        // integer and the library's to_chars, which expects a finite number.
        if (!std::isfinite(x)) {
            out_.append("null");
            return;
        }
        // Most of a probe's numbers are whole (places, sizes): the library writes
        // those of up to 15 digits as the integer and ".0".
        if (std::abs(x) < 1e15 && x == std::trunc(x)) {
            // The sign is written apart because an integer has no negative zero: -0.0 gives "-"
            // and then "0.0", and -3.0 gives "-3.0". Below 1e15 the cast fits and loses nothing.
            if (std::signbit(x)) out_.push_back('-');
            integer(static_cast<std::int64_t>(std::abs(x)));
            out_.append(".0");
            return;
        }
        std::array<char, 64> buf;
        // Writes no terminating zero; the returned pointer alone marks the end of the digits.
        char* end = nlohmann::detail::to_chars(buf.data(), buf.data() + buf.size(), x);
        out_.append(buf.data(), end);
    }

    Buffer& out_;
    const bool pretty_;
    const size_t step_;
};

template <class J>
std::string write(const J& value, int indent) {
    Buffer out;
    Writer<J>(out, indent).value(value, 0);
    return out.take();
}

} // namespace

std::string jsonText(const nlohmann::json& value, int indent) { return write(value, indent); }
std::string jsonText(const nlohmann::ordered_json& value, int indent) { return write(value, indent); }

} // namespace platform
