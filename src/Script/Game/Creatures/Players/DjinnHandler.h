#pragma once
// The hero's djinn roster. Until summoning exists this is its least form:
// the roster records are kept as saved, ziv's availability is read from
// them, no summon succeeds and no djinn skill value is in force.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Runtime.h"

namespace Script::Game {
class Creature;
}
namespace Script::Game::Creatures {
class Player;
}

namespace Script::Game::Creatures::Players {

class DjinnHandler {
public:
    using ojson = nlohmann::ordered_json;
    static constexpr double DEFAULT_SUMMON_COST = 100;
    explicit DjinnHandler(Player& player);

    bool isAvailable(const std::string& name) const;
    // A summon of the djinn in active slot `slot`; none can be summoned yet.
    Creature* summon(Player&, int) { return nullptr; }
    std::optional<double> getSummonCost(const std::string&) const { return std::nullopt; }
    void enterFrame(platform::FrameEvent&) {}
    void pause() {}
    void resume() {}

    void save(ojson& record) const;
    void load(const ojson& record);

    ojson stolenDjinns = ojson::array();
    ojson activeDjinns = ojson::array();
    ojson djinns = ojson::object();
    ojson djinnStats = ojson::object();
};

} // namespace Script::Game::Creatures::Players
