/*
 * Mixes generated sine tones through AudioLimiter and compares the result with a plain clamped sum
 * built alongside. Sounds are handed over with add under a channel key, then apply mixes them into
 * a music buffer in place and uses them up, so the adds have to come before their apply. One
 * limiter serves the four buffers of a case, so whatever it carries from one buffer to the next is
 * tested too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/AudioLimiter.h"

namespace {

using platform::AudioLimiter;

// The ceiling in 16-bit sample units; the check below truncates it and allows one unit more for
// rounding.
constexpr double kCeiling = AudioLimiter::kCeiling * 32767;

std::vector<int16_t> tone(int n, double amplitude, double period) {
    std::vector<int16_t> s(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) s[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(amplitude * 32767 * std::sin(i * 6.2831853 / period)));
    return s;
}

// Loud sounds summed over loud music never reach full scale, however many play at once,
// and a quiet mix passes through untouched.
TEST(AudioLimiter, SoundsSummedOverMusicStayUnderFullScaleAndQuietOnesPassUnchanged) {
    struct Case {
        const char* what;
        int sounds;
        double level, music;
        bool untouched;
    } cases[] = {
        {"one quiet sound over quiet music", 1, 0.2, 0.2, true},
        {"four loud blows at once over the battle music", 4, 0.8, 0.5, false},
        {"twelve sounds at full volume", 12, 1.0, 0.6, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        AudioLimiter limiter;
        const int n = 4096;
        int peaks = 0;
        for (int buffer = 0; buffer < 4; ++buffer) {
            std::vector<int16_t> stream = tone(n, c.music, 97), expected = stream;
            for (int k = 0; k < c.sounds; ++k) {
                const auto s = tone(n, c.level, 31 + 7 * k);
                // A sound that loops within the buffer comes in two pieces, one after the other.
                limiter.add(k + 1, s.data(), n / 2, 1.0);
                limiter.add(k + 1, s.data() + n / 2, n / 2, 1.0);
                // Clamped after each sound, not once at the end. In the quiet case 0.2 + 0.2 peaks
                // near 13107, so no clamp takes effect and the sum is exact.
                for (int i = 0; i < n; ++i) expected[static_cast<size_t>(i)] = static_cast<int16_t>(std::clamp(expected[static_cast<size_t>(i)] + s[static_cast<size_t>(i)], -32768, 32767));
            }
            limiter.apply(stream.data(), n);
            for (int i = 0; i < n; ++i) {
                EXPECT_LE(std::abs(static_cast<int>(stream[static_cast<size_t>(i)])), static_cast<int>(kCeiling) + 1);
                peaks += std::abs(static_cast<int>(stream[static_cast<size_t>(i)])) > kCeiling * 0.7;
                if (c.untouched) {
                    ASSERT_EQ(stream[static_cast<size_t>(i)], expected[static_cast<size_t>(i)]) << "sample " << i;
                }
            }
        }
        if (!c.untouched) {
            EXPECT_GT(peaks, 100) << "the loud mix stays loud, only under the ceiling";
        }
    }
}

// A channel's volume scales what it adds; each buffer starts from silence.
TEST(AudioLimiter, AChannelsVolumeScalesItsShareAndEachBufferStartsAfresh) {
    AudioLimiter limiter;
    std::vector<int16_t> s(8, 10000), stream(8, 0);
    limiter.add(3, s.data(), 8, 0.5);
    limiter.apply(stream.data(), 8);
    for (auto v : stream) EXPECT_EQ(v, 5000);
    // No add precedes this apply, so silence in must give silence out.
    std::vector<int16_t> next(8, 0);
    limiter.apply(next.data(), 8);
    for (auto v : next) EXPECT_EQ(v, 0) << "the last buffer's sounds are added again";
}

} // namespace
