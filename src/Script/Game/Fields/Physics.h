#pragma once
// The field's physics set-up: starts the world and builds bodies from the
// fixture table, leaving out fixtures whose story condition is not in force.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Physics.h"
#include "Setting/PhysicsData.h"

namespace Script::Game::Fields {

// Kept with every body made here: the entry name and the records actually
// added, so a contact's fixture number finds its own record.
struct PhysicBody {
    std::string name;
    std::string physicData;
    std::vector<Setting::FixtureRecord> fixtures;
    const Setting::FixtureRecord* fixture(int number) const {
        return number >= 1 && size_t(number) <= fixtures.size() ? &fixtures[size_t(number - 1)] : nullptr;
    }
};

class Physics {
public:
    static constexpr const char* kName = "Physics";
    // Starts the world; `hasStarted` answers the story conditions of fixture ids.
    explicit Physics(std::function<bool(const std::string&)> hasStarted);

    // A body of `mode` ("static", "dynamic", "kinematic") for obj from entry
    // `physicData`; `id` replaces every fixture's group index. Null (one log
    // line) for an entry the table lacks or a mode that does not exist. Given
    // a carrier, the body rides on it (a creature's hit body on its shadow).
    platform::BodyPtr create(const platform::DisplayPtr& obj, const std::string& name, const std::string& physicData,
                             const std::string& mode, std::optional<int> id = std::nullopt,
                             const platform::BodyPtr& carrier = nullptr);
    // Whether a fixture with this id is added now.
    bool fixtureInForce(const std::string& fixtureId) const;

    void pause() { platform::physics().pause(); }
    void resume() { platform::physics().resume(); }

    static const PhysicBody* info(const platform::Body& body);

private:
    std::function<bool(const std::string&)> hasStarted_;
};

} // namespace Script::Game::Fields
