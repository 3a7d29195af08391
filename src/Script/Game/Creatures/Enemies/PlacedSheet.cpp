/*
 * Reads a sheet's descriptor and its placement records into one flat map, where a key is either a
 * sequence name or that name with the frame joined on. load() fills the map once per cached
 * module, and getPosition() looks it up with the same joined keys.
 */
#include "Script/Game/Creatures/Enemies/PlacedSheet.h"

#include "platform/DataModules.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"

namespace Script::Game::Creatures::Enemies {

std::shared_ptr<const PlacedSheet> PlacedSheet::load(const std::string& moduleName, const std::string& kind,
                                                    const std::string& without) {
    static platform::DataCache<std::shared_ptr<const PlacedSheet>> cache;
    auto& entries = cache.entries();
    auto found = entries.find(moduleName);
    if (found == entries.end()) {
        std::shared_ptr<PlacedSheet> sheet;
        auto d = SpriteDescriptor::load(moduleName);
        if (d && !d->missing && d->source && !d->getSequenceData().empty()) {
            sheet = std::make_shared<PlacedSheet>();
            sheet->descriptor = d;
            platform::JsonReader in(*d->source, moduleName);
            // "position" places by sequence and frame; "positions" by sequence only.
            for (const char* key : {"position", "positions"}) {
                in[key].forEachMember([&](const std::string& name, const auto& p) {
                    if (!p.isObject()) return;
                    if (p["x"].exists() || p["y"].exists()) {
                        // Names repeated under "positions" replace those from "position", which is
                        // read first. Numbers left out become 0.
                        sheet->placements[name] = {p["x"].number(0), p["y"].number(0), p["rotation"].number(0)};
                        return;
                    }
                    // A key may also hold its records by frame: {"1": {...}, "2": {...}}.
                    p.forEachMember([&](const std::string& entry, const auto& r) {
                        // Record "2" under "tail" is stored as "tail2", the key
                        // getPosition("tail", 2) builds.
                        if (r.isObject()) sheet->placements[name + entry] = {r["x"].number(0), r["y"].number(0), r["rotation"].number(0)};
                    });
                });
            }
            if (sheet->placements.empty()) sheet.reset();
        }
        // A null result is cached too, so an unusable module is not parsed again while its entry
        // stands.
        found = entries.emplace(moduleName, sheet).first;
    }
    // Runs on cached results as well: each kind that asks for the same bad sheet gets its own
    // line.
    if (!found->second)
        platform::log().once(platform::LogLevel::Warning, "placed-sheet:" + moduleName + ":" + kind,
                             "Enemy kind \"" + kind + "\": the sheet " + moduleName +
                                 " is missing or places nothing; it fights " + without);
    return found->second;
}

std::optional<Placement> PlacedSheet::getPosition(const std::string& sequence, std::optional<int> frame) const {
    if (frame)
        if (auto it = placements.find(sequence + std::to_string(*frame)); it != placements.end()) return it->second;
    if (auto it = placements.find(sequence); it != placements.end()) return it->second;
    return std::nullopt;
}

} // namespace Script::Game::Creatures::Enemies
