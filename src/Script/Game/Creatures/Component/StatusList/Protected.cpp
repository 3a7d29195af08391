/*
 * Cuts the damage its wearer takes and, unless the parameters flag a boss, also ends and blocks
 * stuns and sets up a shield. activate() runs the base activation first, then stores the fraction
 * that getDamageModifier() reads and builds the group that defendEvent() flashes. deactivate()
 * takes down the shield and the stun resistance before the base lets go of the wearer.
 */
#include "Script/Game/Creatures/Component/StatusList/Protected.h"

#include <cmath>

#include "Script/Game/Creature.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Creatures/SpriteDescriptor.h"

namespace Script::Game::Creatures::Component::StatusList {

bool Protected::activate(Creature& creature, const json& params) {
    const double r = paramNumber(params, "decreasePercentage", 0.99);
    const bool boss = params.is_object() && params.value("isBoss", false);
    std::optional<double> duration;
    // A boss keeps an empty duration, so no end timer starts; others get 3000 ms when none is
    // given.
    if (!boss) duration = paramDuration(params).value_or(3000);
    if (activateBase(creature, "protected", duration) == Activation::Resisted) return false;
    // Set only after the base has started, so a resisted attempt leaves a running status with its
    // old fraction.
    reduction = r;
    if (!boss) {
        showEffect("vfx2", "protected", 0.25, 1);
        // The modifier below stops new stuns only, so one already running is ended here. A
        // resistPercentage of 1 takes 100 off a roll of 1 to 100, which leaves at most 0 and
        // resists.
        if (auto* stun = statusComponent ? statusComponent->item("stunned") : nullptr) stun->clear();
        if (statusComponent)
            statusComponent->addModifier("protected-stun", {{"statusName", "stunned"}, {"data", {{"resistPercentage", 1}}}});
        if (!shieldGroup) createShield();
        if (creature.animated) creature.animated->insert(shieldGroup);
    }
    return true;
}

void Protected::createShield() {
    auto desc = SpriteDescriptor::load("Image.Enemy.arxa.properties");
    shieldGroup = platform::newGroup();
    shieldGroup->name = "shield";
    shieldGroup->alpha = 0;
    shieldGroup->xScale = shieldGroup->yScale = 0.35;
    for (int i = 1; i <= 4; ++i) {
        auto s = std::make_shared<platform::Sprite>();
        s->path = "Image/Enemy/arxa/properties.png";
        s->standInKind = "effect";
        s->label = "shield";
        if (desc && !desc->missing && !desc->getSequenceData().empty()) {
            s->setSheet(desc->platformSheet(60, 60));
        } else {
            // Without a usable descriptor a single 60 by 60 frame stands in, still named "hit" so
            // that setSequence() below finds it.
            s->setSheet({platform::Frame{0, 0, 60, 60}},
                        {platform::SpriteSequence{"hit", {0}, 400, 0, "forward", ""}});
        }
        s->setSequence("hit");
        s->blendMode = platform::BlendMode::Add;
        if (desc && desc->source) {
            const auto& src = *desc->source;
            auto pos = src.find("position");
            if (pos != src.end() && pos->is_object() && pos->contains("hit")) {
                const auto& hit = (*pos)["hit"];
                std::string key = std::to_string(i);
                if (hit.is_object() && hit.contains(key) && hit[key].is_object()) {
                    s->x = hit[key].value("x", 0.0);
                    s->y = hit[key].value("y", 0.0);
                    s->rotation = hit[key].value("rotation", 0.0);
                }
            }
        }
        shieldGroup->insert(s);
        s->play();
    }
}

double Protected::getDamageModifier(double damage, double, bool percentage) {
    if (percentage) return 0;
    // The answer is negative, to be added to the damage: 200 at 0.99 gives -198.
    return std::round(damage * -reduction);
}

void Protected::defendEvent(Creature*, Creature* defender, double, bool, bool) {
    // A boss has no shield group, so its hits end here.
    if (!defender || !shieldGroup) return;
    if (!world.isPlayer(*defender)) return;
    shieldGroup->alpha = 1;
    platform::TransitionParams p;
    p.to = {{"alpha", 0}};
    p.time = 400;
    platform::transitions().to(shieldGroup, p);
}

void Protected::deactivate() {
    if (shieldGroup) {
        // The fade was started on the platform directly, not through startTransition(), so the
        // base does not know it and it must be cancelled here.
        platform::transitions().cancelTarget(shieldGroup.get());
        shieldGroup->removeSelf();
        shieldGroup.reset();
    }
    if (statusComponent) statusComponent->removeModifier("protected-stun");
    StatusItem::deactivate();
}

} // namespace Script::Game::Creatures::Component::StatusList
