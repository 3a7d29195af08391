// The overlay's sprite listener: the steps every skill shares (lunge, hit),
// then the move of the skill whose name the sequence holds.
#include <cmath>

#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Creatures/Players/SkillHandler.h"
#include "Script/Scene.h"

namespace Script::Game::Creatures::Players {

namespace {
constexpr double kPi = 3.14159265358979323846;
bool holds(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
} // namespace

void SkillHandler::spriteEvent(const platform::SpriteEvent& event) {
    if (!executedSkill) return;
    lungeAndHit(event);
    if (!executedSkill) return;
    const std::string& seq = event.sequence;
    if (holds(seq, "dash")) dashMove(event);
    else if (holds(seq, "open-wound")) openWoundMove(event);
    else if (holds(seq, "x-slash")) xSlashMove(event);
    else if (holds(seq, "moon-blade")) moonBladeMove(event);
    else if (holds(seq, "mirage")) mirageMove(event);
    else if (holds(seq, "chain")) chainMove(event);
    else if (holds(seq, "sword")) swordMove(event);
    else if (holds(seq, "fatal")) fatalMove(event);
}

void SkillHandler::lungeAndHit(const platform::SpriteEvent& event) {
    Player& p = player_;
    if (auto step = sheet->getMoveOnSequence(event.sequence, event.frame))
        p.applyImpulse(step->x * 6 * (p.isHeadingLeft ? 1 : -1), step->y * 6, 50, "moveOnSkill");
    auto attack = trackers_.isAttackFrame(*sheet, event.sequence, event.frame);
    if (!attack) return;
    // The boxes of the skill sequences live in the hero's battle sheet.
    p.attackBoundary = p.sheet ? p.sheet->attackBoundaryFor(event.sequence, attack->second) : std::nullopt;
    nlohmann::json e{{"source", p.id},
                     {"type", Fields::sceneKindName(p.world.sceneKind())},
                     {"dashVal", attack->first}};
    if (Creature* target = getPinpointTarget()) e["pinpointTarget"] = target->id;
    ++strikes;
    scene.dispatchEvent("checkBoundaryCollision", e);
}

std::pair<double, double> SkillHandler::skillDirection() const {
    double a = Player::getAngle(executedSkill ? executedSkill->heading : "left").value_or(90);
    if (executedSkill && !executedSkill->isHeadingLeft) a = -a;
    const double r = (a - 90) * kPi / 180;
    return {std::cos(r), std::sin(r)};
}

std::shared_ptr<Component::DisplayEffect> SkillHandler::showZared(const std::string& sequence, double x, double y,
                                                                   platform::BlendMode blend, double xScale,
                                                                   const std::string& storeAs) {
    Component::EffectConfig c;
    c.x = x;
    c.y = y;
    c.sequence = sequence;
    c.blendMode = blend;
    c.xScale = xScale;
    c.check = storeAs.empty(); // a named effect is removed by its move, the others when they end
    if (!storeAs.empty()) removeEffect(storeAs); // before: the pool may hand the same effect out again
    auto e = player_.displayEffect("skill-zared", c);
    if (e && !storeAs.empty()) effect[storeAs] = e;
    return e;
}

} // namespace Script::Game::Creatures::Players
