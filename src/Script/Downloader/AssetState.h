#pragma once
// The asset state records: what the device has installed (local) and what
// the asset server publishes (remote), and the package entries of both.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Script::Downloader {

struct AssetPackage {
    long long version = 0;
    std::string url;
    bool devOnly = false;
};

struct AssetState {
    long long rev = 0;
    std::string status = "unstable"; // "stable", "unstable", "todownload", "tounzip"
    long long lastRevisionTarget = 0;
    std::vector<AssetPackage> packages;
};

// Revisions and package versions a file may hold.
inline constexpr long long kMaxRevision = 1'000'000'000;

nlohmann::ordered_json toJson(const AssetPackage& p);
nlohmann::ordered_json toJson(const AssetState& s);
// Read through the checked reader; an entry without a version or a URL is
// dropped with a log line. `where` names the file in log lines.
std::vector<AssetPackage> packagesFrom(const nlohmann::ordered_json& list, const std::string& where);
// A revision outside 0 to kMaxRevision is no state of ours: the record is
// refused as unreadable (logged) rather than clamped, which would hold a
// revision no package ever reaches.
std::optional<AssetState> assetStateFrom(const nlohmann::ordered_json& record, const std::string& where);

// Versions are numbers (1, 1.2) or dotted texts ("1.2.10"); compared part by
// part, a missing part counting 0. nullopt for a value that is neither.
std::optional<std::vector<long long>> versionParts(const nlohmann::ordered_json& v);
bool versionLower(const std::vector<long long>& a, const std::vector<long long>& b);

} // namespace Script::Downloader
