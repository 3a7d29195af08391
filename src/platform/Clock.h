#pragma once
// The one virtual clock: frame loop, timers, transitions and sprites read it.
// Headless it advances by a fixed step per frame; in a window by real time.
#include <cstdint>

namespace platform {

class Clock {
public:
    static Clock& instance();

    double nowMs() const { return now_; }
    int64_t frame() const { return frame_; }
    int fps() const { return fps_; }
    double frameStepMs() const { return 1000.0 / fps_; }

    void setFps(int fps) { fps_ = fps == 30 ? 30 : 60; }
    // Headless: time of frame n is n * 1000 / fps exactly, with no drift.
    void setFrame(int64_t frame) {
        frame_ = frame;
        now_ = static_cast<double>(frame) * 1000.0 / fps_;
    }
    void setNow(double ms, int64_t frame) {
        now_ = ms;
        frame_ = frame;
    }
    void reset() { now_ = 0; frame_ = 0; }

private:
    double now_ = 0;
    int64_t frame_ = 0;
    int fps_ = 60;
};

inline Clock& frameClock() { return Clock::instance(); }

} // namespace platform
