/*
 * Plays statuses that are described by constants alone. statusRow() finds a row by name, and a
 * TableStatus built on that row starts the base status, turns each listed change into a stats
 * modifier and shows the aura if the row has one. The rows sit in a function static that is built
 * on first use and handed out as const, so the pointers and references to them hold for the rest
 * of the run.
 */
#include "Script/Game/Creatures/Component/StatusList/TableStatus.h"

#include <cmath>

namespace Script::Game::Creatures::Component::StatusList {

namespace {

const std::vector<StatusRow>& rows() {
    static const std::vector<StatusRow> r = {
        {"buffed", 10000, {{"buffed", StatId::Def, "increment", 0.3, -1, false, true}}, AuraSpec{"vfx1", "buffed", 0.25, 1}},
        {"pumped", 10000, {{"pumped", StatId::Atk, "increment", 0.3, -1, false, true}}, AuraSpec{"vfx2", "pumped", 0.125, 1}},
        {"honed",
         10000,
         {{"honed1", StatId::Sty, nullptr, 0.1, -1, false, true}, {"honed2", StatId::RegenSP, nullptr, 0.25, -1, true}},
         AuraSpec{"honed", "animation", 0.25, 0.5, 0.5}},
        {"killing-instinct",
         10000,
         {{"killing-instinct1", StatId::Cri, "criticalModifier", 0}, {"killing-instinct2", StatId::CriDmg, "criticalDamage", 0}},
         AuraSpec{"bloodthirsted", "animation", 0.18, 0.5, 0.4}},
        // A missing entry of the list takes its default on its own.
        {"focused",
         10000,
         {{"focused1", StatId::Acc, "increment", 0.3, 0}, {"focused2", StatId::Cri, "increment", 0.3, 1}},
         AuraSpec{"vfx2", "focused", 0.155, 1}},
        // Only a name and a time: the container's queries give their effect.
        {"constricted", 0, {}, std::nullopt},
        {"curebleeded", 100, {}, std::nullopt},
        {"snaked", 0, {}, std::nullopt},
    };
    return r;
}

// Falls back when the parameter is absent, the list is too short or the value is no number. With
// "increment" given as [0.5], "focused" takes 0.5 for Acc and its own 0.3 for Cri.
double shareOf(const StatShare& c, const json& params) {
    if (!c.param || !params.is_object()) return c.fallback;
    auto it = params.find(c.param);
    if (it == params.end()) return c.fallback;
    const json* v = &*it;
    if (c.index >= 0) {
        if (!v->is_array() || v->size() <= static_cast<size_t>(c.index)) return c.fallback;
        v = &(*v)[static_cast<size_t>(c.index)];
    }
    return v->is_number() ? v->get<double>() : c.fallback;
}

} // namespace

const StatusRow* statusRow(const std::string& name) {
    for (auto& r : rows())
        if (name == r.name) return &r;
    return nullptr;
}

bool TableStatus::activate(Creature& creature, const json& params) {
    if (activateBase(creature, row_.name, paramDuration(params).value_or(row_.defaultMs)) == Activation::Resisted)
        return false;
    // A resisted status has already returned, so it leaves no modifier behind. Each change needs
    // its own id, as the two of "honed" have.
    for (auto& c : row_.changes) {
        const double share = shareOf(c, params);
        StatsModifier m;
        if (c.multiply) {
            m.mul[c.stat] = share;
        } else {
            // With a Def of 84, "buffed" adds 0.3 * 84 = 25.2, rounded to 25; "focused" does not
            // round and would add 25.2.
            const double amount = share * stat(c.stat);
            m.add[c.stat] = c.rounded ? std::round(amount) : amount;
        }
        applyStatsModifier(c.id, m);
    }
    if (row_.aura) showEffect(row_.aura->pair, row_.aura->animation, row_.aura->scale, row_.aura->timeScale, row_.aura->raise);
    return true;
}

} // namespace Script::Game::Creatures::Component::StatusList
