// Bitmap lettering from the enemy-name sheet, and its Japanese form.
#include "Script/Tools/CustomText.h"

#include <random>

#include "Script/Tools/TextAreaTestSupport.h"

namespace {

using Script::Tools::CustomText;
using texttest::TextBoxTest;

// Each test gets its own parent group and texts, because gtest builds a new fixture object per
// test.
class CustomTextTest : public TextBoxTest {
protected:
    std::shared_ptr<platform::Group> parent = platform::newGroup();
    // Gives the image children in child order, which is the order of the letters. The pointers
    // belong to the text, and setText replaces its letters, so call this again after each change.
    std::vector<platform::Image*> glyphs(const CustomText& t) {
        std::vector<platform::Image*> out;
        for (auto& c : t.children())
            if (auto* img = dynamic_cast<platform::Image*>(c.get())) out.push_back(img);
        return out;
    }
};

TEST_F(CustomTextTest, EmptyTextThenSetText) {
    auto t = CustomText::newText(parent.get(), "enemy");
    EXPECT_EQ(t->parent(), parent.get());
    EXPECT_TRUE(t->isBitmapForm());
    EXPECT_EQ(t->numChildren(), 0u);
    t->setText("AREA 1");
    auto g = glyphs(*t);
    ASSERT_EQ(g.size(), 6u);
    EXPECT_EQ(g[0]->label, "A");
    // A space is a glyph too: "AREA 1" gives six images and index 4 is the space.
    EXPECT_EQ(g[4]->label, " ");
    EXPECT_EQ(g[0]->path, "Image/HUD/enemy-bar/enemy-name.png");
    t->setText("GO");
    EXPECT_EQ(glyphs(*t).size(), 2u); // the old letters are gone
}

TEST_F(CustomTextTest, CentredTextSpansAroundTheOriginWithOverlap) {
    auto t = CustomText::newText(parent.get(), "enemy", "MAX", "center");
    auto g = glyphs(*t);
    ASSERT_EQ(g.size(), 3u);
    double w = 0;
    for (auto* i : g) w += i->frame.width;
    // Three letters have two joins, so the width is the sum of the frames less 2.
    w -= 2; // each later letter overlaps the one before by one unit
    EXPECT_DOUBLE_EQ(g[0]->x, -w / 2);
    EXPECT_DOUBLE_EQ(g[2]->x + g[2]->frame.width, w / 2);
    EXPECT_DOUBLE_EQ(g[1]->x, g[0]->x + g[0]->frame.width - 1);
    for (auto* i : g) {
        EXPECT_DOUBLE_EQ(i->anchorX, 0);
        EXPECT_DOUBLE_EQ(i->anchorY, 1);
        EXPECT_DOUBLE_EQ(i->y, 0);
    }
    auto left = CustomText::newText(parent.get(), "enemy", "MAX", "left");
    EXPECT_DOUBLE_EQ(glyphs(*left)[0]->x, 0);
    auto right = CustomText::newText(parent.get(), "enemy", "MAX", "right");
    auto r = glyphs(*right);
    // Right alignment puts the far edge of the last letter on 0, as left alignment puts the near
    // edge of the first one there.
    EXPECT_DOUBLE_EQ(r[2]->x + r[2]->frame.width, 0);
}

TEST_F(CustomTextTest, JapaneseUsesOrdinaryTextUnlessAskedForTheSheet) {
    useLanguage("2");
    auto outlined = CustomText::newText(parent.get(), "enemy", "クエスト開始！", "center", false, true);
    EXPECT_FALSE(outlined->isBitmapForm());
    // Four shadow texts and the display text make the five children.
    ASSERT_EQ(outlined->numChildren(), 5u);
    ASSERT_TRUE(outlined->displayText);
    EXPECT_EQ(outlined->children().back().get(), outlined->displayText.get()); // drawn last, over the outline
    EXPECT_EQ(outlined->shadowText1->fill.r, 0);
    EXPECT_DOUBLE_EQ(outlined->shadowText2->x, -1);
    EXPECT_DOUBLE_EQ(outlined->shadowText3->y, 1);
    EXPECT_EQ(outlined->displayText->font, "Mplus-1p-Bold");
    EXPECT_EQ(outlined->displayText->fontSize, 10);
    outlined->setText("完了");
    EXPECT_EQ(outlined->shadowText4->text, "完了");
    outlined->reset();
    EXPECT_EQ(outlined->numChildren(), 5u); // reset keeps the text objects

    // Without the last flag there is no outline, so the display text is the sole child.
    auto plain = CustomText::newText(parent.get(), "enemy", "クエスト");
    EXPECT_EQ(plain->numChildren(), 1u);
    // The fifth argument asks for the sheet, and it wins over the language.
    auto max = CustomText::newText(parent.get(), "enemy", "MAX", "center", true);
    EXPECT_TRUE(max->isBitmapForm());
    EXPECT_EQ(glyphs(*max).size(), 3u);
}

TEST_F(CustomTextTest, MissingLettersShowAQuestionMark) {
    // The literal is split because "\x01b" would be read as the single byte 0x1B.
    auto t = CustomText::newText(parent.get(), "enemy", "a\x01" "b");
    auto g = glyphs(*t);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[1]->label, "?");
    t->clear();
    EXPECT_EQ(parent->indexOf(t.get()), -1);
}

TEST_F(CustomTextTest, RandomBytesAlwaysReturn) {
    // The fixed seed gives the same strings on each run, so a failing round can be repeated from
    // the number in its trace.
    std::mt19937 gen(7);
    for (int round = 0; round < 300; ++round) {
        useLanguage(round % 3 == 0 ? "2" : "1");
        std::string s;
        int n = gen() % 40;
        for (int i = 0; i < n; ++i) s += static_cast<char>(gen() % 256);
        // The different periods of round mix sheet name, alignment and flags with both languages.
        auto t = CustomText::newText(parent.get(), round % 7 ? "enemy" : "nope", s,
                                     round % 2 ? "right" : "center", round % 5 == 0, round % 4 == 0);
        const std::string twice = s + s;
        t->setText(twice);
        SCOPED_TRACE(round);
        if (t->isBitmapForm()) {
            // One letter per character, each drawn from the sheet or as "?".
            size_t characters = 0;
            // A byte whose top bits are 10 continues a character and isn't counted: 41 E3 81 82
            // counts as two. This holds for broken sequences as well.
            for (char c : twice) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
            auto g = glyphs(*t);
            ASSERT_EQ(g.size(), characters);
            for (auto* i : g) EXPECT_EQ(i->label.size(), 1u);
            // Starting at 1 skips texts with fewer than two letters.
            for (size_t i = 1; i < g.size(); ++i) EXPECT_GT(g[i]->x, g[i - 1]->x) << "letters drawn over each other";
        } else {
            ASSERT_TRUE(t->displayText);
            EXPECT_EQ(t->displayText->text, twice);
        }
        t->clear();
        EXPECT_EQ(parent->indexOf(t.get()), -1);
        EXPECT_TRUE(glyphs(*t).empty());
    }
    // A text that clear() failed to take out would still be counted here.
    EXPECT_EQ(parent->numChildren(), 0u);
}

} // namespace
