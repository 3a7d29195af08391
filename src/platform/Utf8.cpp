/*
 * Decodes, encodes, checks and repairs UTF-8 text. One length test for the sequence at an index
 * drives the decoder, the validity check and the repair, so the three agree on which bytes are
 * bad. A bad byte moves the scan on by one, and the next byte is judged afresh.
 */
#include "platform/Utf8.h"

namespace platform {

namespace {

// Length of the well-formed sequence at p[i], or 0 when the byte there starts none.
// The ranges are those of RFC 3629: no overlong forms, no surrogates, nothing past U+10FFFF.
size_t sequenceAt(const unsigned char* p, size_t n, size_t i) {
    unsigned c = p[i];
    if (c < 0x80) return 1;
    // The bound is tested before the byte is read, so a sequence cut off by the end gives 0. A
    // narrower range bars bad forms early: ED A0 80 would be the surrogate U+D800, but A0 is past
    // 9F.
    auto cont = [&](size_t k, unsigned lo = 0x80, unsigned hi = 0xBF) {
        return i + k < n && p[i + k] >= lo && p[i + k] <= hi;
    };
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return cont(1) && cont(2) ? 3 : 0;
    if (c == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
    if (c == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (c == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    return 0;
}

} // namespace

// Needs i < s.size(), as the lead byte is read without a test.
char32_t nextCodePoint(std::string_view s, size_t& i) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t len = sequenceAt(p, s.size(), i);
    if (len == 0) {
        ++i;
        return 0xFFFD;
    }
    unsigned c = p[i];
    // The mask drops the lead byte's length bits, then each continuation byte adds six: E2 82 AC
    // goes 0x2, 0x82, 0x20AC.
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (p[i + k] & 0x3F);
    i += len;
    return cp;
}

std::vector<char32_t> decodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    // A code point takes at least one byte, so this room is enough.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) out.push_back(nextCodePoint(s, i));
    return out;
}

std::string encodeUtf8(char32_t c) {
    std::string o;
    if (c < 0x80) o += static_cast<char>(c);
    else if (c < 0x800) { o += static_cast<char>(0xC0 | (c >> 6)); o += static_cast<char>(0x80 | (c & 0x3F)); }
    else if (c < 0x10000) {
        o += static_cast<char>(0xE0 | (c >> 12));
        o += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        o += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        o += static_cast<char>(0xF0 | (c >> 18));
        o += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        o += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        o += static_cast<char>(0x80 | (c & 0x3F));
    }
    return o;
}

bool isValidUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    for (size_t i = 0, n = s.size(); i < n;) {
        size_t len = sequenceAt(p, n, i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::string validUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0, n = s.size(); i < n;) {
        size_t len = sequenceAt(p, n, i);
        // In E2 82 41 the first two bytes each become U+FFFD and the 41 is kept. Each replacement
        // is three bytes for one, so the result can outgrow the reserved room.
        if (len == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(s.substr(i, len));
            i += len;
        }
    }
    return out;
}

} // namespace platform
