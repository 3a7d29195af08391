#include "platform/JsonReader.h"

#include <charconv>

#include "platform/Log.h"

namespace platform {

namespace detail {

void jsonWarn(std::string_view where, const std::string& path, const std::string& what) {
    log().warning(std::string(where) + ": " + (path.empty() ? "the value" : path) + " " + what);
}

std::string jsonKind(nlohmann::json::value_t t) {
    using V = nlohmann::json::value_t;
    switch (t) {
    case V::null: return "null";
    case V::object: return "an object";
    case V::array: return "a list";
    case V::string: return "text";
    case V::boolean: return "true or false";
    case V::number_integer:
    case V::number_unsigned:
    case V::number_float: return "a number";
    default: return "something else";
    }
}

std::string jsonShort(const std::string& dumped) {
    constexpr size_t keep = 40;
    if (dumped.size() <= keep) return dumped;
    // Cut on a character boundary so the log line stays valid UTF-8.
    size_t cut = keep;
    while (cut > 0 && (static_cast<unsigned char>(dumped[cut]) & 0xC0) == 0x80) --cut;
    return dumped.substr(0, cut) + "…";
}

std::string jsonNumber(double d) {
    // A whole number reads as one ("18", not "18.0"); the rest as JSON writes it.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15) {
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(d));
        return std::string(buf, r.ptr);
    }
    return jsonShort(nlohmann::json(d).dump());
}

} // namespace detail

} // namespace platform
