#pragma once
// What the controls ask of the hero and of the parts of the world behind him
// (his statuses, djinn roster, skills, items and the field's tint). Neighbours
// not built yet give the least answer here, in one place; tests hand in
// their own.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/Game/Fields/SlotRecord.h"

namespace Script::Game::HUDParts {

// A quick-slot entry: an item of the bag or a skill, the one record shared
// by the bag, the quick slots and the roulette.
using SlotEntry = Fields::SlotRecord;

// What the player panel shows of the hero.
struct HeroBars {
    double hp = 0, fullHp = 1, sp = 0, fullSp = 1;
    int level = 1;
    double expMin = 0, exp = 0, expMax = 1;
    double soul = 0;
};

class HeroLink {
public:
    virtual ~HeroLink() = default;

    // The hero.
    virtual bool isOnSkill() const;
    virtual bool isParalyzed() const { return false; }
    virtual bool isImmobilized() const { return false; }
    virtual bool isOnEvent() const { return false; }
    // Summon mode is on and the hero may summon now.
    virtual bool isEnableToSummon(bool isSummonning) const { return isSummonning; }
    virtual void suckOrbs(bool on);
    virtual void standAndRestartIdle();
    virtual void getItem();
    virtual void checkNextItem(int index);
    virtual double soul() const;
    virtual void pauseStatuses() {}
    // A conversation: the attack stops and the hero stands for the event.
    virtual void cancelAttack();
    virtual void setOnEvent(bool onEvent);
    virtual void resetCollision();
    // The panel's figures; nothing while there is no hero.
    virtual std::optional<HeroBars> bars() const;
    virtual void stopMove();
    // The gold in the bag (the item manager's; none until it exists).
    virtual double gold() const { return 0; }
    virtual void resumeStatuses() {}

    // The djinn roster: six active slots ("" when empty).
    virtual std::vector<std::string> activeDjinns() const;
    virtual bool isDjinnActive(const std::string& name) const;
    virtual bool isDjinnAvailable(const std::string& name) const;
    virtual double summonCost(const std::string& name) const;
    virtual std::optional<double> cooldownLeft(const std::string& name) const;
    virtual double cooldownTime(const std::string& name) const;
    virtual bool isOnSummon() const;
    virtual void pauseCooldowns();
    virtual void resumeCooldowns();
    virtual std::string djinnDisplayName(const std::string& name) const;

    // Skills and items.
    virtual bool useItem(SlotEntry& entry);
    virtual void useSkill(const SlotEntry& entry);
    // The progress of a cooldown from 0 to 1, or nothing when ready.
    virtual std::optional<double> getCooldown(const std::string& name, bool isSkill) const;
    virtual bool isRare(const std::string& name) const;
    virtual double spCost(const std::string& name) const;

    virtual void playSound(const std::string& name);

    // The field's day tint.
    virtual std::string period() const;
    virtual void changePeriod(const std::string& period, bool immediate, double timeMs);
};

} // namespace Script::Game::HUDParts
