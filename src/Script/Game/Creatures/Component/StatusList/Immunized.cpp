/*
 * Ends a fixed list of harmful statuses and then blocks them with resistance modifiers until it
 * ends itself. covered() supplies the pairs of status and modifier id to both loops in activate
 * and to deactivate, so an entry added there is cleared, resisted and released alike.
 */
#include "Script/Game/Creatures/Component/StatusList/Immunized.h"

#include <cmath>

#include "Script/Game/Creature.h"
#include "Script/Game/Creatures/Component/Status.h"

namespace Script::Game::Creatures::Component::StatusList {

bool Immunized::activate(Creature& creature, const json& params) {
    if (activateBase(creature, "immunized", paramDuration(params).value_or(10000)) == Activation::Resisted) return false;
    for (auto& [status, id] : covered()) {
        // A status for which the component returns no item is skipped.
        if (auto* it = statusComponent ? statusComponent->item(status) : nullptr) it->clear();
    }
    for (auto& [status, id] : covered())
        if (statusComponent) statusComponent->addModifier(id, {{"statusName", status}, {"data", {{"resistPercentage", 1}}}});
    showEffect("immunized", "full2", 0.65, 1);
    return true;
}

void Immunized::deactivate() {
    // Removal goes by this status's own ids, so resistances added under other ids are not named
    // here.
    if (statusComponent)
        for (auto& [status, id] : covered()) statusComponent->removeModifier(id);
    StatusItem::deactivate();
}

} // namespace Script::Game::Creatures::Component::StatusList

namespace Script::Game::Creatures::Component::StatusList {

const std::vector<std::pair<std::string, std::string>>& Immunized::covered() {
    static const std::vector<std::pair<std::string, std::string>> c = {
        {"poisoned", "immunized-poison"}, {"cursed", "immunized-curse"}, {"freezed", "immunized-freeze"},
        {"stunned", "immunized-stun"},    {"bleeded", "immunized-bleed"}, {"burned", "immunized-burn"},
        {"blinded", "immunized-blind"}};
    return c;
}

} // namespace Script::Game::Creatures::Component::StatusList
