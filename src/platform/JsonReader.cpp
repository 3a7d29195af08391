#include "platform/JsonReader.h"

#include "platform/Log.h"
#include "platform/Utf8.h"

namespace platform {

namespace {
struct TooDeep {};
} // namespace

template <class J>
std::optional<J> parseJsonAs(std::string_view text, std::string& error, int maxDepth) {
    std::string repaired;
    if (!isValidUtf8(text)) {
        repaired = validUtf8(text);
        text = repaired;
    }
    // The callback sees each container open with the number of containers
    // around it; stopping there keeps the parse and the tree shallow.
    auto limit = [maxDepth](int depth, nlohmann::json::parse_event_t event, J&) {
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= maxDepth)
            throw TooDeep{};
        return true;
    };
    try {
        return J::parse(text.begin(), text.end(), limit);
    } catch (const TooDeep&) {
        error = "nested deeper than " + std::to_string(maxDepth) + " levels";
    } catch (const std::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

template std::optional<nlohmann::json> parseJsonAs<nlohmann::json>(std::string_view, std::string&, int);
template std::optional<nlohmann::ordered_json> parseJsonAs<nlohmann::ordered_json>(std::string_view, std::string&, int);

namespace detail {

void jsonWarn(const std::string& where, const std::string& path, const std::string& what) {
    log().warning(where + ": " + (path.empty() ? "the value" : path) + " " + what);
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

} // namespace detail

} // namespace platform
