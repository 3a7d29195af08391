#pragma once
// A status that is only its name and its time: the base activation with the
// caller's duration or a default, nothing else. Its effect lies in the
// container's queries.
#include "Script/Game/Creatures/Component/StatusList/StatusItem.h"

namespace Script::Game::Creatures::Component::StatusList {

class TimedStatus : public StatusItem {
public:
    TimedStatus(Fields::World& world, std::string name, double defaultDuration)
        : StatusItem(world), name_(std::move(name)), defaultDuration_(defaultDuration) {}
    bool activate(Creature& creature, const json& params) override {
        return activateBase(creature, name_, paramDuration(params).value_or(defaultDuration_)) != Activation::Resisted;
    }

protected:
    std::string name_;
    double defaultDuration_;
};

} // namespace Script::Game::Creatures::Component::StatusList
