#pragma once
// A map section as the steering code keeps it: a small number. The names
// ("1", "2", "boss" ...) are interned once, where they come in (map data,
// managers, events); the grid compares numbers. The empty name is 0, which
// every section matches.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Script::Boid {

class SectionId {
public:
    SectionId() = default;
    // Interning: implicit, so a name from the data can be given where an id is wanted.
    SectionId(const std::string& name); // NOLINT(google-explicit-constructor)
    SectionId(const char* name);        // NOLINT(google-explicit-constructor)

    bool operator==(const SectionId& other) const = default;
    // A name is compared as it stands, not interned first: a crowd asks each frame.
    bool operator==(const std::string& other) const { return name() == other; }
    bool operator==(const char* other) const { return name() == (other ? other : ""); }
    bool isAny() const { return id_ == 0; }
    uint32_t value() const { return id_; }
    // Read in place once the table is made: each enemy compares its section's name every frame.
    const std::string& name() const { return names_ ? (*names_)[id_] : nameOf(id_); }

private:
    uint32_t id_ = 0;
    static const std::string& nameOf(uint32_t id); // makes the table
    static inline const std::vector<std::string>* names_ = nullptr;
};

inline void to_json(nlohmann::json& j, const SectionId& s) { j = s.name(); }

} // namespace Script::Boid
