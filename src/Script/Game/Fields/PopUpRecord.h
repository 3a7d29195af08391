#pragma once
// What the scene event "displayPopUpInfo" asks: a pop-up's kind ("type") and
// its "config", a creature to pop out of ("target", with the "point" shown)
// or a place ("x", "y"). A hit sends it typed; its JSON is the event's record.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Script::Game {
class Creature;
}

namespace Script::Game::Fields {

struct PopUpRecord {
    static constexpr const char* kEvent = "displayPopUpInfo";
    const char* type = ""; // a literal, or text the sender keeps for the dispatch
    std::optional<int> target;
    // The creature `target` names, when the sender has it at hand (a hit, which lives
    // through the dispatch): a crowd's ticks look none of them up by id.
    const Creature* targetCreature = nullptr;
    std::optional<double> point, x, y;

    // A hit's number over the creature it hit; "miss" at a place.
    static PopUpRecord hit(const char* kind, const Creature& target, double point);
    static PopUpRecord miss(double x, double y);

    nlohmann::json toJson() const;
    // A config's fields that are not numbers are left out, as a record would have them.
    static PopUpRecord fromJson(const nlohmann::json& event);
};

} // namespace Script::Game::Fields
