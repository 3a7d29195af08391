#pragma once
// A watch on every step of the kill-safe writes (tests only): a kill trial
// counts the steps and ends the process at one of them, or mid-file, so it
// lands at every point a real kill could leave the disk in.
#include <cstddef>
#include <filesystem>
#include <functional>

namespace platform {

// Called before each file system step of writeFileAtomic and
// replaceFileKeepingBackup; `bytes` is the size about to be written to
// `file` (0 for a step that writes no content). Empty for none.
using FileWriteWatch = std::function<void(const std::filesystem::path& file, std::size_t bytes)>;
void setFileWriteWatch(FileWriteWatch watch);

} // namespace platform
