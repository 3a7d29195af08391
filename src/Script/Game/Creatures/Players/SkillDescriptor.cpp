/*
 * Builds the skill overlay's descriptor from its data module and answers position lookups from it.
 * load parses the creature part, adds the effect positions and chain tables, and caches the result
 * per module name. The lookups give zeros for what the sheet lacks, so callers need no check.
 */
#include "Script/Game/Creatures/Players/SkillDescriptor.h"

#include "platform/DataModules.h"
#include "platform/Log.h"

namespace Script::Game::Creatures::Players {

namespace {
using ojson = nlohmann::ordered_json;
// These names are both the JSON keys read in load and the outer keys of chainTables, so
// chainOffset must be given one of them letter for letter.
constexpr const char* kChainTables[] = {"chainRelativeX",     "chainRelativeY",       "chainBlurRelativeX",
                                        "chainBlurRelativeY", "chainWeaponRelativeX", "chainWeaponRelativeY"};
} // namespace

std::shared_ptr<const SkillDescriptor> SkillDescriptor::load(const std::string& moduleName) {
    static platform::DataCache<std::shared_ptr<const SkillDescriptor>> built;
    auto& cache = built.entries();
    if (auto it = cache.find(moduleName); it != cache.end()) return it->second;
    auto src = platform::data().get(moduleName);
    auto d = std::make_shared<SkillDescriptor>();
    if (src && src->is_object()) {
        static_cast<CreatureDescriptor&>(*d) = *CreatureDescriptor::fromJson(moduleName, *src);
        if (auto t = src->find("effectPosition"); t != src->end() && t->is_object())
            for (auto& [name, v] : t->items())
                if (v.is_object()) d->effectPosition[name] = Boid::Vector(numberField(v, "x", 0), numberField(v, "y", 0));
        // Step keys stay text and are matched as such: "1" and "01" are two steps. A value that is
        // no number is left out and so reads as 0.
        for (const char* table : kChainTables)
            if (auto t = src->find(table); t != src->end() && t->is_object())
                for (auto& [step, v] : t->items())
                    if (v.is_number()) d->chainTables[table][step] = v.get<double>();
    } else {
        platform::log().warning("Skill descriptor " + moduleName + " is missing; every skill ends as it starts");
        d->moduleName = moduleName;
        d->missing = true;
    }
    // Stored for a missing module as well, so the warning is not repeated on each load.
    cache[moduleName] = d;
    return d;
}

Boid::Vector SkillDescriptor::getEffectPosition(const std::string& name) const {
    auto it = effectPosition.find(name);
    return it == effectPosition.end() ? Boid::Vector(0, 0) : it->second;
}

double SkillDescriptor::chainOffset(const std::string& table, const std::string& step) const {
    auto t = chainTables.find(table);
    if (t == chainTables.end()) return 0;
    auto it = t->second.find(step);
    return it == t->second.end() ? 0 : it->second;
}

} // namespace Script::Game::Creatures::Players
