/*
 * Turns a hero's data module into an unchanging descriptor and tells, frame by frame, when its
 * attacks and slashes fire. load looks in a cache first and on a miss hands the module's JSON to
 * fromJson, which fills the creature part and then the hero's own tables, passing over malformed
 * entries. The trackers remember per sequence what has fired, so they expect the frames of a pass
 * in the order the sprite shows them.
 */
#include "Script/Game/Creatures/Players/PlayerDescriptor.h"

#include <algorithm>

#include "platform/DataModules.h"
#include "platform/Log.h"

namespace Script::Game::Creatures::Players {

namespace {
using ojson = nlohmann::ordered_json;

std::optional<Boid::Vector> point(const ojson& v) {
    if (!v.is_object()) return std::nullopt;
    return Boid::Vector(numberField(v, "x", 0), numberField(v, "y", 0));
}

// An entry that Box::fromJson refuses is passed over and the rest of the table is kept; a key that
// is absent or holds no object leaves out as it was.
void readBoxes(const ojson& j, const char* key, std::map<std::string, Box>& out) {
    if (auto t = j.find(key); t != j.end() && t->is_object())
        for (auto& [k, v] : t->items())
            if (auto b = Box::fromJson(v)) out[k] = *b;
}

void readPoints(const ojson& j, const char* key, std::map<std::string, Boid::Vector>& out) {
    if (auto t = j.find(key); t != j.end() && t->is_object())
        for (auto& [k, v] : t->items())
            if (auto p = point(v)) out[k] = *p;
}
} // namespace

std::shared_ptr<const PlayerDescriptor> PlayerDescriptor::load(const std::string& moduleName) {
    // Emptied whenever a module is put or the cache cleared, so a module a test puts in place is read afresh.
    static platform::DataCache<std::shared_ptr<const PlayerDescriptor>> cache;
    auto& entries = cache.entries();
    if (auto it = entries.find(moduleName); it != entries.end()) return it->second;
    auto src = platform::data().get(moduleName);
    std::shared_ptr<const PlayerDescriptor> d;
    if (src && src->is_object()) {
        d = fromJson(moduleName, *src);
    } else {
        platform::log().warning("Player descriptor " + moduleName + " is missing; the hero is drawn as a stand-in");
        auto empty = std::make_shared<PlayerDescriptor>();
        empty->moduleName = moduleName;
        empty->missing = true;
        d = empty;
    }
    entries[moduleName] = d;
    return d;
}

std::shared_ptr<const PlayerDescriptor> PlayerDescriptor::fromJson(const std::string& moduleName, const ojson& j) {
    auto base = CreatureDescriptor::fromJson(moduleName, j);
    auto d = std::make_shared<PlayerDescriptor>();
    // Assigns only the creature part of the new object; the hero's tables are filled from the same
    // JSON below.
    static_cast<CreatureDescriptor&>(*d) = *base;
    if (auto t = j.find("slashSequence"); t != j.end() && t->is_object())
        for (auto& [seq, v] : t->items()) {
            if (!v.is_object()) continue;
            SlashRecord r;
            // A fraction such as 2.5 is no entry number: frame then stays empty, and
            // isSlashSequence never fires a record without one.
            if (auto f = v.find("frame"); f != v.end() && f->is_number_integer()) r.frame = f->get<int>();
            if (auto x = v.find("x"); x != v.end() && x->is_number()) r.x = x->get<double>();
            if (auto y = v.find("y"); y != v.end() && y->is_number()) r.y = y->get<double>();
            d->slashSequence[seq] = r;
        }
    if (auto t = j.find("trailPoint"); t != j.end() && t->is_object())
        for (auto& [seq, entries] : t->items()) {
            if (!entries.is_object()) continue;
            for (auto& [entry, v] : entries.items()) {
                char* end = nullptr;
                long e = std::strtol(entry.c_str(), &end, 10);
                // The whole key must be a number: "12a" stops at the "a" and an empty key reads no
                // digit. A number too long for a long comes back as the largest one and falls to
                // the upper bound, so the cast to int below cannot lose anything. "7" and "07"
                // name the same entry; the later one wins.
                if (end == entry.c_str() || *end || e < 1 || e > 100000) continue;
                if (auto p = point(v)) d->trailPoint[seq][static_cast<int>(e)] = *p;
            }
        }
    readBoxes(j, "autoTargetBoundaries", d->autoTargetBoundaries);
    readBoxes(j, "autoTargetBoundariesFirstAttack", d->autoTargetBoundariesFirstAttack);
    if (auto p = j.find("reviveEffectPosition"); p != j.end()) d->reviveEffectPosition = point(*p);
    if (auto p = j.find("reviveShadowPosition"); p != j.end()) d->reviveShadowPosition = point(*p);
    readPoints(j, "moveOnRevive", d->moveOnRevive);
    readPoints(j, "moveOnReviveAlly", d->moveOnReviveAlly);
    return d;
}

// Answers for exactly this frame; an earlier frame's point is not carried forward.
std::optional<Boid::Vector> PlayerDescriptor::getTrailPoint(const std::string& sequence, int frame) const {
    auto s = trailPoint.find(sequence);
    if (s == trailPoint.end()) return std::nullopt;
    auto f = s->second.find(frame);
    if (f == s->second.end()) return std::nullopt;
    return f->second;
}

// A heading absent from the first-attack table gives nothing; the plain table is not tried in its
// place.
std::optional<Box> PlayerDescriptor::autoTargetBoundaryFor(const std::string& heading, bool isFirstAttack) const {
    const auto& table = isFirstAttack ? autoTargetBoundariesFirstAttack : autoTargetBoundaries;
    auto it = table.find(heading);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

// ---- trackers ------------------------------------------------------------------

std::optional<std::pair<double, int>> DescriptorTrackers::isAttackFrame(const CreatureDescriptor& d,
                                                                        const std::string& sequence, int frame) {
    auto table = d.attackFrame.find(sequence);
    if (table == d.attackFrame.end()) return std::nullopt;
    auto& fired = tracker_[sequence];
    // The erase below keeps entries up to the frame, so a fired entry 1 would stay spent in the
    // next pass without this.
    if (frame == 1) fired.clear();
    // A pass that restarted without showing entry 1 re-arms what it has not reached.
    fired.erase(std::upper_bound(fired.begin(), fired.end(), frame), fired.end());
    for (auto& [entry, dashVal] : table->second) { // ascending
        if (entry > frame) break;
        // Inserting at the lower bound keeps the list ascending, which both binary searches need.
        // With entries 3 and 5 and a sprite that jumps from 2 to 6, this call fires 3 and the next
        // one 5. If the frame then falls back to 4, the erase above drops 5, which can fire again.
        const auto at = std::lower_bound(fired.begin(), fired.end(), entry);
        if (at != fired.end() && *at == entry) continue;
        fired.insert(at, entry);
        return std::make_pair(dashVal, entry);
    }
    return std::nullopt;
}

std::optional<SlashRecord> DescriptorTrackers::isSlashSequence(const PlayerDescriptor& d, const std::string& sequence,
                                                               int frame) {
    auto it = d.slashSequence.find(sequence);
    // Needed for a slash on entry 1: no earlier frame would ever reach the reset at the end and
    // re-arm it.
    if (frame == 1) resetSlash(sequence);
    if (it != d.slashSequence.end() && it->second.frame && *it->second.frame <= frame) {
        bool& slashed = slashed_[sequence];
        if (slashed) return std::nullopt;
        slashed = true;
        return it->second;
    }
    // Frames before the slash re-arm it. With frame 4, entries 1 to 3 land here, the first event
    // at 4 or later returns the record, and the following ones return nothing until the frame
    // drops below 4 again.
    resetSlash(sequence);
    return std::nullopt;
}

} // namespace Script::Game::Creatures::Players
