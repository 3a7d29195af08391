// The enemy HP bar: its glyph rows, the fill, and the fade times.
#include "Script/Game/Creatures/Component/StatusFixture.h"

#include "Script/Game/Creatures/Component/HPBar.h"
#include "Script/Globals.h"

using namespace statustest;
using Script::Game::Creatures::Component::HPBar;

namespace {

struct HPBarTest : StatusTest {
    void SetUp() override {
        StatusTest::SetUp();
        Script::lang = "1";
    }
    void TearDown() override {
        Script::lang = "1";
        StatusTest::TearDown();
    }
};

TEST_F(HPBarTest, LevelGlyphs) {
    Mob m{world};
    struct Case {
        int level;
        bool boss;
        const char* glyphs;
    };
    for (Case c : {Case{7, false, "Lv 7"}, Case{12, false, "Lv 12"}, Case{12, true, "Lv ??"}, Case{104, false, "Lv 104"}}) {
        HPBar bar(m, 40, 60, c.boss);
        bar.update(100, 100, c.level);
        EXPECT_EQ(HPBar::spelled(*bar.level), c.glyphs) << c.level;
        // Each glyph overlaps the one before by one unit.
        auto& kids = bar.level->children();
        for (size_t i = 1; i < kids.size(); ++i) {
            double prevRight = kids[i - 1]->x + kids[i - 1]->width();
            EXPECT_DOUBLE_EQ(kids[i]->x, prevRight - 1);
        }
    }
}

// One bar through many hits: each spells the level it is given, whether it
// changed since the hit before or not.
TEST_F(HPBarTest, EachHitOnOneBarSpellsTheLevelItIsGiven) {
    Mob m{world};
    HPBar bar(m, 40, 60, false);
    for (int level : {7, 7, 12, 12, 104, 7, 0, 0, 3}) {
        bar.update(50, 100, level);
        EXPECT_EQ(HPBar::spelled(*bar.level), "Lv " + std::to_string(level));
    }
}

TEST_F(HPBarTest, JapaneseShowsTextWithTheRealLevel) {
    Script::lang = "2";
    Mob m{world};
    HPBar bar(m, 40, 60, true);
    bar.update(100, 100, 23);
    EXPECT_EQ(HPBar::spelled(*bar.level), "Lv 23");
    EXPECT_EQ(bar.level->numChildren(), 5u); // four black copies under it
}

TEST_F(HPBarTest, FillFollowsTheHP) {
    Mob m{world};
    HPBar bar(m, 40, 60, false);
    auto& fill = bar.bar->children();
    bar.update(50, 100, 1);
    EXPECT_DOUBLE_EQ(fill[1]->xScale, 20); // half HP: the middle stretched by 20
    EXPECT_DOUBLE_EQ(fill[2]->x, -40 + 40 + 1);
    bar.update(1, 480, 1);
    EXPECT_TRUE(bar.bar->isVisible);
    EXPECT_DOUBLE_EQ(fill[2]->x, fill[0]->x + 2); // the caps side by side
    bar.update(0, 480, 1);
    EXPECT_FALSE(bar.bar->isVisible);
}

TEST_F(HPBarTest, ShownOnAHitAndFadedASecondAfterTheLast) {
    Mob m{world};
    HPBar bar(m, 40, 60, false);
    EXPECT_DOUBLE_EQ(bar.group->alpha, 0);
    EXPECT_EQ(bar.group->parent(), m.group.get());
    bar.update(90, 100, 3);
    runMs(250);
    EXPECT_NEAR(bar.group->alpha, 1, 1e-6);
    runMs(350);
    bar.update(80, 100, 3); // a second hit 600 ms later
    runMs(900);
    EXPECT_NEAR(bar.group->alpha, 1, 1e-6);
    runMs(150); // 1000 ms after the second hit the fade-out starts
    EXPECT_LT(bar.group->alpha, 1);
    runMs(520);
    EXPECT_NEAR(bar.group->alpha, 0, 1e-6);
}

TEST_F(HPBarTest, NotShownDuringTheSummonTutorialAndRemovedCleanly) {
    world.hudSide.tutorial["ontutorial-summon"] = true;
    Mob m{world};
    const auto childrenBefore = m.group->numChildren();
    auto bar = std::make_unique<HPBar>(m, 40, 60, false);
    ASSERT_EQ(m.group->numChildren(), childrenBefore + 1);
    bar->update(50, 100, 2);
    runMs(300);
    EXPECT_DOUBLE_EQ(bar->group->alpha, 0);
    world.hudSide.tutorial["ontutorial-summon"] = false;
    bar->update(50, 100, 2);
    const platform::DisplayObject* shown = bar->group.get();
    bar->remove();
    EXPECT_EQ(m.group->numChildren(), childrenBefore);
    EXPECT_EQ(m.group->indexOf(shown), -1);
    bar.reset();
    runMs(2000);
    EXPECT_EQ(platform::transitions().activeCount(), 0u) << "a fade of the removed bar still runs";
}

TEST_F(HPBarTest, ANewNameKeepsTheLevelRowInPlace) {
    Mob m{world};
    HPBar bar(m, 40, 60, false);
    double y = bar.level->y;
    bar.changeNameInfo("Toad");
    EXPECT_EQ(HPBar::spelled(*bar.name), "Toad");
    EXPECT_DOUBLE_EQ(bar.level->y, y);
}

} // namespace
