#pragma once
// Building ordered records from our own containers. An ordered object finds
// a key by a linear scan, so `record[key] = value` in a loop is quadratic in
// the keys; a set or a map already holds each key once, and its members can
// be appended as they come.
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace platform {

// An empty ordered object with room for `count` members.
inline nlohmann::ordered_json orderedObject(std::size_t count) {
    nlohmann::ordered_json out(nlohmann::ordered_json::value_t::object);
    static_cast<nlohmann::ordered_json::object_t::Container&>(out.get_ref<nlohmann::ordered_json::object_t&>())
        .reserve(count);
    return out;
}

// Appends a member whose key the object does not hold yet (the caller's
// container guarantees it), without looking for it.
inline void appendMember(nlohmann::ordered_json& object, std::string key, nlohmann::ordered_json value) {
    static_cast<nlohmann::ordered_json::object_t::Container&>(object.get_ref<nlohmann::ordered_json::object_t&>())
        .emplace_back(std::move(key), std::move(value));
}

// An ordered object of `true` for each name of a set, in the set's order.
template <class Names>
nlohmann::ordered_json flagsOf(const Names& names) {
    auto out = orderedObject(names.size());
    for (const auto& n : names) appendMember(out, n, true);
    return out;
}

// Writes a text into a member that may hold one already, in that text's room:
// a record kept from one event to the next takes no new block for its texts.
template <class Json>
void keepString(Json& member, std::string_view text) {
    if (member.is_string()) member.template get_ref<typename Json::string_t&>().assign(text.data(), text.size());
    else member = typename Json::string_t(text);
}

} // namespace platform
