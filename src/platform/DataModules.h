#pragma once
// Reads data modules by their dotted name ("Text.NewGameState" is
// data/Text/NewGameState.json), once, and caches them.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/BuildPaths.h"

namespace platform {

class DataModules {
public:
    static DataModules& instance();

    void setRoot(const std::filesystem::path& root);
    const std::filesystem::path& root() const { return root_; }

    // nullptr (and one log line) when the module is missing or malformed.
    std::shared_ptr<const nlohmann::ordered_json> get(const std::string& dottedName);
    // The same for a module read once into its reader's own records: handed
    // over without being kept, so a table is not held twice (as parsed text
    // and as records). One already held (put, or kept by get) is that one.
    std::shared_ptr<const nlohmann::ordered_json> read(const std::string& dottedName);
    bool exists(const std::string& dottedName) const;
    std::filesystem::path pathOf(const std::string& dottedName) const;

    // Tests put modules in place without files.
    void put(const std::string& dottedName, nlohmann::ordered_json value);
    void clearCache();
    // Moves on whenever a module is put or the cache is emptied, so what was
    // built from the modules before is known to be stale.
    unsigned long generation() const { return generation_; }

private:
    std::shared_ptr<const nlohmann::ordered_json> parse(const std::string& dottedName) const;
    unsigned long generation_ = 0;
    std::filesystem::path root_{builtDataDir()};
    std::map<std::string, std::shared_ptr<const nlohmann::ordered_json>> cache_;
};

inline DataModules& data() { return DataModules::instance(); }

// What is built from data modules, by name; emptied when the modules change.
template <class Value>
class DataCache {
public:
    std::map<std::string, Value>& entries() {
        if (generation_ != data().generation()) {
            entries_.clear();
            generation_ = data().generation();
        }
        return entries_;
    }

private:
    std::map<std::string, Value> entries_;
    unsigned long generation_ = data().generation();
};

} // namespace platform
