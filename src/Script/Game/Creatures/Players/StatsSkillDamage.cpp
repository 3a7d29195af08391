// The hero's special damage rules: hits made while a skill runs count under
// the skill's name, with each skill's own bonus, stun, criticals and marks;
// hits from behind with "back-stab" learnt deal more.
#include <cmath>

#include "platform/Random.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Creatures/Players/SkillHandler.h"
#include "Script/Game/Creatures/Players/Stats.h"
#include "Script/Scene.h"
#include "Text/Dictionary.h"
#include "Text/SkillList.h"

namespace Script::Game::Creatures::Players {

namespace {
constexpr double kPi = 3.14159265358979323846;

// The effect sits a quarter of the victim's half height off its origin, before dy: a half height
// of 40 gives y -10. xScale -1 mirrors it.
void victimEffect(Creature& victim, const std::string& sequence, double dx = 0, double dy = 0, double rotation = 0,
                  double xScale = 1) {
    Component::EffectConfig c;
    c.x = dx;
    c.y = -victim.spriteHalfHeight() / 4 + dy;
    c.sequence = sequence;
    c.rotation = rotation;
    c.xScale = xScale;
    c.check = true;
    c.blendMode = platform::BlendMode::Add;
    victim.displayEffect("skill-zared", c);
}

bool isBehind(const Creature& attacker, const Creature& victim) {
    if (attacker.isHeadingLeft != victim.isHeadingLeft) return false;
    return attacker.isHeadingLeft ? attacker.getX() < victim.getX() : attacker.getX() > victim.getX();
}
} // namespace

Component::AttackValue Stats::damageTo(const Component::AttackData& attackData) {
    // Without a player or skill handler, both the skill rules and the back stab are skipped and
    // the base creature result is returned unchanged.
    SkillHandler* skills = player ? player->SkillHandler.get() : nullptr;
    const auto skill = skills && skills->isOnSkill() ? skills->getSkillName() : std::nullopt;
    Component::AttackData data = attackData;
    // The name must be swapped in the copy before the base call, so that the base calculation
    // already runs under the skill's name.
    if (skill) data.sequence = *skill;
    Component::AttackValue out = Component::Stats::damageTo(data);
    Creature* victim = data.victim;
    // Rounded up before the flat 2 is added: sty 50 gives ceil(6.6) + 2 = 9, and sty 0 still gives
    // 2.
    const double styBonus = std::ceil(0.132 * get("sty")) + 2;
    if (skill) {
        if (SkillHandler::isDamagingSkillState(*skill)) {
            out.atk += styBonus;
            // Cleared before the per-skill branches, because the last hit of fatal-dagger sets it
            // again below.
            out.isCritical = false;
        }
        if (*skill == "x-slash" && victim) {
            const auto* row = Text::SkillList::instance().row("x-slash");
            // A missing row or a missing value for this level means no stun; the damage still
            // stands.
            if (auto stun = row ? row->value("xSlashStunDuration", skills->getLevel("x-slash")) : std::nullopt)
                victim->setStatus("stunned", {{"duration", *stun}});
        } else if (*skill == "chain-slice") {
            // Separate from the addition above, so a chain-slice that isDamagingSkillState also
            // accepts gets the bonus twice.
            out.atk += styBonus;
        } else if (*skill == "fatal-dagger" && victim) {
            victim->setStatus("stunned", {{"duration", 500}});
            // The closing hit takes the mark off and is always critical; the other hits go to the
            // branch below, which places or redraws the mark and scales the damage.
            if (skills->getSpriteSequence() == "fatal-end") {
                victimEffect(*victim, "fatal-dagger-pull-victim-effect");
                skills->removeDaggerMark(*victim);
                out.isCritical = true;
            } else {
                const double rotation = 5.0 * static_cast<double>(platform::rng().random(-9, 9));
                const double dir = platform::rng().random(0, 1) == 1 ? 1 : -1;
                // Turned by -90 degrees so that rotation 0 puts the effect level with the victim:
                // sin is -1 and cos 0, so with dir 1 ox is -80 and the effect is drawn at x +80.
                const double r = (rotation - 90) * kPi / 180;
                const double ox = std::sin(r) * 80 * dir, oy = std::cos(r) * 80 * dir;
                if (skills->hasDaggerMark(*victim)) {
                    victimEffect(*victim, "fatal-dagger-victim-mark", 0, 0, rotation, dir);
                } else {
                    skills->putDaggerMark(*victim);
                }
                victimEffect(*victim, "fatal-dagger-victim-effect", -ox, oy, rotation, dir);
                // Multiplies after the additions, so a sty bonus given above is scaled too.
                out.atk *= SkillHandler::FATAL_DAGGER_SWARM_MUL;
            }
        } else if (skill->find("open-wound") != std::string::npos && victim) {
            out.isCritical = false;
            victimEffect(*victim, "open-wound-effect", 0, 0, 0, -1);
        }
    }
    // Back stab: both face one way and the hero stands at the victim's back.
    Creature* attacker = data.attacker;
    // Outside the skill branch, so plain attacks can back stab as well. The null checks come first
    // because the later terms use those pointers.
    if (skills && attacker && victim && attacker->getType() == "player" && skills->getLevel("back-stab") > 0 &&
        isBehind(*attacker, *victim)) {
        attacker->world.playSound(platform::rng().random(0, 1) == 1 ? "back-stab-g" : "back-stab-h");
        if (auto it = specialAttack.find("back-stab"); it != specialAttack.end()) {
            // The flat part goes in first and is multiplied too: atk 100 with add 10 and mul 0.2
            // becomes 110, then 132. Without an entry the sound and message still come, with no
            // extra damage.
            out.atk += it->second.add;
            out.atk += it->second.mul * out.atk;
        }
        scene.dispatchEvent("displayQuickMessage", {{"text", Text::D().words("backstabbed!")},
                                                    {"mode", "text"},
                                                    {"x", victim->getX()},
                                                    {"y", victim->getY()},
                                                    {"isImmediate", true}});
    }
    return out;
}

} // namespace Script::Game::Creatures::Players
