/*
 * Returns part of the damage of a close blow to whoever dealt it. Activation stores a fallback
 * share and shows the status effect. Each later hit on the holder goes through defendEvent, which
 * works out the return, draws the strike and only then checks the distance.
 */
#include "Script/Game/Creatures/Component/StatusList/Assured.h"

#include <algorithm>
#include <cmath>

#include "Script/Game/Creature.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"

namespace Script::Game::Creatures::Component::StatusList {

bool Assured::activate(Creature& creature, const json& params) {
    if (activateBase(creature, "assured", paramDuration(params).value_or(10000)) == Activation::Resisted) return false;
    retMul = world.djinn().skillValue("odgovor", 1).value_or(0.5);
    showEffect("vfx2", "assured", 0.25, 1);
    return true;
}

void Assured::showStrike(Creature& holder, double h) {
    for (const char* fx : {"odgovor-swing", "odgovor-ox"}) {
        EffectConfig c;
        c.x = -25 * h;
        c.y = -20;
        c.xScale = 0.67 * h;
        c.yScale = 0.67;
        holder.displayEffect(fx, c);
    }
}

void Assured::defendEvent(Creature* attacker, Creature* defender, double damage, bool isCritical, bool isProjectile) {
    if (isProjectile || !attacker || !defender) return;
    double mul = world.djinn().skillValue("odgovor", 1).value_or(retMul);
    // A hit of 40 at a share of 0.5 returns 20, or 10 to a dungeon boss; the floor below makes it
    // at least 1.
    double ret = damage * mul;
    if (attacker->isDungeonBoss) ret /= 2;
    ret = std::max(1.0, ret);
    // 1 when both face the same way, otherwise -1, which showStrike turns into a mirrored picture:
    // x 25, xScale -0.67.
    double h = (attacker->isHeadingLeft ? 1 : -1) * (defender->isHeadingLeft ? 1 : -1);
    showStrike(*defender, h);
    EffectConfig crest;
    crest.x = -5;
    crest.y = 2;
    crest.xScale = crest.yScale = 0.67;
    defender->displayEffect("odgovor-crest", crest);
    if (std::abs(attacker->getX() - defender->getX()) >= 100) return;
    world.sparks().displaySpark(*attacker);
    HitConfig cfg;
    cfg.isCritical = isCritical;
    attacker->getHit(ret, nullptr, &cfg);
    attacker->applyImpulse(attacker->isHeadingLeft ? -250 : 250, 0, 200, "odgovor");
}

} // namespace Script::Game::Creatures::Component::StatusList
