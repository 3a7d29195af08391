/*
 * Turns names into small numbers through one table for the whole program: a new name takes the
 * next free index, and that index leads back to its text.
 */
#include "platform/NameId.h"

#include <deque>
#include <unordered_map>

namespace platform {

namespace {
struct Table {
    std::deque<std::string> names; // a deque: the names stay put as it grows
    std::unordered_map<std::string_view, NameId> ids;
    Table() {
        // Added in the order of the constants in `names`: "" becomes 0, "die" 4.
        for (const char* n : {"", "idle", "walk", "run", "die"}) add(n);
    }
    NameId add(std::string_view name) {
        const auto id = static_cast<NameId>(names.size());
        ids.emplace(names.emplace_back(name), id);
        return id;
    }
};
Table& table() {
    static Table t;
    return t;
}
} // namespace

NameId nameId(std::string_view name) {
    auto& t = table();
    auto it = t.ids.find(name);
    return it != t.ids.end() ? it->second : t.add(name);
}

const std::string& nameOf(NameId id) {
    auto& t = table();
    // An id that was not handed out reads as "".
    return id < t.names.size() ? t.names[id] : t.names.front();
}

} // namespace platform
