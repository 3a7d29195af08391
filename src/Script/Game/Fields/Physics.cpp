/*
 * Turns rows of the fixture table into physics bodies. For each record of an entry, fixtureInForce
 * asks the story state whether it counts; those that pass become fixtures of the new body and are
 * also stored in its userData, where info finds them again. The story is asked only while a body
 * is being made, so a later change in it does not alter bodies that already exist.
 */
#include "Script/Game/Fields/Physics.h"

#include <sstream>

#include "Script/Game/Fields/MapTable.h"
#include "platform/Log.h"

namespace Script::Game::Fields {

Physics::Physics(std::function<bool(const std::string&)> hasStarted)
    : hasStarted_(std::move(hasStarted)) {
    platform::physics().start();
}

// Reads the id as words split at spaces: the first picks the kind of condition, the next ones name
// story events. For instance "appear x" sets appearOn to x, while an empty id or an unknown first
// word means the fixture is always added.
bool Physics::fixtureInForce(const std::string& fixtureId) const {
    if (fixtureId.empty()) return true;
    std::istringstream in(fixtureId);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    auto word = [&](size_t i) { return i < w.size() ? std::optional<std::string>(w[i]) : std::nullopt; };
    StoryGate g;
    if (w[0] == "appear") g.appearOn = word(1);
    else if (w[0] == "disappear") g.disappearOn = word(1);
    else if (w[0] == "first-appear") g = {word(1), word(2), std::string("appear"), std::nullopt};
    else if (w[0] == "first-disappear") g = {word(2), word(1), std::string("disappear"), std::nullopt};
    else return true;
    // No day preference: any period passes the day test.
    return passesGate(g, hasStarted_, "");
}

platform::BodyPtr Physics::create(const platform::DisplayPtr& obj, const std::string& name,
                                  const std::string& physicData, const std::string& mode, std::optional<int> id,
                                  const platform::BodyPtr& carrier) {
    // The fixture table is read at the first body made, not when the field is built: the title needs none.
    const auto& table = Setting::physicsData(1).data;
    auto entry = table.find(physicData);
    if (entry == table.end()) {
        platform::log().warning("Physics: no fixture entry \"" + physicData + "\" for body \"" + name + "\"");
        return nullptr;
    }
    platform::BodyKind kind;
    if (!platform::bodyKindByName(mode, kind)) {
        platform::log().warning("Physics: unknown body mode \"" + mode + "\" for body \"" + name + "\"");
        return nullptr;
    }
    auto kept = std::make_shared<PhysicBody>();
    kept->name = name;
    kept->physicData = physicData;
    std::vector<platform::FixtureDef> defs;
    for (const auto& rec : entry->second) {
        // A skipped record goes into neither list, so both stay in step. With three records and
        // the second not in force, fixture(2) finds the third.
        if (!fixtureInForce(rec.pe_fixture_id)) continue;
        platform::FixtureDef d;
        if (rec.radius && rec.shape.empty()) {
            d = platform::FixtureDef::circle(*rec.radius);
        } else {
            d = platform::FixtureDef::polygon(rec.shape);
        }
        d.density = rec.density;
        d.friction = rec.friction;
        d.bounce = rec.bounce;
        d.filter = rec.filter;
        // The group index has 16 bits, so the id must fit that range. The kept copy gets the same
        // value below, so it matches the real fixture.
        if (id) d.filter.groupIndex = int16_t(*id);
        d.isSensor = rec.isSensor;
        defs.push_back(std::move(d));
        kept->fixtures.push_back(rec);
        if (id) kept->fixtures.back().filter.groupIndex = int16_t(*id);
    }
    if (obj) obj->name = name;
    auto body = platform::physics().addRider(obj, carrier, kind, std::move(defs), name);
    body->setFixedRotation(true);
    body->userData = kept;
    return body;
}

// The cast holds only for bodies made by create, which stores a PhysicBody in userData; an empty
// userData gives null.
const PhysicBody* Physics::info(const platform::Body& body) { return static_cast<const PhysicBody*>(body.userData.get()); }

} // namespace Script::Game::Fields
