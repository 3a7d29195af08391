// A screenshot of stand-in creatures shows where each stands, what it plays
// and which way it faces.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include <SDL_image.h>

#include "platform/Clock.h"
#include "platform/Renderer.h"
#include "platform/StandIn.h"
#include "Script/Game/Creature.h"
#include "Script/Game/FakeWorld.h"

using namespace Script::Game;

namespace {
// A creature built from the shipped scorpion data. The stats are reset before
// initializeBoidVariables, because the speed limits come from them.
struct Scorpion : Creature {
    explicit Scorpion(Fields::World& world)
        : Creature(world, "Image/Enemy/scorpion/scorpion-shadow.png", "Image/Enemy/scorpion/sprite.png",
                   "Image.Enemy.scorpion.sprite", "Image.Enemy.scorpion.stats") {
        name = "scorpion";
        setType("enemy");
        stats->reset(1);
        initializeBoidVariables();
    }
};

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Turns a content point into a pixel and reads it. At 960 by 640 for 480 by 320 the scale is 2, so
// (140, 200) is pixel (280, 400) when the offset is 0. Rows are stepped by pitch, as they may be
// padded. The surface must have four bytes per pixel, red first, and the point must lie inside it.
Rgb pixelAt(SDL_Surface* c, platform::Point content) {
    double k = platform::renderer().scale();
    auto o = platform::renderer().offset();
    int x = static_cast<int>(content.x * k + o.x), y = static_cast<int>(content.y * k + o.y);
    auto* p = static_cast<Uint8*>(c->pixels) + y * c->pitch + x * 4;
    return {p[0], p[1], p[2]};
}
} // namespace

TEST(CreatureScreenshot, StandInsShowKindShadowAndFacing) {
    // Declared before the creatures, which are built on a reference to it, so it is destroyed
    // after them.
    testworld::FakeWorld world;
    ASSERT_TRUE(platform::renderer().openHeadless(960, 640));
    platform::renderer().setContent(480, 320);
    // The process id in the name keeps test runs at the same time from writing over each other's
    // picture.
    std::string shot = (std::filesystem::temp_directory_path() /
                        ("mirage-creatures-" + std::to_string(::getpid()) + ".png")).string();
    auto root = platform::newGroup();
    auto ground = platform::newRect(root.get(), 240, 160, 480, 320);
    // A plain ground of known colour, against which the shadow's darkening can be measured. It is
    // added first and so lies under the creatures.
    ground->fill = {0.85, 0.8, 0.65, 1};
    Scorpion right{world}, left{world};
    right.insertTo(*root);
    left.insertTo(*root);
    right.show({140.0, 200.0, "walk"});
    left.show({340.0, 200.0, "idle"});
    left.headingRight(); // faces decreasing x
    platform::renderer().draw(*root);
    ASSERT_TRUE(platform::renderer().savePNG(shot));

    SDL_Surface* s = IMG_Load(shot.c_str());
    ASSERT_NE(s, nullptr);
    // Gives the bytes the order red, green, blue, alpha on any machine, as pixelAt expects.
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    // The body: the enemy's red, over its sprite offset.
    auto body = right.sprite->contentBounds();
    Rgb mid = pixelAt(c, {body.xMin + 3, (body.yMin + body.yMax) / 2});
    EXPECT_GT(mid.r, 150);
    EXPECT_LT(mid.g, 90);
    // The shadow darkens the ground under the feet, beside the body.
    Rgb feet = pixelAt(c, {140 - right.shadowWidth / 2 + 3, 200});
    // The bare ground adds up to 2.3 * 255, cut to 586. The shadowed pixel must be more than 30
    // darker, so below 556.
    EXPECT_LT(feet.r + feet.g + feet.b, static_cast<int>((0.85 + 0.8 + 0.65) * 255) - 30);
    // The facing arrow: ahead of the right-facing one, behind for the mirrored one.
    ASSERT_TRUE(right.facingMark && left.facingMark);
    auto ahead = right.facingMark->contentBounds();
    EXPECT_GT(ahead.xMin, 140);
    auto behind = left.facingMark->contentBounds();
    // Turned the other way, the whole arrow must lie left of the creature's own x of 340.
    EXPECT_LT(behind.xMax, 340);
    Rgb arrow = pixelAt(c, {(behind.xMin + behind.xMax) / 2, (behind.yMin + behind.yMax) / 2});
    EXPECT_LT(arrow.g, 60);
    SDL_FreeSurface(c);
    SDL_FreeSurface(s);
    // The picture stays on disk when a check failed, or when KEEP_SHOTS is set, so that it can be
    // looked at.
    if (!::testing::Test::HasFailure() && !std::getenv("KEEP_SHOTS")) std::filesystem::remove(shot);
    right.remove();
    left.remove();
    platform::renderer().close();
}
