#pragma once
// The mixer's last stage: the sound channels are summed here, unclipped, over
// the music already in the stream, and a limiter keeps the sum under full scale
// (it turns the whole down at once where a peak would clip, and back up slowly).
#include <cstdint>
#include <vector>

namespace platform {

class AudioLimiter {
public:
    static constexpr double kCeiling = 0.89; // of full scale: a little headroom for the device
    // One channel's samples (interleaved, 16-bit) at its volume (0..1), from where its last piece
    // of this buffer ended.
    void add(int channel, const int16_t* samples, int count, double volume);
    // Adds what the channels gave to the stream, limited, and starts the next buffer.
    void apply(int16_t* stream, int count);
    double gain() const { return gain_; }

private:
    std::vector<float> sum_;
    std::vector<int> cursor_; // per channel: where its next piece goes
    double gain_ = 1;
};

} // namespace platform
