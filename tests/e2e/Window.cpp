// The window path: a real window under Xvfb, drawn by the window renderer.
#include "MirageRun.h"

#include <SDL.h>
#include <SDL_image.h>

namespace {

class Window : public e2e::Scenario {};

TEST_F(Window, SplashInARealWindowUnderXvfb) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    // An input timeline, empty, steps the window's clock by frames: frame 90 is the splash's 1.5th second
    // however slow the machine, not a moment of its fades that depends on the load.
    writeFile(file("none.txt"), "");
    auto r = run({"--screen", "960x640", "--frames", "100", "--set", "isSplashScreen=true", "--input", file("none.txt").string(),
                  "--screenshot", "90:" + file("w.png").string(), "--dump", dumpArg(90, "w.json")},
                 // The X and D-Bus client libraries keep allocations past exit; leaks are checked on headless runs.
                 "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x800x24'");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    auto d = json("w.json");
    EXPECT_EQ(d["currentScene"], "Script.SplashScreen");
    SDL_Surface* raw = IMG_Load(file("w.png").c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    EXPECT_EQ(s->w, 960);
    EXPECT_EQ(s->h, 640);
    // The publisher's logo fills the middle: neither black nor the white behind it.
    auto* p = static_cast<Uint8*>(s->pixels) + 200 * s->pitch + 480 * 4;
    int sum = p[0] + p[1] + p[2];
    EXPECT_GT(sum, 100);
    EXPECT_LT(sum, 700);
    SDL_FreeSurface(s);
    SDL_FreeSurface(raw);
}

// A device screen larger than the display: the window fits inside it, same shape, and the
// picture fills it to the edges.
TEST_F(Window, ALargeScreenOpensScaledInsideTheDisplay) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    auto r = run({"--screen", "2400x1080", "--frames", "60", "--set", "isSplashScreen=true", "--screenshot",
                  "50:" + file("big.png").string(), "--dump", dumpArg(50, "big.json")},
                 "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24'");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    auto d = json("big.json");
    EXPECT_EQ(d["content"]["width"], 712);
    EXPECT_EQ(d["content"]["height"], 320);
    SDL_Surface* raw = IMG_Load(file("big.png").c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    EXPECT_LE(s->w, 1280);
    EXPECT_LE(s->h, 720);
    EXPECT_NEAR(static_cast<double>(s->w) / s->h, 2400.0 / 1080, 0.01);
    // The splash's white ground (beside the logo) reaches every corner: no black rows or columns.
    auto white = [&](int x, int y) {
        auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return p[0] > 200 && p[1] > 200 && p[2] > 200;
    };
    for (auto [x, y] : {std::pair{0, 0}, {s->w - 1, 0}, {0, s->h - 1}, {s->w - 1, s->h - 1}})
        EXPECT_TRUE(white(x, y)) << x << "," << y;
    SDL_FreeSurface(s);
    SDL_FreeSurface(raw);
}

} // namespace
