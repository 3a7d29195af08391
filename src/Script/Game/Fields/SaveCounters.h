#pragma once
// The count of saves of each slot as its files were last read or written by
// this run, so a save need not read and parse every copy again to count one
// above them. Each file is known by its stamp (inode, size, change and write
// times): a copy changed from outside (copied in, restored, a kill mid-save,
// another run) no longer matches, and the copies are read again.
#include <filesystem>
#include <optional>
#include <vector>

namespace Script::Game::Fields::SaveCounters {

struct Stamp {
    bool exists = false;
    unsigned long long inode = 0, size = 0;
    long long changedNs = 0, writtenNs = 0;
    bool operator==(const Stamp&) const = default;
};

// The stamps of a slot's files, in the order given.
std::vector<Stamp> stampsOf(const std::vector<std::filesystem::path>& files);
// The highest count noted for these files, while each still has its stamp.
std::optional<long long> known(const std::vector<std::filesystem::path>& files);
// Notes the highest count of the files as `stamps` found them (taken before
// they were read, so a change since then is seen as one); `damaged`: the slot
// file reads but cannot be loaded.
void note(const std::vector<std::filesystem::path>& files, std::vector<Stamp> stamps, long long highest,
          bool damaged = false);
// True while the files have the stamps noted with `damaged`.
bool damaged(const std::vector<std::filesystem::path>& files);
void forget(const std::vector<std::filesystem::path>& files);
// A save that read the copies to count (the tests read how many did).
void countRead();
unsigned long long reads();

} // namespace Script::Game::Fields::SaveCounters
