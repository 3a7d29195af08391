// Pictures decoded ahead on threads of their own, at a fresh start: SDL works
// out the CPU's features on its first surface, and a thread that reads them
// while another is still making them keeps "no SSE2" for good. On x86-64 SDL
// then has no sample converters at all, and every sound the game loads stays
// silent ("No conversion from source format to float available").
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <SDL.h>

#include "platform/Files.h"
#include "platform/Renderer.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

// A 4x4 picture as bytes: one saved through SDL would make the process's first surface on this thread.
constexpr unsigned char kPicture[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x06, 0x00, 0x00, 0x00, 0xa9, 0xf1, 0x9e, 0x7e, 0x00, 0x00, 0x00, 0x12, 0x49,
    0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8, 0xdf, 0xc0, 0xf0, 0x1f, 0x19, 0x33, 0x90, 0x2e, 0x00, 0x00, 0x50, 0x4f,
    0x27, 0xe1, 0x11, 0x72, 0x2a, 0x59, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Each start is a fresh process (the CPU check is made once a process); a start
// that loses the race is rare, so there are many, each decoding many pictures at once.
TEST(DecodeAheadDeathTest, PicturesDecodedAheadAtAFreshStartLeaveSoundsDecodable) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr int kStarts = 40, kPictures = 16;
    // The process that runs a start writes its own pictures (it runs the lines before the start too).
    const fs::path folder = fs::temp_directory_path() / ("mirage-ahead-" + std::to_string(::getpid()));
    fs::create_directories(folder / "Image");
    for (int i = 0; i < kPictures; ++i)
        std::ofstream(folder / "Image" / (std::to_string(i) + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(kPicture), sizeof kPicture);
    for (int start = 0; start < kStarts; ++start)
        EXPECT_EXIT(
            {
                files().setFolder(Folder::Resources, folder);
                for (int i = 0; i < kPictures; ++i) renderer().decodeAhead("Image/" + std::to_string(i) + ".png");
                renderer().clearCache(); // waits for the decodes
                fs::remove_all(folder);
                // What decoding a sound asks of SDL: its 16-bit samples made float.
                SDL_AudioCVT cvt;
                const bool converts = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 2, 44100, AUDIO_S16SYS, 2, 22050) >= 0;
                if (!converts) std::fprintf(stderr, "%s\n", SDL_GetError());
                std::_Exit(converts ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << "start " << start;
    fs::remove_all(folder);
}

} // namespace
