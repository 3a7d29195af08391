/*
 * Turns the raw fixture lists of the Setting.PhysicsData module into typed records with their
 * lengths already scaled. physicsData() looks for a table cached under the scale and calls
 * readTable() when there is none; that hands each list element to readFixture() and keeps an entry
 * only if all of its fixtures were read. Problems are returned as text from readFixture() and
 * logged by readTable(), which knows the entry name and the fixture number.
 */
#include "Setting/PhysicsData.h"

#include <cmath>
#include <string>

#include "platform/DataModules.h"
#include "platform/Log.h"

namespace Setting {

namespace {

// Fills f step by step and returns false with the reason in why. After a failure f can be half
// filled, so the caller has to discard it.
bool readFixture(const nlohmann::ordered_json& r, double scale, FixtureRecord& f, std::string& why) {
    if (!r.is_object()) { why = "not a record"; return false; }
    auto num = [&](const char* key, double fallback, double& out) {
        auto it = r.find(key);
        if (it == r.end() || it->is_null()) { out = fallback; return true; }
        if (!it->is_number()) { why = std::string(key) + " is not a number"; return false; }
        out = it->get<double>();
        // The comma expression sets why and yields false, so a non-finite number fails in the same
        // way as one of the wrong type.
        return std::isfinite(out) || (why = std::string(key) + " is not finite", false);
    };
    if (auto it = r.find("pe_fixture_id"); it != r.end() && it->is_string()) f.pe_fixture_id = it->get<std::string>();
    if (!num("density", 1, f.density) || !num("friction", 0, f.friction) || !num("bounce", 0, f.bounce)) return false;
    if (auto it = r.find("isSensor"); it != r.end() && it->is_boolean()) f.isSensor = it->get<bool>();
    if (auto it = r.find("filter"); it != r.end() && it->is_object()) {
        auto bits = [&](const char* key, long fallback) {
            auto b = it->find(key);
            return (b != it->end() && b->is_number_integer()) ? b->get<long>() : fallback;
        };
        // The casts keep the low 16 bits: a mask written as -1 becomes 65535, the same as the
        // default.
        f.filter.categoryBits = uint16_t(bits("categoryBits", 1));
        f.filter.maskBits = uint16_t(bits("maskBits", 65535));
        f.filter.groupIndex = int16_t(bits("groupIndex", 0));
    }
    if (auto it = r.find("shape"); it != r.end() && !it->is_null()) {
        // The list is flat, so 3 points are 6 numbers and an odd count would leave an x without
        // its y. Once a shape is present the function ends in this block, and a radius beside it
        // is not read.
        if (!it->is_array() || it->size() % 2 || it->size() < 6) { why = "shape is not a list of at least 3 points"; return false; }
        for (const auto& v : *it) {
            if (!v.is_number()) { why = "shape holds a value that is not a number"; return false; }
            f.shape.push_back(v.get<double>() * scale);
        }
        return true;
    }
    double radius = 0;
    if (!num("radius", 0, radius)) return false;
    if (radius <= 0) { why = "neither a shape nor a radius"; return false; }
    f.radius = radius * scale;
    return true;
}

PhysicsDataTable readTable(double scale) {
    PhysicsDataTable table;
    auto module = platform::data().read("Setting.PhysicsData");
    if (!module) return table;
    // On a value that is not an object find() gives end(), so the type can be tested together with
    // the result below.
    auto data = module->find("data");
    if (!module->is_object() || data == module->end() || !data->is_object()) {
        platform::log().warning("PhysicsData: Setting.PhysicsData has no \"data\" table");
        return table;
    }
    for (auto& [entry, list] : data->items()) {
        if (!list.is_array()) {
            platform::log().warning("PhysicsData: entry \"" + entry + "\" is not a list; left out");
            continue;
        }
        std::vector<FixtureRecord> fixtures;
        bool ok = true;
        for (size_t i = 0; i < list.size() && ok; ++i) {
            FixtureRecord f;
            std::string why;
            if (!readFixture(list[i], scale, f, why)) {
                // One bad fixture would shift the numbers of the rest: the entry goes.
                platform::log().warning("PhysicsData: entry \"" + entry + "\" fixture " + std::to_string(i + 1) + ": " +
                                        why + "; entry left out");
                // Ends the loop over this entry. The failed record is still pushed below, but the
                // whole vector is dropped because ok is false.
                ok = false;
            }
            fixtures.push_back(std::move(f));
        }
        if (ok) table.data[entry] = std::move(fixtures);
    }
    return table;
}

} // namespace

const PhysicsDataTable& physicsData(double scale) {
    // The records are kept, the module's text is not: each body made looks its entry up here.
    static platform::DataCache<PhysicsDataTable> tables;
    auto& entries = tables.entries();
    // The scale has to be part of the key because the stored coordinates are already multiplied by
    // it; 0.5 is kept under "0.500000". An empty table is kept like any other, so a missing module
    // is not read again at each call.
    const std::string key = std::to_string(scale);
    auto it = entries.find(key);
    if (it == entries.end()) it = entries.emplace(key, readTable(scale)).first;
    return it->second;
}

} // namespace Setting
