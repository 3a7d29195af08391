#pragma once
// A zip extraction whose steps run on the file worker (FileWork), one at a
// time, so a frame pays nothing for a large package, not even the opening of
// a long entry table. The game polls it once a frame; what a step did reaches
// the game when FileWork delivers it, so a headless run still takes one step
// a frame. With FileWork off, a poll does its step at once.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/Zip.h"

namespace platform {

class ZipBeside {
public:
    ZipBeside(std::filesystem::path zip, std::filesystem::path target, ZipLimits limits,
              std::function<bool(const std::string&)> allowName = nullptr);
    ~ZipBeside();
    ZipBeside(const ZipBeside&) = delete;
    ZipBeside& operator=(const ZipBeside&) = delete;

    // On the game's thread, once a frame: sends the next step to the worker when
    // none is on its way. True while there is more to do or a step is on its way.
    bool poll(const ZipStep& budget = ZipStep{});
    // As of the last step delivered, 0 to 1.
    double progress() const;
    // Whole once `poll` has returned false.
    const ZipResult& result() const;

private:
    struct Shared;
    std::shared_ptr<Shared> s_; // shared with a step on its way, which may outlive this
};

} // namespace platform
