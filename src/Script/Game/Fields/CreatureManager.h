#pragma once
// What the ally, avatar and NPC managers share: they keep the current event
// hold and tint, pass both to every creature they hold, and give both to
// every creature they add later (the tint first, then the hold).
#include <functional>
#include <memory>
#include <optional>

#include "Script/Game/Creature.h"
#include "Script/Game/Creatures/Component/ColorModifier.h"
#include "Script/Game/Fields/FieldManager.h"

namespace Script::Game::Fields {

class CreatureManager : public FieldManager {
public:
    std::shared_ptr<Creatures::Component::ColorModifier> colorModifier;
    bool isOnEvent = false;

    // A missing alpha keeps the stored one.
    void setColorOverlay(double r, double g, double b, std::optional<double> a = std::nullopt) override {
        FieldManager::setColorOverlay(r, g, b, a);
        forEachHeld([this](Creature& c) { c.setColorOverlay(overlay[0], overlay[1], overlay[2], overlay[3]); });
    }
    // The modifier's colour becomes the stored overlay too.
    virtual void setColorModifier(const std::shared_ptr<Creatures::Component::ColorModifier>& modifier) {
        colorModifier = modifier;
        if (!modifier) return;
        FieldManager::setColorOverlay(modifier->rgba.r, modifier->rgba.g, modifier->rgba.b, modifier->rgba.a);
        forEachHeld([&](Creature& c) { c.setColorModifier(modifier); });
    }
    virtual void setOnEvent(bool flag) {
        isOnEvent = flag;
        forEachHeld([flag](Creature& c) { c.setOnEvent(flag); });
    }

protected:
    // Every creature the manager holds now, in its registry's order.
    virtual void forEachHeld(const std::function<void(Creature&)>& fn) = 0;
    // A newly added creature: the stored modifier, else the overlay; then the hold.
    void applyTint(Creature& c) const {
        if (colorModifier) c.setColorModifier(colorModifier);
        else c.setColorOverlay(overlay[0], overlay[1], overlay[2], overlay[3]);
    }
    void applyHolds(Creature& c) const {
        applyTint(c);
        c.setOnEvent(isOnEvent);
    }
};

} // namespace Script::Game::Fields
