/*
 * Turns a JSON record into hit options, taking a field only when its type fits: a number such as 1
 * for "light" is ignored, and a value that is not an object gives the plain defaults.
 */
#include "Script/Game/Creatures/HitConfig.h"

namespace Script::Game::Creatures {

HitConfig HitConfig::fromJson(const nlohmann::json& j) {
    HitConfig c;
    if (!j.is_object()) return c;
    auto flag = [&](const char* key, bool& out) {
        if (auto it = j.find(key); it != j.end() && it->is_boolean()) out = it->get<bool>();
    };
    flag("showDamage", c.showDamage);
    flag("percentage", c.percentage);
    flag("canChangeState", c.canChangeState);
    flag("noEffect", c.noEffect);
    flag("directDie", c.directDie);
    flag("nonFatal", c.nonFatal);
    flag("undead", c.undead);
    flag("light", c.light);
    flag("isCritical", c.isCritical);
    flag("isUpdateHUD", c.isUpdateHUD);
    flag("passEurysaces", c.passEurysaces);
    // Left unset rather than empty when no text is given, so a reader can tell absence apart.
    if (auto it = j.find("hitState"); it != j.end() && it->is_string()) c.hitState = it->get<std::string>();
    if (auto it = j.find("afterHit"); it != j.end() && it->is_string()) c.afterHit = it->get<std::string>();
    return c;
}

} // namespace Script::Game::Creatures
