/*
 * Resolves names through statIdOf, then hands over to the by-id calls; writes log an unknown name,
 * while count and get answer 0 silently.
 */
#include "Script/Game/Creatures/Component/StatBlock.h"

#include <bit>
#include <string>

#include "platform/Log.h"

namespace Script::Game::Creatures::Component {

namespace {
std::optional<StatId> known(std::string_view name) {
    auto id = statIdOf(name);
    if (!id)
        platform::log().once(platform::LogLevel::Warning, "stat-unknown:" + std::string(name),
                             "Stats: \"" + std::string(name) + "\" is no stat; it is ignored");
    return id;
}
} // namespace

StatBlock& StatBlock::operator=(std::initializer_list<std::pair<std::string_view, double>> values) {
    // Assignment replaces the whole block, and of a name given twice the last value stays.
    clear();
    for (auto& [name, v] : values)
        if (auto id = known(name)) (*this)[*id] = v;
    return *this;
}

double& StatBlock::operator[](std::string_view name) {
    if (auto id = known(name)) return (*this)[*id];
    // Gives callers something to write to for an unknown name; zeroed on each call, so an earlier
    // write is not read back.
    static double sink;
    sink = 0;
    return sink;
}

size_t StatBlock::count(std::string_view name) const {
    auto id = statIdOf(name);
    return id && has(*id) ? 1 : 0;
}

double StatBlock::get(std::string_view name) const {
    auto id = statIdOf(name);
    return id ? get(*id) : 0;
}

size_t StatBlock::size() const { return static_cast<size_t>(std::popcount(present_)); }

} // namespace Script::Game::Creatures::Component
