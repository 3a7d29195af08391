/*
 * Sums the sound channels in floats and writes them into the stream under a ceiling. For each
 * buffer the add calls come first, then one apply, which empties the sums and cursors for the
 * next.
 */
#include "platform/AudioLimiter.h"

#include <algorithm>
#include <cmath>

namespace platform {

void AudioLimiter::add(int channel, const int16_t* samples, int count, double volume) {
    if (channel < 0 || count <= 0) return;
    if (static_cast<size_t>(channel) >= cursor_.size()) cursor_.resize(static_cast<size_t>(channel) + 1, 0);
    // A channel may give a buffer in pieces: after 300 values, its next piece is added from index
    // 300.
    const size_t at = static_cast<size_t>(cursor_[static_cast<size_t>(channel)]);
    if (sum_.size() < at + static_cast<size_t>(count)) sum_.resize(at + static_cast<size_t>(count), 0.0f);
    for (int i = 0; i < count; ++i) sum_[at + static_cast<size_t>(i)] += static_cast<float>(samples[i] * volume);
    cursor_[static_cast<size_t>(channel)] += count;
}

void AudioLimiter::apply(int16_t* stream, int count) {
    const double ceiling = kCeiling * 32767.0;
    // Back to full gain in about a fifth of a second at 44.1 kHz stereo.
    const double release = 1.0 / 18000.0;
    for (int i = 0; i < count; ++i) {
        const double x = stream[i] + (static_cast<size_t>(i) < sum_.size() ? sum_[static_cast<size_t>(i)] : 0.0f);
        gain_ = std::min(1.0, gain_ + release);
        // The ceiling is about 29163, so a sum of 60000 brings the gain down to about 0.486 at
        // that very sample.
        if (std::abs(x) * gain_ > ceiling) gain_ = ceiling / std::abs(x);
        stream[i] = static_cast<int16_t>(std::lround(std::clamp(x * gain_, -ceiling, ceiling)));
    }
    std::fill(sum_.begin(), sum_.end(), 0.0f);
    std::fill(cursor_.begin(), cursor_.end(), 0);
}

} // namespace platform
