#pragma once
// Zip extraction (libzip) for downloaded packages. Every entry name is checked
// before anything is written: an archive that names a path outside the target
// folder (absolute, "..", a backslash or drive form), holds a link, or unpacks
// past the size bound is refused whole.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct ZipLimits {
    std::uint64_t maxTotalBytes = 512ull * 1024 * 1024; // all entries, unpacked
    std::size_t maxEntries = 100000;
};

struct ZipResult {
    bool ok = false;
    std::vector<std::string> files; // the files written, relative to the target
    std::string error;              // why not, for the log
};

// An extraction done a step at a time, so that a frame pays only a bounded
// part of a large package and the loading screen can show how far it is.
// `allowName`, when given, may refuse an entry name that is inside the target
// but not one the caller expects.
// What one step of an extraction may do at most.
struct ZipStep {
    std::uint64_t bytes = 4ull * 1024 * 1024; // unpacked bytes written
    std::size_t names = 4000;                 // entry names checked
    std::size_t files = 400;                  // files made
};

class ZipExtraction {
public:
    using Step = ZipStep;
    static Step whole() { return {~0ull, ~std::size_t(0), ~std::size_t(0)}; }

    ZipExtraction(std::filesystem::path zip, std::filesystem::path target, ZipLimits limits,
                  std::function<bool(const std::string&)> allowName = nullptr);
    ~ZipExtraction();
    ZipExtraction(const ZipExtraction&) = delete;
    ZipExtraction& operator=(const ZipExtraction&) = delete;

    // Does one step's work; true while there is more to do.
    bool step(const Step& budget = Step{});
    bool done() const { return phase_ == Phase::Done; }
    // How far it is, 0 to 1: the names checked, then the bytes written.
    double progress() const;
    const ZipResult& result() const { return result_; }

private:
    enum class Phase { Open, Check, Write, Done };
    struct State;
    bool fail(std::string why);
    bool open();
    bool check(const Step& budget);
    bool write(const Step& budget);

    std::filesystem::path zip_, target_;
    ZipLimits limits_;
    std::function<bool(const std::string&)> allowName_;
    Phase phase_ = Phase::Open;
    std::unique_ptr<State> s_;
    ZipResult result_;
};

// Extracts `zip` into `target` in one go.
ZipResult extractZip(const std::filesystem::path& zip, const std::filesystem::path& target, const ZipLimits& limits,
                     const std::function<bool(const std::string&)>& allowName = nullptr);

// The checks on one entry name alone (no link test): true when it stays inside.
bool isSafeEntryName(const std::string& name);

} // namespace platform
