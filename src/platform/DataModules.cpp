/*
 * Turns dotted names into JSON files under a root folder and hands out shared, read-only parsed
 * values. get keeps what it parses, read adds nothing to the cache, and put places a value with no
 * file at all. Changes that can make earlier answers stale raise the generation, which DataCache
 * compares to know when to empty itself.
 */
#include "platform/DataModules.h"

#include "platform/Files.h"
#include "platform/Log.h"

namespace platform {

DataModules& DataModules::instance() {
    static DataModules d;
    return d;
}

void DataModules::setRoot(const std::filesystem::path& root) {
    root_ = root;
    cache_.clear();
    ++generation_; // what was built from the old root is stale
}

std::filesystem::path DataModules::pathOf(const std::string& dottedName) const {
    // Dots separate folders; the last part is the file. A part may itself hold
    // a hyphen or other characters, but never a path separator.
    std::filesystem::path p = root_;
    // With root data, "A.B.C" collects A and B as folders and leaves C for the file, giving
    // data/A/B/C.json; a name ending in a dot leaves nothing and is refused.
    std::string part;
    for (char c : dottedName) {
        if (c == '.') {
            p /= part;
            part.clear();
        } else if (c == '/' || c == '\\') {
            return {};
        } else {
            part += c;
        }
    }
    if (part.empty() || part == "..") return {};
    p /= part + ".json";
    return p;
}

bool DataModules::exists(const std::string& dottedName) const {
    // A cached null is a load that failed, so it answers false without looking at the disk.
    if (cache_.count(dottedName)) return cache_.at(dottedName) != nullptr;
    auto p = pathOf(dottedName);
    std::error_code ec;
    return !p.empty() && std::filesystem::exists(p, ec);
}

std::shared_ptr<const nlohmann::ordered_json> DataModules::parse(const std::string& dottedName) const {
    auto p = pathOf(dottedName);
    if (p.empty()) {
        log().warning("Data module name refused: " + dottedName);
        return nullptr;
    }
    auto r = readJsonFile(p);
    if (r.value) return std::make_shared<const nlohmann::ordered_json>(std::move(*r.value));
    if (r.missing)
        log().warning("Data module missing: " + dottedName + " (" + p.string() + ")");
    else
        log().error("Data module malformed: " + dottedName + ": " + r.error);
    return nullptr;
}

std::shared_ptr<const nlohmann::ordered_json> DataModules::get(const std::string& dottedName) {
    auto it = cache_.find(dottedName);
    if (it != cache_.end()) return it->second;
    auto value = parse(dottedName);
    // Null is stored too, so a bad module is parsed and logged once.
    cache_[dottedName] = value;
    return value;
}

std::shared_ptr<const nlohmann::ordered_json> DataModules::read(const std::string& dottedName) {
    auto it = cache_.find(dottedName);
    return it != cache_.end() ? it->second : parse(dottedName);
}

void DataModules::put(const std::string& dottedName, nlohmann::ordered_json value) {
    cache_[dottedName] = std::make_shared<const nlohmann::ordered_json>(std::move(value));
    ++generation_;
}

void DataModules::clearCache() {
    cache_.clear();
    ++generation_;
}

} // namespace platform
