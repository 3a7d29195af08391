/*
 * Builds a PopUpRecord for a hit or a miss, and carries one to and from the JSON form of its
 * event. Fields that are unset are left out of the JSON, and reading it back leaves them unset.
 */
#include "Script/Game/Fields/PopUpRecord.h"

#include "Script/Game/Creature.h"

namespace Script::Game::Fields {

PopUpRecord PopUpRecord::hit(const char* kind, const Creature& target, double point) {
    PopUpRecord r;
    r.type = kind;
    r.target = target.id;
    // Only the address is kept, so the creature must outlive the record's use.
    r.targetCreature = &target;
    r.point = point;
    return r;
}

PopUpRecord PopUpRecord::miss(double x, double y) {
    PopUpRecord r;
    r.type = "miss";
    r.x = x;
    r.y = y;
    return r;
}

nlohmann::json PopUpRecord::toJson() const {
    nlohmann::json e(nlohmann::json::value_t::object);
    e["type"] = type;
    auto& config = e["config"];
    config = nlohmann::json::object();
    if (target) config["target"] = *target;
    if (point) config["point"] = *point;
    if (x) config["x"] = *x;
    if (y) config["y"] = *y;
    return e;
}

PopUpRecord PopUpRecord::fromJson(const nlohmann::json& event) {
    PopUpRecord r;
    // The type points into the event's own string, so the record is good only while that event
    // lives and is unchanged. Without a text type it stays "".
    if (auto t = event.find("type"); t != event.end() && t->is_string()) r.type = t->get_ref<const std::string&>().c_str();
    const auto config = event.find("config");
    if (config == event.end() || !config->is_object()) return r;
    auto number = [&](const char* key) -> std::optional<double> {
        auto v = config->find(key);
        return v != config->end() && v->is_number() ? std::optional<double>(v->get<double>()) : std::nullopt;
    };
    if (auto t = config->find("target"); t != config->end() && t->is_number_integer()) r.target = t->get<int>();
    r.point = number("point");
    r.x = number("x");
    r.y = number("y");
    return r;
}

} // namespace Script::Game::Fields
