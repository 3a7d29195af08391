#pragma once
// A set of stat values by fixed id: an array and a mask of the ids that are
// set. Read and written by id in the frame; the by-name calls are for the
// edges (modules, saves, events, tests) and map the name to its id once.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "Script/Game/Creatures/Component/StatId.h"

namespace Script::Game::Creatures::Component {

class StatBlock {
public:
    StatBlock() = default;
    StatBlock(std::initializer_list<std::pair<std::string_view, double>> values) { *this = values; }
    StatBlock& operator=(std::initializer_list<std::pair<std::string_view, double>> values);

    // 0 when the id is not set.
    double get(StatId id) const { return values_[index(id)]; }
    // Where a value lies, for asking the memory ahead.
    const double* at(StatId id) const { return &values_[index(id)]; }
    bool has(StatId id) const { return (present_ >> index(id)) & 1u; }
    void set(StatId id, double value) { (*this)[id] = value; }
    // Sets the id (to 0 when it was not set) and gives its value.
    double& operator[](StatId id) {
        present_ |= 1u << index(id);
        return values_[index(id)];
    }

    // By name, at the edges. A name that is no stat is logged once and
    // written nowhere.
    double& operator[](std::string_view name);
    size_t count(std::string_view name) const;
    double get(std::string_view name) const;

    bool empty() const { return present_ == 0; }
    // The ids set, one bit each.
    uint32_t mask() const { return present_; }
    static uint32_t bit(StatId id) { return 1u << index(id); }
    size_t size() const;
    void clear() {
        values_ = {};
        present_ = 0;
    }

    // The set ids in id order.
    template <class Fn> void forEach(Fn&& fn) const {
        for (size_t i = 0; i < kStatCount; ++i)
            if ((present_ >> i) & 1u) fn(static_cast<StatId>(i), values_[i]);
    }

private:
    std::array<double, kStatCount> values_{};
    uint32_t present_ = 0;
};

} // namespace Script::Game::Creatures::Component
