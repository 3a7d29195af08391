// A screenshot of an enemy wearing a status shows its tint, its aura and its HP bar.
#include "Script/Game/Creatures/Component/StatusFixture.h"

#include <filesystem>
#include <unistd.h>

#include <SDL_image.h>

#include "platform/Renderer.h"
#include "Script/Game/Creatures/Component/HPBar.h"

using namespace statustest;
using Script::Game::Creatures::Component::HPBar;

namespace {

struct Rgb {
    int r, g, b;
};

Rgb pixelAt(const std::string& file, platform::Point content) {
    SDL_Surface* s = IMG_Load(file.c_str());
    EXPECT_NE(s, nullptr);
    if (!s) return {};
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    double k = platform::renderer().scale();
    auto o = platform::renderer().offset();
    int x = static_cast<int>(content.x * k + o.x), y = static_cast<int>(content.y * k + o.y);
    auto* p = static_cast<Uint8*>(c->pixels) + y * c->pitch + x * 4;
    Rgb px{p[0], p[1], p[2]};
    SDL_FreeSurface(c);
    SDL_FreeSurface(s);
    return px;
}

platform::Point at(const platform::DisplayObject& o, double fx, double fy) {
    auto b = o.contentBounds();
    return {b.xMin + (b.xMax - b.xMin) * fx, b.yMin + (b.yMax - b.yMin) * fy};
}

TEST_F(StatusTest, ScreenshotShowsTintAuraAndHPBar) {
    ASSERT_TRUE(platform::renderer().openHeadless(960, 640));
    platform::renderer().setContent(480, 320);
    std::string shot = (std::filesystem::temp_directory_path() /
                        ("mirage-status-" + std::to_string(::getpid()) + ".png")).string();

    auto root = platform::newGroup();
    auto ground = platform::newRect(root.get(), 240, 160, 480, 320);
    ground->fill = {0.5, 0.5, 0.5, 1};
    Mob plain{world}, sick{world};
    for (auto* m : {&plain, &sick}) root->insert(m->group);
    plain.setPosition(120, 220);
    sick.setPosition(340, 220);
    plain.show({120.0, 220.0, "idle"});
    sick.show({340.0, 220.0, "idle"});
    stepped = {&plain, &sick};

    ASSERT_TRUE(sick.setStatus("poisoned").is_boolean());
    HPBar bar(sick, 20, sick.sprite->height() * std::abs(sick.sprite->yScale), false);
    sick.stats->gain("hp", {-400, 0});
    bar.update(sick);
    frames(20); // the bar fades in; the aura takes its first poses
    root->insert(platform::newGroup()); // keep the tree changing like a field does
    platform::renderer().draw(*root);
    ASSERT_TRUE(platform::renderer().savePNG(shot));

    // The tint: the poisoned enemy is greener than the plain one.
    Rgb a = pixelAt(shot, at(*plain.sprite, 0.15, 0.9));
    Rgb b = pixelAt(shot, at(*sick.sprite, 0.15, 0.9));
    EXPECT_GT(a.r, b.r + 40) << a.r << " " << b.r;
    EXPECT_GT(static_cast<double>(b.g) / std::max(1, b.r), static_cast<double>(a.g) / std::max(1, a.r) + 0.1)
        << a.r << "," << a.g << " vs " << b.r << "," << b.g;

    // The aura: bright translucent stand-in images over the creature.
    auto* item = sick.status->item("poisoned");
    ASSERT_TRUE(item->bonefxWrapper && item->bonefxWrapper->group());
    ASSERT_GT(item->bonefxWrapper->group()->numChildren(), 0u);
    auto& aura = *item->bonefxWrapper->group()->children()[0];
    Rgb c = pixelAt(shot, at(aura, 0.2, 0.2));
    EXPECT_GT(c.r + c.g, 300) << c.r << " " << c.g << " " << c.b;

    // The HP bar: its fill above the head, at 60 %.
    ASSERT_NEAR(bar.group->alpha, 1, 1e-6);
    Rgb f = pixelAt(shot, at(*bar.bar->children()[1], 0.5, 0.5));
    EXPECT_GT(f.r, f.g + 20) << f.r << " " << f.g << " " << f.b;
    EXPECT_FALSE(f.r == 127 && f.g == 127 && f.b == 127);

    stepped.clear();
    platform::renderer().close();
    std::filesystem::remove(shot);
}

} // namespace
