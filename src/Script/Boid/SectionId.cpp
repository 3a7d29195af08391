/*
 * Interns section names in one process-wide table, where a name's number is its index in names.
 */
#include "Script/Boid/SectionId.h"

#include <unordered_map>
#include <vector>

namespace Script::Boid {

namespace {
struct Names {
    std::unordered_map<std::string, uint32_t> ids{{"", 0}};
    std::vector<std::string> names{""};
};
Names& table() {
    static Names t;
    return t;
}
} // namespace

SectionId::SectionId(const std::string& name) {
    auto& t = table();
    names_ = &t.names;
    // The next index is names.size(), so both containers must grow together: the first new name
    // gets 1, and a repeated name keeps its number.
    auto [it, added] = t.ids.try_emplace(name, static_cast<uint32_t>(t.names.size()));
    if (added) t.names.push_back(name);
    id_ = it->second;
}

SectionId::SectionId(const char* name) : SectionId(std::string(name ? name : "")) {}

const std::string& SectionId::nameOf(uint32_t id) {
    auto& t = table();
    names_ = &t.names;
    return t.names[id];
}

} // namespace Script::Boid
