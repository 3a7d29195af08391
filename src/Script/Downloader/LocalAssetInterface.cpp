/*
 * Keeps one asset state record in memory and treats its package list as a queue: getNextPackage()
 * copies the front entry and setFirstPackageAsDownloaded() removes it. createAssetStateFile() must
 * run first; until then there is no record, and save() returns false.
 */
#include "Script/Downloader/LocalAssetInterface.h"

#include "Script/Downloader/AssetStateAdapter.h"
#include "Script/Scene.h"

namespace Script::Downloader {

void LocalAssetInterface::createAssetStateFile() {
    state_ = AssetStateAdapter::loadLocalAssetState();
    if (!state_) {
        scene.log("No Asset State File, Creating new one.");
        state_ = AssetStateAdapter::newAssetState();
        AssetStateAdapter::writeLocalAssetFile(*state_);
    }
    scene.log("Create Asset State File", std::to_string(state_->rev), std::to_string(state_->lastRevisionTarget),
              state_->status);
}

std::optional<AssetPackage> LocalAssetInterface::getNextPackage() const {
    if (!state_ || state_->packages.empty()) return std::nullopt;
    return state_->packages.front();
}

void LocalAssetInterface::setFirstPackageAsDownloaded() {
    // Without a save() afterwards, the file still lists this package, and the next load would
    // offer it again.
    if (state_ && !state_->packages.empty()) state_->packages.erase(state_->packages.begin());
}

bool LocalAssetInterface::save() const { return state_ && AssetStateAdapter::writeLocalAssetFile(*state_); }

void LocalAssetInterface::print() const {
    if (state_)
        scene.log("LAI fields", std::to_string(state_->rev), std::to_string(state_->lastRevisionTarget),
                  state_->status);
}

} // namespace Script::Downloader
