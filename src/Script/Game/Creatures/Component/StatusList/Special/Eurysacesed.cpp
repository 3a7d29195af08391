#include "Script/Game/Creatures/Component/StatusList/Special/Eurysacesed.h"

#include "Script/Game/Creature.h"

namespace Script::Game::Creatures::Component::StatusList::Special {

std::function<double(const Creature&)>& Eurysacesed::soulOf() {
    static std::function<double(const Creature&)> fn = [](const Creature& c) {
        return c.stats ? c.stats->otherNumber("soul", 0) : 0;
    };
    return fn;
}

double Eurysacesed::getDamageModifier(double damage, double sumSoFar, bool percentage) {
    if (percentage || !object || soulOf()(*object) <= 0) return 0;
    return -damage - (sumSoFar > 0 ? sumSoFar : 0);
}

} // namespace Script::Game::Creatures::Component::StatusList::Special
