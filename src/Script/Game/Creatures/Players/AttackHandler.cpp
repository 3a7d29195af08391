/*
 * Runs a chain of up to four attack steps on two counters: current is the step being played and
 * last the step the chain is to reach, both 0 when no chain runs. attack() starts step one at
 * once, but a later tap only raises last; sprite() moves on when the playing animation ends, or
 * plays the recovery pose and cancels the chain. An accepted tap also aims through autoTarget(),
 * which may turn the hero, and the opening tap can lunge as well.
 */
#include "Script/Game/Creatures/Players/AttackHandler.h"

#include <cmath>
#include <numbers>

#include "platform/Random.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Creatures/Players/PlayerDescriptor.h"
#include "Script/Game/Creatures/Players/SkillHandler.h"
#include "Script/Game/Creatures/Players/SpriteHandler.h"
#include "Script/Scene.h"

namespace Script::Game::Creatures::Players {

namespace {
// An entry that is not in the ring counts as index 0, "down", so the search in autoTarget() has a
// place to start from.
int ringIndex(const std::string& entry) {
    for (size_t i = 0; i < AttackHandler::SORTED_HEADINGS.size(); ++i)
        if (entry == AttackHandler::SORTED_HEADINGS[i]) return static_cast<int>(i);
    return 0;
}
} // namespace

bool AttackHandler::isEnableToAttack(Player& player) const {
    if (player.getState() == "hit" || player.isDead() || player.SkillHandler->isOnSkill()) return false;
    return !(player.status && (player.status->isParalyzed() || player.status->isImmobilized()));
}

bool AttackHandler::isAttack(const Player& player) const {
    return player.sprite && player.sprite->sequence().find("attack") != std::string::npos;
}

void AttackHandler::attack(Player& player) {
    if (!isEnableToAttack(player)) return;
    player.stopMove();
    const auto* seq = player.sprite ? player.sprite->current() : nullptr;
    // Without a sprite or a current sequence both n and f are harmless zeros; the follow-up branch
    // below needs isAttack(), which is false without a sprite.
    const int n = seq ? static_cast<int>(seq->frames.size()) : 0;
    const int f = player.sprite ? player.sprite->frameIndex() : 0;
    bool isFirst = false;
    if (last == 0) {
        current = last = 1;
        isFirst = true;
    } else if (isAttack(player) && last < 4 && n - COMBO_THRESHOLD <= f && f <= n) {
        // A follow-up tap counts only in the last COMBO_THRESHOLD frames: with 16 frames, from
        // frame 6 on. Setting last from current, not from itself, lets repeated taps in one step
        // queue a single next step.
        last = current + 1;
    } else {
        return;
    }
    auto aimed = autoTarget(player, isFirst);
    // A follow-up has aimed by now, but its state change waits until sprite() sees the running
    // step end.
    if (!isFirst) return;
    player.setState(ATTACK_ORDER[0]);
    if (aimed) lunge(player, *aimed);
}

void AttackHandler::lunge(Player& player, const Boid::Vector& at) {
    const double a = (player.getAngle(player.SpriteHandler->heading()).value_or(90) * (player.isHeadingLeft ? 1 : -1) -
                      90) * std::numbers::pi / 180;
    Boid::Vector dir(std::cos(a) * AUTO_DASH_RANGE, std::sin(a) * AUTO_DASH_RANGE);
    const double dx = std::floor(player.getX()) - std::floor(at.x), dy = std::floor(player.getY()) - std::floor(at.y);
    const double d2 = dx * dx + dy * dy;
    // Strength grows with the squared distance, so reach is d2 x 0.004. At distance 100 strength
    // is 10 and reach 40, left as it is; at 300 strength 90 would reach 360, so it is scaled to
    // 75, which reaches 300.
    double strength = d2 * AUTO_DASH_CONSTANT;
    // The push covers strength x range x time: never more than the distance
    // to the target, so the hero stops at it rather than passing it.
    const double reach = strength * AUTO_DASH_RANGE * AUTO_DASH_TIME / 1000;
    const double distance = std::sqrt(d2);
    if (reach > distance && reach > 0) strength *= distance / reach;
    player.applyImpulse(dir.x * strength, dir.y * strength, AUTO_DASH_TIME, "moveOnAutoDash");
}

std::optional<Boid::Vector> AttackHandler::testAim(Player& player, const std::string& heading, bool isFirstAttack) {
    auto box = player.descriptor()->autoTargetBoundaryFor(heading, isFirstAttack);
    // The box must be on the player before the check, because isCollideEnemy receives nothing but
    // the player.
    player.autoTargetBoundary = box;
    if (!box || !isCollideEnemy) return std::nullopt;
    return isCollideEnemy(player);
}

std::optional<Boid::Vector> AttackHandler::autoTarget(Player& player, bool isFirstAttack) {
    const std::string heading = player.SpriteHandler->heading();
    if (auto hit = testAim(player, heading, isFirstAttack)) {
        target = hit;
        return hit;
    }
    const bool left = player.isHeadingLeft;
    std::string own = heading == "up" || heading == "down" ? heading : std::string(left ? "left-" : "right-") + heading;
    const int at = ringIndex(own);
    // Neighbours are tried nearest first. From "right-left" (6) that is 5, 7, 4 and then 0; adding
    // 8 before the modulo keeps the index from going negative.
    for (int offset : {-1, 1, -2, 2}) {
        std::string entry = SORTED_HEADINGS[static_cast<size_t>((at + offset + 8) % 8)];
        bool candidateLeft = left;
        std::string candidate = entry;
        if (entry.rfind("left-", 0) == 0) {
            candidateLeft = true;
            candidate = entry.substr(5);
        } else if (entry.rfind("right-", 0) == 0) {
            candidateLeft = false;
            candidate = entry.substr(6);
        }
        // The player faces the candidate's side just for the test and is turned back at once, so a
        // miss leaves his facing unchanged.
        candidateLeft ? player.headingLeft() : player.headingRight();
        auto hit = testAim(player, candidate, false);
        left ? player.headingLeft() : player.headingRight();
        if (!hit) continue;
        if (!player.horizon) player.setSpriteHeading(candidate);
        candidateLeft ? player.headingLeft() : player.headingRight();
        player.setStick(candidate, candidateLeft);
        target = hit;
        return hit;
    }
    return std::nullopt;
}

void AttackHandler::cancel(Player&) {
    current = last = 0;
    deltaX = 0;
    enableCombo = false;
    scene.dispatchEvent("moveStick");
}

void AttackHandler::sprite(Player& player, const platform::SpriteEvent& event) {
    if (event.sequence.find("attack") == std::string::npos) return;
    if (event.phase == "ended") {
        if (deltaX < 0 && player.isHeadingLeft) player.headingRight();
        else if (deltaX > 0 && !player.isHeadingLeft) player.headingLeft();
        if (current < last) {
            ++current;
            player.setState(ATTACK_ORDER[static_cast<size_t>(current - 1)]);
        } else if (last > 0) {
            // The pose matches the last step played, so a chain ending on step 2 plays "after-2".
            // It is chosen before cancel() sets current to 0.
            const std::string after = AFTER_ORDER[static_cast<size_t>(std::clamp(current, 1, 4) - 1)];
            player.setState(after);
            player.setStateAfterFinish(after, "stand", [] { scene.dispatchEvent("moveStick"); });
            cancel(player);
        }
    }
    if (auto slash = player.trackers.isSlashSequence(*player.descriptor(), event.sequence, event.frame)) {
        player.slashEffect(event.sequence, *slash);
        if (platform::rng().random(1, 2) == 1) player.world.playSound("attack" + std::to_string(current));
        player.world.playSound("slash-not-land" + std::to_string(platform::rng().random(1, 4)));
    }
}

} // namespace Script::Game::Creatures::Players
