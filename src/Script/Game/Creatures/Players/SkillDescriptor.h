#pragma once
// The skill overlay's sheet, "Image.Player.Skill.sprite": a creature
// descriptor (sequences, offsets, attack and lunge entries) plus where the
// skill effects go and the offsets of the chain-slice steps. Immutable and
// cached per module.
#include <map>
#include <memory>
#include <string>

#include "Script/Game/Creatures/CreatureDescriptor.h"

namespace Script::Game::Creatures::Players {

class SkillDescriptor : public CreatureDescriptor {
public:
    static constexpr const char* MODULE = "Image.Player.Skill.sprite";
    static constexpr const char* IMAGE = "Image/Player/Skill/sprite.png";
    // A missing module is logged and gives an empty one (every skill then ends at once).
    static std::shared_ptr<const SkillDescriptor> load(const std::string& moduleName = MODULE);

    // {0, 0} for a name the table lacks.
    Boid::Vector getEffectPosition(const std::string& name) const;
    // A chain table ("chainRelativeX" ...) entry of a step; 0 when absent.
    double chainOffset(const std::string& table, const std::string& step) const;

    std::map<std::string, Boid::Vector> effectPosition;
    std::map<std::string, std::map<std::string, double>> chainTables;
};

} // namespace Script::Game::Creatures::Players
