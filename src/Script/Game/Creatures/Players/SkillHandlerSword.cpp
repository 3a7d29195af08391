// "sword-dance": strikes on alternate halves of the enemies around the hero,
// repeated for the extra rounds of its level. No evasion, sparks or orbs.
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Creatures/Players/SkillHandler.h"
#include "Script/Game/Field.h"
#include "Script/Scene.h"

namespace Script::Game::Creatures::Players {

// The sequences run one after another: "sword-dance", then "sword-loop" once per extra round, then
// "sword-end". The opening strikes five times, a loop once and the ending once, so two extra
// rounds make 5 + 2 + 1 = 8 strikes.
void SkillHandler::swordMove(const platform::SpriteEvent& event) {
    Player& p = player_;
    const std::string& seq = event.sequence;
    if (seq.rfind("sword-dance", 0) == 0) {
        if (event.phase == "began") {
            swordLoop = static_cast<int>(rowValue("sword-dance", "additionalLoop").value_or(0));
            p.setStatus("dashed", {{"duration", 3500}});
            showOpenSkillEffect(p);
            p.world.playSound("sword-dance-begin");
        } else if (atEntry(event, 20)) {
            setShadowAlpha(0);
            scene.dispatchEvent("criticalHitZoom", nlohmann::json::object());
        } else if (atEntry(event, 21) || atEntry(event, 45) || atEntry(event, 55) || atEntry(event, 60) || atEntry(event, 65)) {
            if (event.frame == 45) p.world.playSound("sword-dance-loop");
            swordStrike();
        } else if (event.phase == "ended") {
            nextSwordRound();
        }
    } else if (seq == "sword-loop") {
        if (atEntry(event, 2)) swordStrike();
        else if (event.phase == "ended") nextSwordRound();
    } else if (seq == "sword-end") {
        if (event.phase == "began") {
            swordStrike();
        } else if (atEntry(event, 15)) {
            p.world.playSound("sword-dance-end");
            // Undoes the hiding of the shadow on frame 20 of the opening.
            setShadowAlpha(1);
        } else if (event.phase == "ended") {
            p.setHeading("left");
            afterSkill(p);
        }
    }
}

// Called at the end of the opening and of each loop. The count drops before the test: with 2 extra
// rounds it goes 1, 0, -1, which plays two loops and then the ending; with 0 the ending follows
// the opening at once.
void SkillHandler::nextSwordRound() {
    Player& p = player_;
    --swordLoop;
    if (swordLoop < 0) {
        p.placeAt(p.getX() + (p.isHeadingLeft ? 20 : -20), p.getY());
        setState("sword-end", "");
        sprite->x = 0;
        return;
    }
    setState("sword-loop", "");
}

void SkillHandler::swordStrike() {
    Player& p = player_;
    auto targets = findTargets(p, SWORD_DANCE_RADIUS);
    // Flipped before use, so two strikes in a row take opposite halves. When it turns true, the
    // 2nd, 4th and further even places are hit; at the next strike it is the 1st, 3rd and so on.
    evenOddToggle = !evenOddToggle;
    ++strikes;
    for (size_t i = 0; i < targets.size(); ++i) {
        const bool even = (i + 1) % 2 == 0;
        if (even != evenOddToggle) continue;
        Creature* target = targets[i];
        auto value = p.stats->damageTo({"sword-dance", &p, target});
        bool isCritical = value.isCritical;
        // The status has the last word on whether the hit is critical, so it is asked before the
        // damage is worked out.
        if (p.status) isCritical = p.status->isCriticalAttack(isCritical);
        const double damage = target->stats->damageBy(value.atk, isCritical, value.criDmg);
        HitConfig config;
        config.isCritical = isCritical;
        const bool died = target->getHit(damage, nullptr, &config);
        if (scene.Field && scene.Field->HitChecker) scene.Field->HitChecker->afterHit(p, *target, died);
    }
    auto breakables = p.world.battle().breakables();
    int count = 0;
    for (Creature* b : breakables) {
        if (!b || b->isDead()) continue;
        // Counts just the breakables still standing, so destroyed ones do not upset the
        // alternation.
        ++count;
        if ((count % 2 == 0) == evenOddToggle) b->getHit(1);
    }
}

} // namespace Script::Game::Creatures::Players
