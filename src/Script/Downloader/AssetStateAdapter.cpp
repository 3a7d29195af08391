/*
 * Moves the local and remote state records between memory and their files, whose names come from
 * NetworkSetting on each call. The local record is parsed into an AssetState, while the remote one
 * is handed on as JSON.
 */
#include "Script/Downloader/AssetStateAdapter.h"

#include "Script/Downloader/MadeFiles.h"
#include "Script/Tools/Utils.h"
#include "Setting/NetworkSetting.h"
#include "Setting/SettingModule.h"

namespace Script::Downloader {

std::optional<AssetState> AssetStateAdapter::loadLocalAssetState() {
    const std::string name = Setting::NetworkSetting::localAssetStateFileName();
    auto record = Tools::Utils::readTableFromFile(name);
    if (!record || !record->is_object()) return std::nullopt;
    // A revision out of range also gives nullopt, so callers can't tell it from a missing file.
    return assetStateFrom(*record, name);
}

std::optional<nlohmann::ordered_json> AssetStateAdapter::loadRemoteAssetState() {
    auto record = Tools::Utils::readTableFromFile(Setting::NetworkSetting::remoteAssetStateFileName());
    if (!record || !record->is_object()) return std::nullopt;
    // Only known to be an object: its fields have not been through the checks of assetStateFrom().
    return record;
}

bool AssetStateAdapter::writeLocalAssetFile(const AssetState& state) {
    const std::string name = Setting::NetworkSetting::localAssetStateFileName();
    MadeFiles::add({name}); // noted first: a kill after the write still leaves it the game's
    return Tools::Utils::writeTableToFile(name, toJson(state));
}

bool AssetStateAdapter::saveRemoteAssetState() {
    return Tools::Utils::writeTableToFile(Setting::NetworkSetting::remoteAssetStateFileName(),
                                          Setting::settingModule("Setting.RemoteAssetState"));
}

} // namespace Script::Downloader
