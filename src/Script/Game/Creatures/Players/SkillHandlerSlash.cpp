// The single-sequence strikes: "x-slash" (two crossing effects on frames 3
// and 7), "moon-blade" (its crescent from frame 7 to 15) and "open-wound"
// (an invisible bolt that makes the enemy it meets bleed).
#include <cmath>

#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Creatures/Players/SkillHandler.h"

namespace Script::Game::Creatures::Players {

// One event takes one branch. Each of the two effects removes itself when its own fade ends, apart
// from the end of the sequence, which just calls `afterSkill`.
void SkillHandler::xSlashMove(const platform::SpriteEvent& event) {
    Player& p = player_;
    const std::string& heading = executedSkill->heading;
    if (event.phase == "began") {
        showOpenSkillEffect(p);
        p.world.playSound("x-slash");
    } else if (atEntry(event, 3)) {
        const auto pos = sheet->getEffectPosition("slash-effect-" + heading);
        auto e = showZared(event.sequence, sprite->x + pos.x, sprite->y + pos.y, platform::BlendMode::Screen, 1,
                           "slash-effect");
        if (e && e->group) {
            // Along the skill's direction as the (mirrored) group draws it.
            double a = Player::getAngle(heading).value_or(90);
            // The heading's angle is turned back by 90 degrees and made radians for `cos` and
            // `sin`. An angle of 90 gives r = 0, a shift purely along +x; 180 gives r = pi/2, a
            // shift purely along +y. A heading without an angle counts as 90.
            const double r = (a - 90) * 3.14159265358979323846 / 180;
            tween("slash-effect-translate", e->group,
                  {{"x", e->group->x + SLASH_EFFECT_DISTANCE * std::cos(r)},
                   {"y", e->group->y + SLASH_EFFECT_DISTANCE * std::sin(r)}},
                  300);
            // The fade lasts as long as the slide, 300, and its end callback removes the effect,
            // so the group is still there for the whole slide.
            tween("slash-effect-alpha", e->group, {{"alpha", 0}}, 300, 0, "inExpo",
                  [this](platform::DisplayObject*) { removeEffect("slash-effect"); });
        }
    } else if (atEntry(event, 6)) {
        disposeEffect(p);
    } else if (atEntry(event, 7)) {
        const auto pos = sheet->getEffectPosition("x-effect-" + heading);
        auto e = showZared("x-slash", sprite->x + pos.x, sprite->y + pos.y, platform::BlendMode::Screen, 1, "x-effect");
        if (e && e->group) {
            e->group->xScale = e->group->yScale = 0.1;
            tween("x-effect-scale", e->group, {{"xScale", 1.25}, {"yScale", 1.25}}, 300, 0, "outExpo");
            tween("x-effect-rotation", e->group, {{"rotation", 90}}, 300);
            // The two 150s, wait and fade, add up to the 300 of the growth and the turn, so all
            // three tweens end together. "skill-out" goes with the effect here, before the
            // sequence has ended.
            tween("x-effect-alpha", e->group, {{"alpha", 0}}, 150, 150, "inExpo", [this](platform::DisplayObject*) {
                removeEffect("x-effect");
                removeEffect("skill-out");
            });
        }
        p.world.playSound("critical-attack");
    } else if (event.phase == "ended") {
        afterSkill(p);
    }
}

void SkillHandler::moonBladeMove(const platform::SpriteEvent& event) {
    Player& p = player_;
    if (event.phase == "began") {
        disposeEffect(p);
        p.world.playSound("moon-blade");
    } else if (atEntry(event, 3)) {
        showOpenSkillEffect(p);
    } else if (atEntry(event, 7)) {
        const auto pos = sheet->getEffectPosition("moon-effect-" + executedSkill->heading);
        showZared(event.sequence, sprite->x + pos.x, sprite->y + pos.y, platform::BlendMode::Normal, 1, "moon-effect");
    } else if (atEntry(event, 15)) {
        // The crescent has no tween whose callback would remove it, so this frame has to.
        removeEffect("moon-effect");
    } else if (event.phase == "ended") {
        // The effect's position was looked up by the old heading on frame 7, so the heading can be
        // set back only after that, here just before `afterSkill`.
        executedSkill->heading = "left";
        afterSkill(p);
    }
}

void SkillHandler::openWoundMove(const platform::SpriteEvent& event) {
    Player& p = player_;
    if (event.phase == "began") {
        p.world.playSound("open-wound");
        disposeEffect(p);
        showOpenSkillEffect(p);
        const auto [dx, dy] = skillDirection();
        const double duration = p.world.djinn().skillValue("alev", 3).value_or(BLEED_DURATION);
        // The bolt is aimed at a point its full range away along the skill's direction: from (100,
        // 50) with direction (1, 0) the target is (100 + range, 50). With `atk` 0 and `alpha` 0 it
        // serves to carry the buff. The bleed grows by 1 level where the skill's row gives no
        // number.
        nlohmann::json config{
            {"target", {{"x", p.getX() + dx * BLEED_PROJECTILE_RANGE}, {"y", p.getY() + dy * BLEED_PROJECTILE_RANGE}}},
            {"sequence", "ayn-arrow-spirit"},
            {"isNotFlipped", true},
            {"atk", 0},
            {"buff",
             {{"name", "bleeded"},
              {"data", {{"incrementLevel", rowValue("open-wound", "bleed").value_or(1)}, {"duration", duration}}}}},
            {"projectileSpeed", BLEED_PROJECTILE_SPEED},
            {"projectileRange", BLEED_PROJECTILE_RANGE},
            {"showMiss", false},
            {"alpha", 0}};
        p.shoot("bleed-projectile", platform::Point{0, 0}, config, false);
    } else if (event.phase == "ended") {
        afterSkill(p);
    }
}

} // namespace Script::Game::Creatures::Players
