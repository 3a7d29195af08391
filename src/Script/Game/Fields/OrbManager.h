#pragma once
// Soul orbs: turns "addOrb" into orbs on the field once the hero owns the
// djinn ziv, keeps the orbs that have landed, and draws them in through
// "startSuckOrbs" and "stopSuckOrbs".
#include <memory>
#include <string>
#include <vector>

#include "Script/Game/Fields/FieldManager.h"

namespace Script::Game {
class Field;
namespace FieldObjects { class Orb; }
} // namespace Script::Game

namespace Script::Game::Fields {

class OrbManager : public FieldManager {
public:
    using json = nlohmann::json;
    static constexpr const char* kName = "OrbManager";

    explicit OrbManager(Field* field = nullptr) : field_(field) {}
    ~OrbManager() override;
    void listen();
    void unlisten();

    // The landed orbs that can be drawn in.
    std::vector<FieldObjects::Orb*> orbs;
    std::string isAnimated = "none"; // "none", "started", "animated"

    // The orb made, or null (no ziv yet, or no room on the field).
    FieldObjects::Orb* addOrb(const json& config);
    void removeOrb(FieldObjects::Orb& orb);
    void startSuckOrbs(const json& event);
    void stopSuckOrbs();
    bool isOrbExists() const { return !orbs.empty(); }
    void removeExistingOrb();
    void removeAll() override;
    // Every orb on the field, flying out or landed.
    const std::vector<FieldObjects::Orb*>& all() const { return all_; }
    nlohmann::ordered_json probe() const;

private:
    bool sucking() const;
    void pickUp(FieldObjects::Orb& orb);
    Field* field_;
    std::vector<FieldObjects::Orb*> all_;
    std::vector<std::pair<std::string, int>> listeners_;
};

} // namespace Script::Game::Fields
