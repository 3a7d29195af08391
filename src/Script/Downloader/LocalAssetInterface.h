#pragma once
// The local asset state held in memory; setters change memory only, save()
// writes it back.
#include <optional>
#include <string>
#include <vector>

#include "Script/Downloader/AssetState.h"

namespace Script::Downloader {

class LocalAssetInterface {
public:
    void init() { createAssetStateFile(); }
    // Reads the file; without a readable one, makes a new record and writes it.
    void createAssetStateFile();

    const std::optional<AssetState>& getAssetState() const { return state_; }
    long long getRevisionNumber() const { return state_ ? state_->rev : 0; }
    void setRevisionNumber(long long rev) { if (state_) state_->rev = rev; }
    std::string getStatus() const { return state_ ? state_->status : "unstable"; }
    void setStatus(const std::string& status) { if (state_) state_->status = status; }
    long long getLastRevisionTarget() const { return state_ ? state_->lastRevisionTarget : 0; }
    void setLastTargetRevision(long long rev) { if (state_) state_->lastRevisionTarget = rev; }
    void setPackages(std::vector<AssetPackage> list) { if (state_) state_->packages = std::move(list); }
    std::optional<AssetPackage> getNextPackage() const;
    void setFirstPackageAsDownloaded();
    bool save() const;
    void print() const;

private:
    std::optional<AssetState> state_;
};

} // namespace Script::Downloader
