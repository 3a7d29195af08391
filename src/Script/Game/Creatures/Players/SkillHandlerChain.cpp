// "chain-slice": the hero leaps from enemy to enemy, each step striking only
// its own target, and lands beside where the chain began.
#include <algorithm>

#include "platform/Random.h"
#include "Script/Boid/LQProximityDatabase.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Creatures/Players/SkillHandler.h"

namespace Script::Game::Creatures::Players {

// Turns the hero's proximity query into a chain of leaps driven by sprite events. chainMove
// records the starting place and clears the chain's members when the opening sequence begins, then
// calls nextChainStep when that sequence ends. nextChainStep asks getNextTarget for an enemy and
// starts a step sequence, whose end calls it again, until no target is found or the count runs out
// and "chain-end" plays. The end of "chain-end" hands over to afterSkill. Between steps the state
// lives in members, so the opener's "began" must run before any step.
std::vector<Creature*> SkillHandler::findTargets(Creature& object, double radius) const {
    std::vector<Creature*> out;
    if (!object.token) return out;
    // The query yields boids, which need not be creatures, and may include the searching object
    // itself, so the cast and the tests below drop those along with dead or non-enemy creatures.
    for (Boid::Boid* b : object.token->findNeighbors(object.position, radius))
        if (auto* c = dynamic_cast<Creature*>(b); c && c != &object && c->getType() == "enemy" && !c->isDead())
            out.push_back(c);
    return out;
}

// Picks the nearest enemy other than the last one struck, and is reluctant to go straight back to
// the one before it. It returns null when nobody but the last target is in range, so a lone enemy
// is struck once and the chain lands.
Creature* SkillHandler::getNextTarget(Creature& object, double radius, Creature* last, Creature* previous) const {
    auto candidates = findTargets(object, radius);
    // Squared distances sort in the same order as real ones, so no root is needed.
    auto d2 = [&](Creature* c) {
        const double dx = c->getX() - object.getX(), dy = c->getY() - object.getY();
        return dx * dx + dy * dy;
    };
    std::stable_sort(candidates.begin(), candidates.end(), [&](Creature* a, Creature* b) { return d2(a) < d2(b); });
    for (size_t i = 0; i < candidates.size(); ++i) {
        Creature* c = candidates[i];
        if (c == last) continue;
        if (c != previous) return c;
        // The previous target is taken at once when no other choice remains: it is last in the
        // list, or the list is exactly previous then last. Without the second test, [previous,
        // last] could fail the roll, skip last and end the chain early. With [previous, other], a
        // roll under 4 goes back and any other roll moves on to the third enemy.
        const bool isLast = i + 1 == candidates.size();
        const bool firstOfTwoBesideLast = candidates.size() == 2 && i == 0 && candidates[1] == last;
        if (isLast || firstOfTwoBesideLast || platform::rng().random(1, 10) < 4) return c;
    }
    return nullptr;
}

void SkillHandler::chainMove(const platform::SpriteEvent& event) {
    Player& p = player_;
    const std::string& seq = event.sequence;
    if (seq.rfind("chain-slice", 0) == 0) {
        if (event.phase == "began") {
            showOpenSkillEffect(p);
            lastTarget = previousTarget = 0;
            lastStep = 0;
            chainCount = static_cast<int>(rowValue("chain-slice", "maxChainCount").value_or(0));
            chainCounter = 0;
            startChainX = chainX = p.getX();
            startChainY = chainY = p.getY();
            // The sprite's resting offset is kept as the base for the step offsets. Adding them to
            // the overlay's current place instead would let them pile up from step to step.
            chainSpriteX = p.sprite ? p.sprite->x : 0;
            chainSpriteY = p.sprite ? p.sprite->y : 0;
            p.world.playSound("chain-slice");
            auto e = showZared("overlay-chain-begin", sprite->x, sprite->y, platform::BlendMode::Add);
            tween("chain-begin", sprite, {{"x", sprite->x + 10}, {"alpha", 0}}, 150, 0, "outQuad");
            if (e && e->group) {
                e->group->alpha = 0;
                tween("chain-begin-effect", e->group, {{"x", e->group->x + 10}, {"alpha", 1}}, 150, 0, "outQuad");
            }
        } else if (event.phase == "ended") {
            // The opening tween faded this same sprite to 0, so it must be made visible again
            // before the steps use it.
            sprite->alpha = 1;
            nextChainStep();
        }
    } else if (seq.rfind("chain-step-", 0) == 0) {
        if (event.phase == "ended") nextChainStep();
    } else if (seq == "chain-end" && event.phase == "ended") {
        afterSkill(p);
    }
}

void SkillHandler::nextChainStep() {
    Player& p = player_;
    const double radius = rowValue("chain-slice", "chainRadius").value_or(0);
    // The search is centred on where the hero stands now, beside the last victim, so the chain can
    // travel further from its start than one radius.
    Creature* target = getNextTarget(p, radius, creatureOf(lastTarget), creatureOf(previousTarget));
    // Counting comes before the test: with a maximum of 3, calls 1 to 3 may strike and the 4th
    // lands. A missing row gives 0 and lands at once.
    ++chainCounter;
    if (!target || chainCounter > chainCount) {
        trackers_.resetTracker("chain-end");
        sprite->setSequence("chain-end");
        sprite->setFrame(1);
        p.world.playSound("chain-slice");
        auto e = showZared("overlay-chain-end", sprite->x, sprite->y, platform::BlendMode::Add);
        const double sx = sprite->x, sy = sprite->y;
        tweenFrom("chain-end-in", sprite, {{"x", sx - 10}, {"y", sy - 10}, {"alpha", 0}}, 80, 0, "inQuad",
                  [this, sx](platform::DisplayObject*) { tween("chain-end-slide", sprite, {{"x", sx + 10}}, 120, 0, "outQuad"); });
        if (e && e->group) {
            const double ex = e->group->x, ey = e->group->y;
            tweenFrom("chain-end-effect-in", e->group, {{"x", ex - 10}, {"y", ey - 10}, {"alpha", 0}}, 80, 0, "inQuad");
            // The 80 ms delay lets the fade-in finish first. Both tweens drive alpha, and their
            // different names keep the second from cancelling the first.
            tween("chain-end-effect-out", e->group, {{"alpha", 0}}, 160, 80, "inQuad");
        }
        // lastChainHeading is read here before it is cleared below. From a start at x 300 the hero
        // lands at 320 when either flag is true, otherwise at 280.
        const bool right = lastChainHeading || p.isHeadingLeft;
        p.placeAt(startChainX + (right ? 20 : -20), startChainY);
        if (!paused_) sprite->play();
        setShadowAlpha(1);
        if (sprite->xScale < 0) {
            // The landing keeps the last step's look: the hero turns and the overlay unmirrors.
            executedSkill->isHeadingLeft = !p.isHeadingLeft;
            executedSkill->isHeadingLeft ? p.headingLeft() : p.headingRight();
            // The x offset is measured from the hero's group, so it changes sign together with the
            // scale to keep the picture mirrored about the same point.
            sprite->xScale = -sprite->xScale;
            sprite->x = -sprite->x;
        }
        lastChainHeading = false;
        p.setStatus("dashed", {{"duration", 700}});
        return;
    }
    p.world.playSound("chain-slice-hit");
    chainX = target->getX();
    chainY = target->getY() + 10;
    // The old last target has to move down before it is overwritten: after striking A and then B,
    // previousTarget is A and lastTarget is B.
    previousTarget = lastTarget;
    lastTarget = target->id;
    int step = 0;
    // Rolls again until the pose differs from the one just shown. lastStep is 0 at the start,
    // outside 1 to 5, so the first roll stands.
    do step = static_cast<int>(platform::rng().random(1, 5));
    while (step == lastStep);
    lastStep = step;
    chainPinpointTarget = target->id;
    chainSequenceName = "chain-step-" + std::to_string(lastStep);
    lastChainHeading = platform::rng().random(0, 1) == 1;
    p.placeAt(chainX, chainY);
    // Only immediate repeats are ruled out, so a step sequence can come back within one chain; its
    // attack tracking is reset before it plays again.
    trackers_.resetTracker(chainSequenceName);
    sprite->setSequence(chainSequenceName);
    sprite->setFrame(1);

    const double x = sheet->chainOffset("chainRelativeX", chainSequenceName);
    const double y = sheet->chainOffset("chainRelativeY", chainSequenceName);
    const double bx = sheet->chainOffset("chainBlurRelativeX", chainSequenceName);
    const double by = sheet->chainOffset("chainBlurRelativeY", chainSequenceName);
    const double wx = sheet->chainOffset("chainWeaponRelativeX", chainSequenceName);
    const double wy = sheet->chainOffset("chainWeaponRelativeY", chainSequenceName);
    // The sign mirrors the whole pose: an offset of 12 puts the sprite at chainSpriteX + 12 or
    // chainSpriteX - 12, and the weapon and blur offsets flip with it.
    const double sign = lastChainHeading ? 1 : -1;
    sprite->xScale = sign * Creature::SPRITE_SCALE;
    sprite->x = chainSpriteX + sign * x;
    // The effects take the overlay's height before this step.
    auto weapon = showZared(chainSequenceName, sprite->x - sign * wx, sprite->y + wy, platform::BlendMode::Add, sign);
    auto blur = showZared("overlay-" + chainSequenceName, sprite->x - sign * bx, sprite->y + by,
                          platform::BlendMode::Add, sign);
    sprite->y = chainSpriteY + y;
    if (!paused_) sprite->play();
    setShadowAlpha(0);
    // The sprite and both effects start from this one height, although they settle at different
    // ones.
    const double from = sprite->y + 10;
    tweenFrom("chain-step", sprite, {{"y", from}}, 300, 0, "outQuad");
    if (weapon && weapon->group) tweenFrom("chain-weapon", weapon->group, {{"y", from}}, 300, 0, "outQuad");
    if (blur && blur->group) {
        auto g = blur->group;
        tweenFrom("chain-blur", g, {{"y", from}}, 300, 0, "outQuad");
        // A flicker: in, out, in again, out at the end of the step.
        g->alpha = 0;
        // The stages share one name, so a new step cancels a flicker still running. Counting
        // delays, alpha rises over 0-50 ms, falls over 100-150, rises over 170-220 and falls over
        // 470-520. The last callback restores alpha to 1 because the pool may hand this group out
        // again.
        tween("chain-blur-flicker", g, {{"alpha", 1}}, 50, 0, "outQuad", [this, g](platform::DisplayObject*) {
            tween("chain-blur-flicker", g, {{"alpha", 0}}, 50, 50, "outQuad", [this, g](platform::DisplayObject*) {
                g->alpha = 0;
                tween("chain-blur-flicker", g, {{"alpha", 1}}, 50, 20, "outQuad", [this, g](platform::DisplayObject*) {
                    tween("chain-blur-flicker", g, {{"alpha", 0}}, 50, 250, "outQuad",
                          [g](platform::DisplayObject*) { g->alpha = 1; });
                });
            });
        });
    }
    p.setStatus("dashed", {{"duration", 700}});
}

} // namespace Script::Game::Creatures::Players
