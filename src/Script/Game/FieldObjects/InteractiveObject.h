#pragma once
// The interactive-object family: field objects that react when a creature
// (most of them only the player) walks into them. The family class builds
// the member a name chooses and pools it per name.
#include "Script/Game/FieldObjects/Obstacle.h"

namespace Script::Game::FieldObjects {

class InteractiveObject : public FamilyMember {
public:
    using FamilyMember::FamilyMember;
};

// The member table ("interactiveObject").
std::unique_ptr<FamilyClass> makeInteractiveObjectClass(const FamilyContext& context);

} // namespace Script::Game::FieldObjects
