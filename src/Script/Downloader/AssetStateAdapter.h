#pragma once
// Reads and writes the two asset state files of the documents folder.
#include <optional>

#include <nlohmann/json.hpp>

#include "Script/Downloader/AssetState.h"

namespace Script::Downloader {

class AssetStateAdapter {
public:
    static AssetState newAssetState() { return AssetState{}; }
    // nullopt when the file is missing or holds no JSON object.
    static std::optional<AssetState> loadLocalAssetState();
    static std::optional<nlohmann::ordered_json> loadRemoteAssetState();
    static bool writeLocalAssetFile(const AssetState& state);
    // Developer operation: writes "Setting.RemoteAssetState" as the remote file.
    static bool saveRemoteAssetState();
};

} // namespace Script::Downloader
