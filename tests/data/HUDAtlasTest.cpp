// The HUD's interface sheets: every module loads, holds the frames and
// sequences its readers ask for, and answers the accessors as they expect.
#include <gtest/gtest.h>

#include "Script/Game/HUD/UIAtlas.h"
#include "platform/DataModules.h"
#include "platform/Log.h"

namespace {

using Script::Game::HUDParts::UIAtlas;

// Loads one sheet for a test and makes the two checks the rest rely on: the descriptor is not
// flagged missing, and there is at least one frame. Without the second, the frame loops further
// down would pass on an empty sheet without testing anything. Both are EXPECT, not ASSERT, so a
// failure names the module but the atlas is still returned and the calling test goes on. The image
// name is the same for every module, because the tests read frame data and no pixels.
std::shared_ptr<const UIAtlas> atlas(const std::string& module) {
    auto a = UIAtlas::load(module, "x.png");
    EXPECT_FALSE(a->descriptor->missing) << module;
    EXPECT_FALSE(a->getSheet().frames.empty()) << module;
    return a;
}

TEST(HUDAtlas, EverySheetLoadsWithEachFrameInsideItsContent) {
    for (const char* m : {"Image.HUD.HUD", "Image.HUD.HUD2", "Image.HUD.HUDspecial", "Image.HUD.action-indicator.sprite",
                          "Image.HUD.books.char1", "Image.HUD.books.char2", "Image.HUD.books.city", "Image.HUD.books.djinn1",
                          "Image.HUD.books.djinn2", "Image.HUD.books.enemy1", "Image.HUD.books.enemy2", "Image.HUD.books.books",
                          "Image.HUD.combo.number", "Image.HUD.custom-number.hitted-num", "Image.HUD.custom-number.info-num",
                          "Image.HUD.effect.critical.critical-hit-quarter", "Image.HUD.effect.djinn-button-active.sprite",
                          "Image.HUD.effect.summon-djinn-garis.sprite", "Image.HUD.djinn.djinn",
                          "Image.DisplayEffect.absorb-cast.sprite", "Image.DroppedItem.Item", "Image.DroppedItem.ItemSpecial"}) {
        auto a = atlas(m);
        const auto& s = a->getSheet();
        // A frame may touch the right or bottom edge of the content, but not cross it: with a
        // content width of 100, x 90 and width 10 pass, x 91 and width 10 fail.
        for (auto& f : s.frames) {
            EXPECT_LE(f.x + f.width, s.sheetContentWidth) << m;
            EXPECT_LE(f.y + f.height, s.sheetContentHeight) << m;
        }
        // Sequences number frames from 1, so 1 means frames[0] and the highest allowed number
        // equals the frame count. The test for i >= 1 comes first, so a negative number is
        // rejected before the cast to an unsigned type could turn it into a huge one.
        for (auto& q : a->descriptor->getSequenceData())
            for (int i : q.frames) EXPECT_TRUE(i >= 1 && static_cast<size_t>(i) <= s.frames.size()) << m << " " << q.name;
    }
}

TEST(HUDAtlas, TheFirstSheetHoldsEveryFrameTheControlsAskFor) {
    auto a = atlas("Image.HUD.HUD");
    std::vector<std::string> names{"ze. panel save/save-button", "ze. panel save/save-button-on-click", "thumb-border", "quick-slot",
                                   "quick-slot-click", "quick-slot-cooldown", "Improved HUD/pick-up-button",
                                   "Improved HUD/pick-up-button-selected", "Improved HUD/lingkaran-besar",
                                   "Improved HUD/lingkaran-kecil", "Improved HUD/slot", "Improved HUD/aktif-slot",
                                   "Improved HUD/dagger-active", "Improved HUD/dagger-active-selected",
                                   "Improved HUD/dagger-inactive", "Improved HUD/glow", "zg. indikator soul/soul-ready",
                                   "zg. indikator soul/soul-no-charge", "soul", "item-pack-rare", "item-num",
                                   "z. summon djinn/Attack-Button", "z. summon djinn/lingkaran-kecil",
                                   "z. summon djinn/lingkaran-kecil-edit", "z. summon djinn/lingkaran-besar",
                                   "z. summon djinn/Hotkeys", "z. summon djinn/dagger", "z. summon djinn/glow", "brush"};
    // Each face needs a resting and a clicked picture, so "buy" adds both "actions/buy" and
    // "actions/buy-click" to the list.
    for (const char* face : {"buy", "portal", "NPC", "searchable", "attack"}) {
        names.push_back(std::string("actions/") + face);
        names.push_back(std::string("actions/") + face + "-click");
    }
    for (auto& n : names) EXPECT_TRUE(a->isFrameAvailable(n)) << n;
    // The offset comes back as a plain value, not an optional one, and an arbitrary name must give
    // x 0.
    EXPECT_EQ(a->getPositionOffset("anything").x, 0);
    EXPECT_TRUE(atlas("Image.HUD.HUD2")->getSequence("save-animation"));
    // The two djinn sheets are tied by name: a frame called k in the book sheet needs a frame
    // called "ava-" plus k here. Adding a name to the book sheet alone makes this fail.
    auto djinn = atlas("Image.HUD.djinn.djinn");
    for (auto& [name, index] : atlas("Image.HUD.books.djinn1")->descriptor->frameIndex)
        EXPECT_TRUE(djinn->isFrameAvailable("ava-" + name)) << name;
    EXPECT_TRUE(atlas("Image.DisplayEffect.absorb-cast.sprite")->getSequence("hud"));
    EXPECT_TRUE(atlas("Image.DroppedItem.Item")->isFrameAvailable("blank"));
    auto special = atlas("Image.DroppedItem.ItemSpecial")->getFrameIndex("blank");
    // Stops the test when the name is not found, so the width is not read through an empty result.
    ASSERT_TRUE(special);
    EXPECT_EQ(special->width, 82);
}

// The painter draws each frame into its own cell, so two frames that share
// pixels would paint over each other.
TEST(HUDAtlas, TheFirstSheetsFramesNeverOverlapAndHoldTheJournalPagesControls) {
    auto a = atlas("Image.HUD.HUD");
    const auto& f = a->getSheet().frames;
    // With j kept below i, each pair is compared once and no frame is compared with itself.
    for (size_t i = 0; i < f.size(); ++i)
        for (size_t j = 0; j < i; ++j) {
            // Two rectangles are apart when one ends at or before the other's start on either
            // axis. Shared edges are allowed: x 0 with width 10 and a neighbour at x 10 are apart,
            // while a neighbour at x 9 must be clear of it vertically.
            const bool apart = f[i].x >= f[j].x + f[j].width || f[j].x >= f[i].x + f[i].width ||
                               f[i].y >= f[j].y + f[j].height || f[j].y >= f[i].y + f[i].height;
            // The message counts frames from 1, matching the numbers used in the sequences.
            EXPECT_TRUE(apart) << "frames " << j + 1 << " and " << i + 1;
        }
    for (const char* n : {"book-item", "book-item-click", "zf. backbutton/back-button", "zf. backbutton/back-button-on-click",
                          "zb. scroll dan up down/scroll up", "zb. scroll dan up down/scroll down", "menu", "menu-active", "new",
                          "title-separator", "star-active"})
        EXPECT_TRUE(a->isFrameAvailable(n)) << n;
}

TEST(HUDAtlas, BookAndIndicatorAccessors) {
    auto e1 = atlas("Image.HUD.books.enemy1");
    // Two names may lead to one frame: both must resolve to index 10, so a change to that frame
    // shows under either name.
    auto boss = e1->getFrameIndex("old-snakeBoss"), plain = e1->getFrameIndex("old-snake");
    ASSERT_TRUE(boss && plain);
    EXPECT_EQ(boss->index, 10);
    EXPECT_EQ(plain->index, 10);
    EXPECT_EQ(boss->width, 380);
    EXPECT_EQ(boss->height, 512);
    // An unknown name gives an empty result, not some default frame.
    EXPECT_FALSE(e1->getFrameIndex("not-an-enemy"));
    EXPECT_EQ(atlas("Image.HUD.books.enemy2")->getSheet().frames.size(), 12u);
    auto d1 = atlas("Image.HUD.books.djinn1");
    // The image offset and the snap offset are separate values for the same name: here y is -30 in
    // one and 0 in the other.
    EXPECT_EQ(d1->getImgOffset("shiqq").y, -30);
    EXPECT_EQ(d1->getSnapOffset("shiqq").y, 0);
    EXPECT_EQ(atlas("Image.HUD.books.djinn2")->getSnapOffset("arxa").x, 20);
    auto ai = atlas("Image.HUD.action-indicator.sprite");
    // A name without an entry in the group gives an empty result, which a caller can tell apart
    // from an offset of zero.
    EXPECT_FALSE(ai->offset("position", "door"));
    EXPECT_EQ(ai->offset("position", "talk")->y, -2);
    auto talk = ai->getSequence("talk");
    ASSERT_TRUE(talk);
    // Frame 8 is listed twice, so the list counts steps and not distinct pictures: four steps from
    // three frames. Removing the repeat would change the rhythm of the animation.
    EXPECT_EQ(talk->frames, (std::vector<int>{6, 7, 8, 8}));
    EXPECT_DOUBLE_EQ(talk->time, 1500);
    EXPECT_EQ(ai->getSequence("shop")->frames.size(), 6u);
    EXPECT_TRUE(atlas("Image.HUD.HUDspecial")->isFrameAvailable("z. tab/ss-hot"));
}

TEST(HUDAtlas, DigitSheetsAnswerEachDigitWithAOneFrameSequence) {
    for (const char* m : {"Image.HUD.combo.number", "Image.HUD.custom-number.hitted-num", "Image.HUD.custom-number.info-num"}) {
        auto a = atlas(m);
        // The width of the first frame, the digit 0, is the measure for the other nine.
        double w = a->getSheet().frames[0].width;
        for (int d = 0; d <= 9; ++d) {
            auto s = a->getSequence(std::to_string(d));
            ASSERT_TRUE(s) << m << d;
            // Digits start at 0 and frame numbers at 1, so "0" plays frame 1 and "9" plays frame
            // 10. In the zero-based frames vector the same digit d sits at position d, which is
            // why the next check uses d without adding 1.
            EXPECT_EQ(s->frames, (std::vector<int>{d + 1}));
            EXPECT_EQ(a->getSheet().frames[static_cast<size_t>(d)].width, w);
        }
    }
    // In this sheet a digit is the name of a sequence only: getSequence finds "0", as the loop has
    // just shown, but getFrameIndex does not.
    EXPECT_FALSE(atlas("Image.HUD.custom-number.info-num")->getFrameIndex("0"));
    auto bands = atlas("Image.HUD.effect.summon-djinn-garis.sprite")->getSequence("garis-bawah");
    ASSERT_TRUE(bands);
    EXPECT_EQ(bands->frames, (std::vector<int>{4, 5, 6}));
    EXPECT_DOUBLE_EQ(bands->time, 300);
    for (auto& f : atlas("Image.HUD.effect.djinn-button-active.sprite")->getSheet().frames) {
        // These are the source dimensions, held apart from the frame's own width and height, and
        // every frame must share them.
        EXPECT_EQ(f.sourceWidth, 38);
        EXPECT_EQ(f.sourceHeight, 42);
    }
}

} // namespace
