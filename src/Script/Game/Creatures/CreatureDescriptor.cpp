/*
 * Turns a JSON module into a descriptor that creatures share as a const object. load() looks in a
 * cache first and otherwise builds through fromJson(), which parses the sprite part, then the
 * creature tables, and last indexes those tables by sequence id. Entries of the wrong shape are
 * dropped one at a time, so the rest of a record still loads. The other methods are plain lookups
 * that answer none, null, 0 or an empty list when a table has no matching entry.
 */
#include "Script/Game/Creatures/CreatureDescriptor.h"

#include <algorithm>
#include <map>

#include "platform/DataModules.h"
#include "platform/Log.h"

namespace Script::Game::Creatures {

namespace {
using ojson = nlohmann::ordered_json;

double num(const ojson& j, const char* key, double fallback) { return numberField(j, key, fallback); }

// Reads "sequence -> entry -> value" tables, whose entry keys are numbers in text.
template <class T, class F>
void readEntryTable(const ojson& j, const char* key, std::map<std::string, std::map<int, T>>& out, F convert,
                    const std::string& module) {
    auto t = j.find(key);
    if (t == j.end() || !t->is_object()) return;
    for (auto& [seq, entries] : t->items()) {
        if (!entries.is_object()) continue;
        for (auto& [entry, value] : entries.items()) {
            try {
                // A key that does not start with a number, or is too large for an int, throws
                // here; it is logged and the loop goes on to the next entry.
                int e = std::stoi(entry);
                // A value that convert turns down is dropped without a log line. Because out[seq]
                // is touched only on success, a sequence without a good entry gets no row at all.
                if (auto v = convert(value)) out[seq][e] = *v;
            } catch (const std::exception&) {
                platform::log().warning("Creature descriptor " + module + ": " + key + " of " + seq +
                                        " has a bad entry \"" + entry + "\"");
            }
        }
    }
}

// In an object, "x" wins over "dx" and "y" over "dy", and an absent pair counts as 0: {"dx": 4}
// gives (4, 0). A list needs numbers in its first two places, and further places are ignored.
std::optional<Boid::Vector> vectorOf(const ojson& v) {
    if (v.is_object()) return Boid::Vector(num(v, "x", num(v, "dx", 0)), num(v, "y", num(v, "dy", 0)));
    if (v.is_array() && v.size() >= 2 && v[0].is_number() && v[1].is_number())
        return Boid::Vector(v[0].get<double>(), v[1].get<double>());
    return std::nullopt;
}
} // namespace

// An object may leave out fields, which then count as 0. A list must hold exactly four numbers in
// the order x, y, width, height; one wrong entry rejects the whole box.
std::optional<Box> Box::fromJson(const ojson& j) {
    if (j.is_object()) return Box{num(j, "x", 0), num(j, "y", 0), num(j, "width", 0), num(j, "height", 0)};
    if (j.is_array() && j.size() == 4) {
        Box b;
        double* f[4] = {&b.x, &b.y, &b.width, &b.height};
        for (size_t i = 0; i < 4; ++i) {
            if (!j[i].is_number()) return std::nullopt;
            *f[i] = j[i].get<double>();
        }
        return b;
    }
    return std::nullopt;
}

// Gives a descriptor even when the module is absent, so callers test `missing` rather than null.
// That empty descriptor is cached as well, so the warning is not repeated while the entry stays in
// the cache.
std::shared_ptr<const CreatureDescriptor> CreatureDescriptor::load(const std::string& moduleName) {
    static platform::DataCache<std::shared_ptr<const CreatureDescriptor>> built;
    auto& cache = built.entries();
    if (auto it = cache.find(moduleName); it != cache.end()) return it->second;
    auto src = platform::data().get(moduleName);
    std::shared_ptr<const CreatureDescriptor> d;
    if (src && src->is_object()) {
        d = fromJson(moduleName, *src);
    } else {
        platform::log().warning("Creature descriptor " + moduleName + " is missing; the creature is drawn as a stand-in");
        auto empty = std::make_shared<CreatureDescriptor>();
        empty->moduleName = moduleName;
        empty->missing = true;
        d = empty;
    }
    cache[moduleName] = d;
    return d;
}

std::shared_ptr<const CreatureDescriptor> CreatureDescriptor::fromJson(const std::string& moduleName, const ojson& j) {
    auto d = std::make_shared<CreatureDescriptor>();
    d->moduleName = moduleName;
    // Keeps a copy of the whole record, since Djinn reads keys such as "afterAttack" from it that
    // the tables here do not hold. It is not set on the descriptor of a missing module.
    d->source = std::make_shared<const ojson>(j);
    d->parseSprite(j);
    d->parseCreature(j);
    return d;
}

void CreatureDescriptor::parseCreature(const ojson& j) {
    auto offsets = [&](const char* key, std::map<std::string, double>& out) {
        if (auto t = j.find(key); t != j.end() && t->is_object())
            for (auto& [k, v] : t->items())
                if (v.is_number()) out[k] = v.get<double>();
    };
    offsets("relativeX", relativeX);
    offsets("relativeY", relativeY);
    // A malformed box ends up the same as an absent one: no hit boundary.
    if (auto h = j.find("hitBoundary"); h != j.end()) hitBoundary = Box::fromJson(*h);
    if (auto a = j.find("attackBoundaries"); a != j.end() && a->is_object())
        for (auto& [k, v] : a->items())
            if (auto b = Box::fromJson(v)) attackBoundaries[k] = *b;
    readEntryTable(j, "attackFrame", attackFrame,
                   [](const ojson& v) { return v.is_number() ? std::optional<double>(v.get<double>()) : std::nullopt; },
                   moduleName);
    readEntryTable(j, "moveOnSequence", moveOnSequence, vectorOf, moduleName);
    readEntryTable(j, "throwFrame", throwFrame,
                   [](const ojson& v) -> std::optional<ThrowRecord> {
                       // The projectile name is the one required field. Without a usable "point"
                       // the default vector stays, and without an object as "config" the settings
                       // stay null.
                       if (!v.is_object() || !v.contains("sequence") || !v["sequence"].is_string()) return std::nullopt;
                       ThrowRecord r;
                       r.sequence = v["sequence"].get<std::string>();
                       if (v.contains("point"))
                           if (auto p = vectorOf(v["point"])) r.point = *p;
                       // The source is an ordered_json and the field a plain json, so the settings
                       // are converted by way of their text.
                       if (v.contains("config") && v["config"].is_object())
                           r.config = nlohmann::json::parse(v["config"].dump());
                       return r;
                   },
                   moduleName);
    // Accepts either an object of flags, where {"3": true, "4": false} gives just 3, or a list of
    // whole numbers. A set left empty makes isMoveFrame() answer true for every frame.
    if (auto m = j.find("moveFrame"); m != j.end()) {
        if (m->is_object()) {
            for (auto& [k, v] : m->items())
                if (v.is_boolean() && v.get<bool>()) try { moveFrame.insert(std::stoi(k)); } catch (...) {}
        } else if (m->is_array()) {
            for (auto& v : *m)
                if (v.is_number_integer()) moveFrame.insert(v.get<int>());
        }
    }
    if (auto r = j.find("retaliateAttack"); r != j.end() && r->is_string()) retaliateAttack = *r;
    // Must come after the tables are read, because the index holds copies of their rows.
    indexSequences();
}

// Rebuilds two parallel lists: entries_[i] belongs to entryIds_[i], so both must grow together.
// The rows come out ascending because the maps are walked in key order.
void CreatureDescriptor::indexSequences() {
    entryIds_.clear();
    entries_.clear();
    // The reference returned here is good until the next call, as adding a sequence may move the
    // whole vector; each use below is done with it at once.
    auto entriesFor = [this](const std::string& sequence) -> SequenceEntries& {
        const platform::NameId id = platform::nameId(sequence);
        for (size_t i = 0; i < entryIds_.size(); ++i)
            if (entryIds_[i] == id) return entries_[i];
        entryIds_.push_back(id);
        return entries_.emplace_back();
    };
    for (const auto& [seq, entries] : attackFrame)
        for (const auto& row : entries) entriesFor(seq).attack.push_back(row);
    for (const auto& [seq, entries] : moveOnSequence)
        for (const auto& row : entries) entriesFor(seq).move.push_back(row);
    // Only a flag is kept for throws; the record itself is fetched through isThrowFrame().
    for (const auto& [seq, entries] : throwFrame)
        if (!entries.empty()) entriesFor(seq).throws = true;
}

// An entry with the value 0 is returned as 0, which is different from none.
std::optional<double> SequenceEntries::attackAt(int frame) const {
    for (const auto& [entry, value] : attack)
        if (entry == frame) return value;
    return std::nullopt;
}

std::optional<Boid::Vector> SequenceEntries::moveAt(int frame) const {
    for (const auto& [entry, step] : move)
        if (entry == frame) return step;
    return std::nullopt;
}

double CreatureDescriptor::offsetX(const std::string& state) const {
    auto it = relativeX.find(state);
    return it == relativeX.end() ? 0 : it->second;
}

double CreatureDescriptor::offsetY(const std::string& state) const {
    auto it = relativeY.find(state);
    return it == relativeY.end() ? 0 : it->second;
}

std::optional<double> CreatureDescriptor::isAttackFrame(const std::string& sequence, int frame) const {
    auto s = attackFrame.find(sequence);
    if (s == attackFrame.end()) return std::nullopt;
    auto f = s->second.find(frame);
    if (f == s->second.end()) return std::nullopt;
    return f->second;
}

// For "slash" at frame 3 the key "slash3" is tried first, then "slash".
std::optional<Box> CreatureDescriptor::attackBoundaryFor(const std::string& sequence, int frame) const {
    if (auto it = attackBoundaries.find(sequence + std::to_string(frame)); it != attackBoundaries.end())
        return it->second;
    if (auto it = attackBoundaries.find(sequence); it != attackBoundaries.end()) return it->second;
    return std::nullopt;
}

// The pointer leads into this descriptor's own table, so it must not outlive the descriptor.
const ThrowRecord* CreatureDescriptor::isThrowFrame(const std::string& sequence, int frame) const {
    auto s = throwFrame.find(sequence);
    if (s == throwFrame.end()) return nullptr;
    auto f = s->second.find(frame);
    return f == s->second.end() ? nullptr : &f->second;
}

std::optional<Boid::Vector> CreatureDescriptor::getMoveOnSequence(const std::string& sequence, int frame) const {
    auto s = moveOnSequence.find(sequence);
    if (s == moveOnSequence.end()) return std::nullopt;
    auto f = s->second.find(frame);
    if (f == s->second.end()) return std::nullopt;
    return f->second;
}

std::vector<int> CreatureDescriptor::throwFramesOf(const std::string& sequence) const {
    std::vector<int> out;
    if (auto s = throwFrame.find(sequence); s != throwFrame.end())
        for (auto& [f, r] : s->second) out.push_back(f); // std::map keeps them ascending
    return out;
}

} // namespace Script::Game::Creatures
