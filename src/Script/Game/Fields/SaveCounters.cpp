/*
 * Keeps one entry per list of files in a process-wide table, keyed by the first path, and answers
 * from it only while every file's fresh stamp equals the noted one. note() replaces an entry,
 * known() and damaged() read it through current(), and forget() erases it. One mutex covers the
 * table and the read count.
 */
#include "Script/Game/Fields/SaveCounters.h"

#include <map>
#include <mutex>
#include <string>

#include <sys/stat.h>

namespace Script::Game::Fields::SaveCounters {

namespace fs = std::filesystem;

namespace {

struct Known {
    std::vector<Stamp> stamps;
    long long highest = 0;
    bool damaged = false;
};

// Read by the file worker and by a load on the game's thread.
std::mutex& guard() {
    static std::mutex m;
    return m;
}

std::map<std::string, Known>& table() {
    static std::map<std::string, Known> t;
    return t;
}

unsigned long long readCount = 0; // under guard()

} // namespace

std::vector<Stamp> stampsOf(const std::vector<fs::path>& files) {
    std::vector<Stamp> out;
    out.reserve(files.size());
    for (const auto& f : files) {
        struct stat st {};
        Stamp s;
        if (::stat(f.c_str(), &st) == 0) {
            // Seconds and nanoseconds join in one integer: 2 s and 5 ns become 2000000005.
            s = {true, static_cast<unsigned long long>(st.st_ino), static_cast<unsigned long long>(st.st_size),
                 static_cast<long long>(st.st_ctim.tv_sec) * 1'000'000'000LL + st.st_ctim.tv_nsec,
                 static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000LL + st.st_mtim.tv_nsec};
        }
        // A path that stat fails on keeps the default stamp, so a file that appears later counts
        // as a change.
        out.push_back(s);
    }
    return out;
}

namespace {
std::optional<Known> current(const std::vector<fs::path>& files) {
    if (files.empty()) return std::nullopt;
    const auto now = stampsOf(files);
    std::lock_guard lock(guard());
    auto it = table().find(files.front().string());
    if (it == table().end() || it->second.stamps != now) return std::nullopt;
    // A copy, since the entry may be replaced or erased once the lock is released.
    return it->second;
}
} // namespace

std::optional<long long> known(const std::vector<fs::path>& files) {
    auto k = current(files);
    return k ? std::optional<long long>(k->highest) : std::nullopt;
}

bool damaged(const std::vector<fs::path>& files) {
    auto k = current(files);
    return k && k->damaged;
}

void countRead() {
    std::lock_guard lock(guard());
    ++readCount;
}

unsigned long long reads() {
    std::lock_guard lock(guard());
    return readCount;
}

void note(const std::vector<fs::path>& files, std::vector<Stamp> stamps, long long highest, bool damaged) {
    // With two stamps for three files, the comparison in current() could never match.
    if (files.empty() || stamps.size() != files.size()) return;
    std::lock_guard lock(guard());
    table()[files.front().string()] = {std::move(stamps), highest, damaged};
}

void forget(const std::vector<fs::path>& files) {
    if (files.empty()) return;
    std::lock_guard lock(guard());
    table().erase(files.front().string());
}

} // namespace Script::Game::Fields::SaveCounters
