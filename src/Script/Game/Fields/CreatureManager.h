#pragma once
// What the creature managers (enemies, gates, allies, avatars, NPCs) share:
// they keep the current event hold and tint, pass both to every creature they
// hold, and give both to every creature they add later (the tint first, then
// the hold). The enemy and gate managers also walk their condition triggers
// the same way.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Script/Game/Creature.h"
#include "Script/Game/Creatures/Component/ColorModifier.h"
#include "Script/Game/Fields/FieldManager.h"
#include "platform/Timers.h"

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

    // The condition triggers of one section, walked in their order: a fired one
    // or one whose predecessor is still held is skipped; an armed one waits for
    // its timer, then fires once the section holds no more enemies than its
    // remainder; one with a wait after the last spawn is armed with that wait
    // (when the wait ends with too many enemies left, it falls back to the
    // remainder alone). `count(section)` counts the section's enemies,
    // `met(trigger)` checks its predecessor, `fire(trigger)` fires it and
    // `wait(ms, fn)` starts one of the manager's own timers.
    template <class Trigger, class Count, class Met, class Fire, class Wait>
    static void walkConditionTriggers(const std::string& section,
                                      const std::map<std::string, std::shared_ptr<Trigger>>& triggers,
                                      std::map<const Trigger*, platform::TimerHandle>& waits, Count count, Met met,
                                      Fire fire, Wait wait) {
        const int n = count(section);
        std::vector<std::shared_ptr<Trigger>> list;
        for (auto& [id, t] : triggers) list.push_back(t);
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->order < b->order; });
        for (auto& t : list) {
            if (t->triggered || !met(*t)) continue;
            if (t->isActive) {
                if (waits.count(t.get())) continue; // its wait still runs
                if (t->enemyRemainder && n <= *t->enemyRemainder) fire(t);
                continue;
            }
            if (t->fromLastSpawn) {
                t->isActive = true;
                std::weak_ptr<Trigger> weak = t;
                waits[t.get()] = wait(*t->fromLastSpawn, [weak, &waits, count, fire] {
                    auto tt = weak.lock();
                    if (!tt) return;
                    waits.erase(tt.get());
                    if (!tt->enemyRemainder || count(tt->section) <= *tt->enemyRemainder) fire(tt);
                    else tt->fromLastSpawn.reset();
                });
                continue;
            }
            if (t->enemyRemainder && n <= *t->enemyRemainder) fire(t);
        }
    }
};

} // namespace Script::Game::Fields
