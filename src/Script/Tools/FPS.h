#pragma once
// The developers' performance overlay: heap and texture memory, the frame
// rate averaged over the last 40 frames with the lowest of them, and on
// battle maps the running dungeon timer. Made and removed by the minimap's
// developer panel; refreshed every frame, paused game or not.
#include <array>
#include <memory>

#include "platform/Display.h"

namespace Script::Tools {

class PerformanceOutput {
public:
    static constexpr int maxSavedFps = 40;

    // Builds the labels in a group and registers the refresh.
    static std::unique_ptr<PerformanceOutput> create();
    ~PerformanceOutput();
    void removeListener();

    // One refresh at `nowMs` (the platform clock); the per-frame listener calls it.
    void refresh(double nowMs);
    double average() const { return average_; }
    int lowest() const;

    std::shared_ptr<platform::Group> group;
    std::shared_ptr<platform::Text> code, memory, framerate, time;

private:
    PerformanceOutput() = default;
    std::array<int, maxSavedFps> ring_{};
    int filled_ = 0, next_ = 0;
    double average_ = 0, previous_ = 0;
    int listener_ = 0;
};

} // namespace Script::Tools
