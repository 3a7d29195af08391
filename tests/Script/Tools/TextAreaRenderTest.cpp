// Japanese text drawn through the text box reaches the screen in a Japanese
// face: each glyph is its own shape, not the empty box of a missing glyph.
#include <cstdio>
#include <filesystem>

#include <SDL.h>
#include <SDL_image.h>

#include "Script/Tools/TextAreaTestSupport.h"
#include "Script/Tools/Utils.h"
#include "platform/Files.h"
#include "platform/Renderer.h"

namespace {

using namespace texttest;

class TextAreaRender : public TextBoxTest {
protected:
    void SetUp() override {
        useLanguage("2");
        ASSERT_TRUE(platform::renderer().openHeadless(480, 320));
        platform::renderer().setContent(480, 320);
        shot = (std::filesystem::temp_directory_path() / "mirage-japanese-text.png").string();
    }
    void TearDown() override {
        platform::renderer().close();
        TextBoxTest::TearDown();
    }
    // Ink (bright pixels) in a rectangle of the saved shot, as a bitmap.
    std::vector<bool> ink(SDL_Surface* s, int x0, int y0, int w, int h, int* count) {
        std::vector<bool> out;
        *count = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
                bool on = p[0] + p[1] + p[2] > 300;
                out.push_back(on);
                *count += on;
            }
        return out;
    }
    static int difference(const std::vector<bool>& a, const std::vector<bool>& b) {
        int d = 0;
        for (size_t i = 0; i < a.size(); ++i) d += a[i] != b[i];
        return d;
    }
    std::string shot;
};

TEST_F(TextAreaRender, JapaneseGlyphsAreDrawnNotBoxes) {
    std::string font = Script::Tools::Utils::getFontName("Humanist521BT-Roman");
    EXPECT_EQ(font, "Mplus-1p-Regular");
    std::string file = platform::fonts().fileFor(font, "日本");
    EXPECT_TRUE(file.find("VL") != std::string::npos || file.find("japanese") != std::string::npos) << file;

    auto root = platform::newGroup();
    // Four glyphs in separate boxes: three Japanese, and one no font has (the missing-glyph box).
    const std::vector<std::string> glyphs = {"語", "の", "テ", "\xF4\x8F\xBF\xBD"};
    std::vector<std::shared_ptr<TextArea>> boxes;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        auto box = TextArea::displayNewText(at(cfg(60, "left", platform::Color{1, 1, 1, 1}, font), 20 + 80 * i, 40));
        box->_size = 40;
        box->appendWords(glyphs[i]);
        root->insert(box);
        boxes.push_back(box);
    }
    auto line = TextArea::displayNewText(at(cfg(440, "left", std::nullopt, font), 20, 200));
    line->appendWords("旅人よ、砂漠の町/c[1]タリク/c[0]へようこそ。");
    root->insert(line);
    platform::renderer().draw(*root);
    ASSERT_TRUE(platform::renderer().savePNG(shot));
    std::printf("Japanese text screenshot: %s\n", shot.c_str());

    SDL_Surface* raw = IMG_Load(shot.c_str());
    ASSERT_NE(raw, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    std::vector<std::vector<bool>> maps;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        int count = 0;
        maps.push_back(ink(s, 20 + 80 * i, 40, 60, 60, &count));
        EXPECT_GT(count, 40) << "glyph " << i << " left no ink";
    }
    // Distinct characters give distinct shapes, and none is the missing-glyph box.
    for (size_t a = 0; a < 3; ++a) {
        EXPECT_GT(difference(maps[a], maps[3]), 80) << "glyph " << a << " looks like the missing-glyph box";
        for (size_t b = a + 1; b < 3; ++b) EXPECT_GT(difference(maps[a], maps[b]), 80) << a << " and " << b;
    }
    int lineInk = 0;
    ink(s, 20, 180, 440, 30, &lineInk);
    EXPECT_GT(lineInk, 200);
    SDL_FreeSurface(s);
}

} // namespace
