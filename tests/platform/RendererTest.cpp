// The headless renderer: letter-boxing, stand-ins for missing art, blends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/PicturesAhead.h"
#include "platform/Renderer.h"

using namespace platform;

namespace {

struct Pixel {
    int r, g, b;
};

class Headless : public ::testing::Test {
protected:
    void SetUp() override {
        files().setFolder(Folder::Resources, MIRAGE_ASSETS_DIR);
        ASSERT_TRUE(renderer().openHeadless(960, 640));
        renderer().setContent(480, 320);
        shot = (fs::temp_directory_path() / ("mirage-render-" + std::to_string(::getpid()) + ".png")).string();
    }
    void TearDown() override {
        renderer().setPrepareAhead(false);
        renderer().close();
        fs::remove(shot);
    }
    Pixel at(int x, int y) {
        SDL_Surface* s = IMG_Load(shot.c_str());
        EXPECT_NE(s, nullptr);
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        auto* p = static_cast<Uint8*>(c->pixels) + y * c->pitch + x * 4;
        Pixel px{p[0], p[1], p[2]};
        SDL_FreeSurface(c);
        SDL_FreeSurface(s);
        return px;
    }
    // The saved picture, read once for many pixels.
    struct Picture {
        SDL_Surface* s = nullptr;
        explicit Picture(const std::string& file) {
            SDL_Surface* raw = IMG_Load(file.c_str());
            EXPECT_NE(raw, nullptr);
            s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
        ~Picture() { SDL_FreeSurface(s); }
        Pixel at(int x, int y) const {
            auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            return {p[0], p[1], p[2]};
        }
    };
    // A missing image of that kind, centred on a black ground.
    static std::shared_ptr<Image> standInOnBlack(Group& root, const std::string& path, double w, double h,
                                                 const std::string& kind) {
        auto bg = newRect(&root, 240, 160, 480, 320);
        bg->fill = Color{0, 0, 0, 1};
        auto img = newImage(&root, path, w, h);
        img->x = 240;
        img->y = 160;
        img->standInKind = kind;
        return img;
    }
    std::string shot;
};

TEST_F(Headless, ContentIsScaledIntoTheOutput) {
    EXPECT_DOUBLE_EQ(renderer().scale(), 2);
    Point c = renderer().toContent(480, 320);
    EXPECT_DOUBLE_EQ(c.x, 240);
    EXPECT_DOUBLE_EQ(c.y, 160);
}

TEST_F(Headless, LetterBoxesAWiderOutput) {
    renderer().close();
    ASSERT_TRUE(renderer().openHeadless(1200, 640));
    renderer().setContent(480, 320);
    EXPECT_DOUBLE_EQ(renderer().scale(), 2);
    EXPECT_DOUBLE_EQ(renderer().offset().x, 120);
}

// A content area rounded up to whole units fills the screen; a real mismatch is letter-boxed.
TEST_F(Headless, RoundedContentFillsTheScreenWithoutBlackRows) {
    struct Case {
        int w, h;
        double cw, ch;
        bool fills;
    } cases[] = {
        {2400, 1080, 712, 320, true}, // 320 x 2.222 rounded up to 712
        {2340, 1080, 694, 320, true},
        {1136, 640, 568, 320, true},
        {973, 438, 712, 320, true}, // 2400x1080 in a window scaled to a 1024-wide display
        {1200, 640, 480, 320, false}, // a wide window: bars at the sides
        {960, 900, 480, 320, false},
    };
    for (const auto& c : cases) {
        renderer().close();
        ASSERT_TRUE(renderer().openHeadless(c.w, c.h));
        renderer().setContent(c.cw, c.ch);
        auto root = newGroup();
        auto r = newRect(root.get(), c.cw / 2, c.ch / 2, c.cw, c.ch);
        r->fill = Color{1, 1, 1, 1};
        renderer().draw(*root);
        ASSERT_TRUE(renderer().savePNG(shot));
        Picture pic(shot);
        int lit = 0;
        for (auto [x, y] : {std::pair{c.w / 2, 0}, {c.w / 2, c.h - 1}, {0, c.h / 2}, {c.w - 1, c.h / 2}})
            lit += pic.at(x, y).r == 255;
        EXPECT_EQ(lit == 4, c.fills) << c.w << "x" << c.h << ": " << lit << " edges lit";
        // Touches land where the content is drawn.
        Point mid = renderer().toContent(c.w / 2.0, c.h / 2.0);
        EXPECT_NEAR(mid.x, c.cw / 2, 1e-6);
        EXPECT_NEAR(mid.y, c.ch / 2, 1e-6);
    }
}

// Whatever hides the art hides its stand-in, label included.
TEST_F(Headless, AHiddenStandInDrawsNothing) {
    enum class Hide { None, Invisible, Alpha0, Tint0 };
    for (Hide hide : {Hide::None, Hide::Invisible, Hide::Alpha0, Hide::Tint0}) {
        auto root = newGroup();
        auto img = standInOnBlack(*root, "Image/Nothing/night.png", 300, 200, "compositing");
        img->label = "night-composite";
        if (hide == Hide::Invisible) img->isVisible = false;
        if (hide == Hide::Alpha0) img->alpha = 0;
        if (hide == Hide::Tint0) img->fill = Color{1, 1, 1, 0};
        renderer().draw(*root);
        ASSERT_TRUE(renderer().savePNG(shot));
        Picture pic(shot);
        int lit = 0;
        for (int x = 400; x < 560; ++x) {
            Pixel p = pic.at(x, 320); // the label's row
            lit += p.r + p.g + p.b > 0;
        }
        lit += pic.at(200, 200).r > 0; // the panel
        if (hide == Hide::None) EXPECT_GT(lit, 1);
        else EXPECT_EQ(lit, 0) << static_cast<int>(hide);
    }
}

TEST_F(Headless, MissingImageIsDrawnAsAStandInNotAHole) {
    auto root = newGroup();
    standInOnBlack(*root, "Image/Nothing/here.png", 100, 60, "enemy");
    renderer().draw(*root);
    ASSERT_TRUE(renderer().savePNG(shot));
    Pixel inside = at(480 - 80, 320 - 40); // inside the panel, off its label
    EXPECT_GT(inside.r, 150);
    EXPECT_LT(inside.g, 100);
    Pixel outside = at(20, 20);
    EXPECT_EQ(outside.r, 0);
}

// The probe's count of stand-ins: only pictures that could not be drawn, each
// frame afresh; their names go only where labels are asked for.
TEST_F(Headless, StandInsAreCountedPerFrameAndLabelledOnlyWhenAsked) {
    for (bool labels : {true, false}) {
        renderer().setStandInLabels(labels);
        auto root = newGroup();
        auto img = standInOnBlack(*root, "Image/Nothing/night.png", 300, 200, "compositing");
        img->label = "WWWWWWWWWW";
        auto white = newImage(root.get(), "Title/White.png", 20, 20);
        renderer().draw(*root);
        EXPECT_EQ(renderer().standInsDrawn(), 1);
        EXPECT_EQ(renderer().standInImages(), std::vector<std::string>{"Image/Nothing/night.png"});
        ASSERT_TRUE(renderer().savePNG(shot));
        Picture pic(shot);
        const Pixel fill = pic.at(300, 250);
        int ink = 0;
        for (int x = 400; x < 560; ++x) {
            Pixel p = pic.at(x, 320); // the label's row
            ink += std::abs(p.r - fill.r) + std::abs(p.g - fill.g) > 60;
        }
        if (labels) EXPECT_GT(ink, 10);
        else EXPECT_EQ(ink, 0);
        // The next frame without it counts none.
        img->removeSelf();
        renderer().draw(*root);
        EXPECT_EQ(renderer().standInsDrawn(), 0);
    }
    renderer().setStandInLabels(true);
}

// A picture file that is not a picture, or is cut short, is said once in the
// log and drawn as the stand-in, frame after frame.
TEST_F(Headless, AnUnreadablePictureIsOneLogLineAndTheStandIn) {
    auto res = fs::temp_directory_path() / ("mirage-bad-art-" + std::to_string(::getpid()));
    fs::create_directories(res / "Image");
    // A real picture with enough in it that half of its file is a half-read picture.
    SDL_Surface* made = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(made, nullptr);
    auto* px = static_cast<Uint8*>(made->pixels);
    Uint32 seed = 1;
    for (int i = 0; i < made->pitch * 64; ++i) px[i] = static_cast<Uint8>((seed = seed * 1664525u + 1013904223u) >> 24);
    ASSERT_EQ(IMG_SavePNG(made, (res / "whole.png").c_str()), 0);
    SDL_FreeSurface(made);
    auto white = readFile(res / "whole.png");
    ASSERT_TRUE(white && white->size() > 1000);
    struct Case {
        const char* file;
        std::string bytes;
    } cases[] = {
        {"Image/text.png", "not a picture at all"},
        {"Image/cut.png", white->substr(0, white->size() / 2)},
        {"Image/header-only.png", white->substr(0, 33)},
        {"Image/empty.png", ""},
    };
    files().setFolder(Folder::Resources, res);
    for (auto& c : cases) {
        ASSERT_TRUE(writeFileAtomic(res / c.file, c.bytes));
        log().clear();
        renderer().clearCache();
        for (int frame = 0; frame < 2; ++frame) {
            auto root = newGroup();
            standInOnBlack(*root, c.file, 100, 60, "enemy");
            renderer().draw(*root);
            EXPECT_EQ(renderer().standInsDrawn(), 1) << c.file;
        }
        int lines = 0;
        for (auto& l : log().lines()) lines += l.message.find(c.file) != std::string::npos;
        EXPECT_EQ(lines, 1) << c.file;
    }
    files().setFolder(Folder::Resources, MIRAGE_ASSETS_DIR);
    std::error_code ec;
    fs::remove_all(res, ec);
}

// A frame over other art shows what it frames: no fill, and its label along its top edge.
TEST_F(Headless, AFrameStandInLeavesWhatItFramesInSight) {
    auto root = newGroup();
    auto under = newRect(root.get(), 240, 160, 480, 320);
    under->fill = Color{1, 0, 0, 1};
    auto img = newImage(root.get(), "Image/Nothing/rim.png", 200, 100);
    img->x = 240;
    img->y = 160;
    img->standInKind = "frame";
    img->label = "WWWWWWWWWWWWWWWWWWWW";
    renderer().draw(*root);
    ASSERT_TRUE(renderer().savePNG(shot));
    Picture pic(shot);
    // Output pixels are twice content units: the frame spans x 280..680, y 220..420.
    int ink = 0, centreInk = 0;
    for (int x = 300; x < 660; ++x) {
        for (int y = 224; y < 250; ++y) ink += pic.at(x, y).g > 150;
        centreInk += pic.at(x, 320).g > 150;
    }
    EXPECT_GT(ink, 20) << "the label runs along the top";
    EXPECT_EQ(centreInk, 0) << "nothing is drawn over the middle";
    Pixel middle = pic.at(480, 370);
    EXPECT_GT(middle.r, 200);
    EXPECT_LT(middle.g, 50);
}

// A HUD panel's own texts (a dialog line, a name entry) stay legible: its
// stand-in names it small in the top-left corner, not across its middle.
TEST_F(Headless, AHudStandInKeepsItsLabelInTheCorner) {
    auto root = newGroup();
    standInOnBlack(*root, "Image/Nothing/a-long-panel-name.png", 200, 60, "hud");
    renderer().draw(*root);
    ASSERT_TRUE(renderer().savePNG(shot));
    // The panel spans 280..680 x 260..380 output pixels; its fill is a slate grey.
    Picture pic(shot);
    const Pixel fill = pic.at(480, 370);
    auto differs = [&](Pixel p) { return std::abs(p.r - fill.r) + std::abs(p.g - fill.g) + std::abs(p.b - fill.b) > 60; };
    int middleInk = 0, cornerInk = 0;
    for (int y = 300; y < 340; ++y)
        for (int x = 330; x < 630; ++x) middleInk += differs(pic.at(x, y));
    for (int y = 262; y < 280; ++y)
        for (int x = 284; x < 480; ++x) cornerInk += differs(pic.at(x, y));
    EXPECT_EQ(middleInk, 0) << "nothing drawn across the middle";
    EXPECT_GT(cornerInk, 20) << "the name is in the corner";
}

// A picture named ahead is read then, so the frame that first shows it reads nothing; off, or
// for a file that is not there, naming it does nothing (a missing one is logged when drawn).
TEST_F(Headless, APictureNamedAheadIsReadBeforeItsFirstDraw) {
    struct Case {
        const char* what;
        bool ahead;
        const char* path;
        bool readAhead;
    } cases[] = {
        {"named ahead", true, "Title/White.png", true},
        {"not read ahead", false, "Title/White.png", false},
        {"a missing picture", true, "Image/none-such.png", false},
    };
    auto read = [](const std::string& path) {
        auto all = renderer().picturesRead();
        return std::find(all.begin(), all.end(), path) != all.end();
    };
    for (auto& c : cases) {
        renderer().clearCache();
        log().clear();
        renderer().setPrepareAhead(c.ahead);
        renderer().prepare(c.path);
        EXPECT_FALSE(read(c.path)) << c.what << ": read between frames, not inside the step that names it";
        renderer().readPrepared();
        EXPECT_EQ(read(c.path), c.readAhead) << c.what;
        EXPECT_TRUE(log().lines().empty()) << c.what << ": naming a picture ahead logs nothing";
        auto root = newGroup();
        auto img = newImage(root.get(), c.path, 480, 320);
        img->x = 240;
        img->y = 160;
        renderer().draw(*root);
        EXPECT_EQ(renderer().standInsDrawn(), c.readAhead || !c.ahead ? 0 : 1) << c.what;
        ASSERT_TRUE(renderer().savePNG(shot));
        if (std::string(c.path) == "Title/White.png") {
            EXPECT_EQ(at(100, 100).g, 255) << c.what << ": drawn from what was read";
        }
    }
}

// Flat grey 64x64 pictures "Image/NAME.png" in a resource folder of the test's own.
fs::path greyPictures(const std::vector<std::pair<std::string, Uint8>>& pictures) {
    auto res = fs::temp_directory_path() / ("mirage-budget-" + std::to_string(::getpid()));
    fs::create_directories(res / "Image");
    for (auto& [name, grey] : pictures) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, grey, grey, grey, 255));
        EXPECT_EQ(IMG_SavePNG(s, (res / "Image" / (name + ".png")).c_str()), 0);
        SDL_FreeSurface(s);
    }
    files().setFolder(Folder::Resources, res);
    renderer().clearCache();
    return res;
}

std::vector<std::string> picturesReadSorted() {
    auto all = renderer().picturesRead();
    std::sort(all.begin(), all.end());
    return all;
}

TEST_F(Headless, PicturesUnseenSinceTheLastFrameAreGivenBackPastTheBudgetAndReadAgainWhenDrawn) {
    const auto res = greyPictures({{"a", 200}, {"b", 120}, {"c", 40}});
    const std::size_t one = 64 * 64 * 4;
    auto drawn = [&](const std::vector<std::string>& names) {
        auto root = newGroup();
        for (auto& n : names) {
            auto img = newImage(root.get(), "Image/" + n + ".png", 480, 320);
            img->x = 240;
            img->y = 160;
        }
        renderer().draw(*root);
        return picturesReadSorted();
    };
    // What one frame draws is kept whatever the budget.
    renderer().setTextureBudget(one);
    EXPECT_EQ(drawn({"a", "b", "c"}), (std::vector<std::string>{"Image/a.png", "Image/b.png", "Image/c.png"}));
    // Under the budget nothing goes; past it the longest unseen goes first, until it fits.
    renderer().setTextureBudget(3 * one);
    EXPECT_EQ(drawn({"c"}).size(), 3u);
    renderer().setTextureBudget(2 * one);
    EXPECT_EQ(drawn({"b"}), (std::vector<std::string>{"Image/b.png", "Image/c.png"}));
    EXPECT_EQ(renderer().textureBytes(), 2 * one);
    // A picture given back is read again when drawn, and drawn as it is.
    EXPECT_EQ(drawn({"a"}), (std::vector<std::string>{"Image/a.png", "Image/b.png"}));
    ASSERT_TRUE(renderer().savePNG(shot));
    EXPECT_EQ(at(100, 100).g, 200);
    renderer().setTextureBudget(Renderer::kTextureBudget);
    fs::remove_all(res);
}

// A place left gives back the pictures drawn longest ago, those of the frame just
// drawn too, until the rest fit in the place's budget; a picture named for the next
// frame stays whatever the budget, and one given back is read again when drawn.
TEST_F(Headless, APlaceLeftGivesBackThePicturesDrawnLongestAgoDownToItsBudget) {
    const auto res = greyPictures({{"a", 200}, {"b", 120}, {"c", 40}, {"next", 90}});
    const std::size_t one = 64 * 64 * 4;
    auto draw = [](const std::string& name) {
        auto root = newGroup();
        auto img = newImage(root.get(), "Image/" + name + ".png", 480, 320);
        img->x = 240;
        img->y = 160;
        renderer().draw(*root);
    };
    renderer().setPrepareAhead(true);
    const struct {
        const char* what;
        std::size_t budget;
        bool named; // "next" named for the next frame before the place is left
        std::vector<std::string> kept;
    } cases[] = {
        {"all fit", 3 * one, false, {"Image/a.png", "Image/b.png", "Image/c.png"}},
        {"the oldest goes", 2 * one, false, {"Image/b.png", "Image/c.png"}},
        {"the last frame's too", 0, false, {}},
        {"the next frame's stay", 0, true, {"Image/next.png"}},
        {"the next frame's count", 3 * one, true, {"Image/b.png", "Image/c.png", "Image/next.png"}},
    };
    for (const auto& c : cases) {
        renderer().clearCache();
        for (const char* n : {"a", "b", "c"}) draw(n);
        if (c.named) {
            renderer().prepare("Image/next.png");
            renderer().readPrepared();
        }
        renderer().setPlaceBudget(c.budget);
        renderer().placeLeft();
        EXPECT_EQ(picturesReadSorted(), c.kept) << c.what;
        EXPECT_EQ(renderer().textureBytes(), c.kept.size() * one) << c.what;
    }
    draw("a");
    ASSERT_TRUE(renderer().savePNG(shot));
    EXPECT_EQ(at(100, 100).g, 200) << "given back, read again when drawn";
    renderer().setPlaceBudget(Renderer::kPlaceBudget);
    fs::remove_all(res);
}

// A place names its pictures while it loads: those it shows, or a pool's whole
// stock (made hidden, shown later). A picture read ahead is kept through the
// frame after, whatever the budget: it is given back only once a frame has
// gone by without it.
TEST_F(Headless, APlacesPicturesAreReadWhileItLoadsAndKeptUntilTheyAreShown) {
    const auto res = greyPictures({{"shown", 200}, {"hidden", 120}, {"clear", 40}});
    auto root = newGroup();
    newImage(root.get(), "Image/shown.png", 64, 64);
    auto hidden = newGroup(root.get());
    hidden->isVisible = false;
    newImage(hidden.get(), "Image/hidden.png", 64, 64);
    newImage(root.get(), "Image/clear.png", 64, 64)->alpha = 0;
    renderer().setPrepareAhead(true);
    const struct {
        Pictures which;
        std::vector<std::string> read;
    } cases[] = {
        {Pictures::Shown, {"Image/shown.png"}},
        {Pictures::All, {"Image/clear.png", "Image/hidden.png", "Image/shown.png"}},
    };
    for (const auto& c : cases) {
        renderer().clearCache();
        readyPictures(*root, c.which);
        EXPECT_TRUE(renderer().picturesRead().empty()) << "read between frames, not while the place loads";
        renderer().readPrepared();
        EXPECT_EQ(picturesReadSorted(), c.read);
    }

    renderer().setTextureBudget(64 * 64 * 4);
    auto other = newGroup();
    newImage(other.get(), "Image/clear.png", 64, 64);
    renderer().draw(*other);
    EXPECT_EQ(picturesReadSorted(), (std::vector<std::string>{"Image/clear.png", "Image/hidden.png", "Image/shown.png"}))
        << "read ahead, kept through the next frame";
    renderer().draw(*other);
    EXPECT_EQ(picturesReadSorted(), (std::vector<std::string>{"Image/clear.png"})) << "a frame without them gives them back";
    renderer().setTextureBudget(Renderer::kTextureBudget);
    fs::remove_all(res);
}

// A frame drawn into the canvas where it differs from the frame before is
// the frame drawn whole, pixel for pixel: a glow that shrinks leaves no trace,
// a moved panel none where it stood. A frame the same as the last draws nothing.
TEST_F(Headless, AFrameDrawnOnlyWhereItChangedIsTheFrameDrawnWhole) {
    struct Scene {
        std::shared_ptr<Group> root = newGroup();
        std::shared_ptr<Image> glow;
        std::shared_ptr<Rect> panel;
        std::shared_ptr<Text> label;
        Scene() {
            auto backdrop = newImage(root.get(), "Title/White.png", 480, 320);
            backdrop->x = 240;
            backdrop->y = 160;
            backdrop->fill = Color{0.6, 0.4, 0.3, 1};
            auto clipped = newGroup(root.get());
            clipped->clips = true;
            clipped->clipRect = Bounds{300, 20, 460, 300, false};
            panel = newRect(clipped.get(), 380, 100, 60, 40);
            panel->fill = Color{0.1, 0.2, 0.8, 1};
            glow = newImage(root.get(), "Title/White.png", 80, 80);
            glow->x = 100;
            glow->y = 150;
            glow->blendMode = BlendMode::Add;
            glow->alpha = 0.5;
            label = newText(root.get(), "Play", 200, 260, "", 20);
        }
    };
    const long long screen = 960LL * 640;
    const struct {
        const char* what;
        std::function<void(Scene&)> change;
        bool partial;
    } cases[] = {
        {"the glow shrinks and fades", [](Scene& s) { s.glow->xScale = s.glow->yScale = 0.6; s.glow->alpha = 0.3; }, true},
        {"the panel moves inside its clip", [](Scene& s) { s.panel->x = 420; }, true},
        {"the label reads otherwise", [](Scene& s) { s.label->text = "Continue"; }, true},
        {"the glow is hidden", [](Scene& s) { s.glow->isVisible = false; }, false},
        {"the backdrop changes colour", [](Scene& s) { s.root->children().front()->fill = Color{0.2, 0.5, 0.3, 1}; }, false},
    };
    const std::string whole = shot + ".whole.png", still = shot + ".still.png";
    for (const auto& c : cases) {
        Scene scene;
        renderer().setCanvas(true);
        ASSERT_TRUE(renderer().canvas());
        // The first frame is drawn whole, and the canvas takes the next one whole.
        for (int i = 0; i < 2; ++i) {
            renderer().draw(*scene.root);
            EXPECT_EQ(renderer().pixelsRedrawn(), screen) << c.what << ", frame " << i;
        }
        renderer().draw(*scene.root);
        EXPECT_EQ(renderer().pixelsRedrawn(), 0) << c.what << ": the same frame again draws nothing";
        c.change(scene);
        renderer().draw(*scene.root);
        if (c.partial) {
            EXPECT_GT(renderer().pixelsRedrawn(), 0) << c.what;
            EXPECT_LT(renderer().pixelsRedrawn(), screen / 4) << c.what << ": only where it changed";
        } else {
            EXPECT_EQ(renderer().pixelsRedrawn(), screen) << c.what;
        }
        ASSERT_TRUE(renderer().savePNG(shot));
        for (int i = 0; i < 2; ++i) renderer().draw(*scene.root);
        EXPECT_EQ(renderer().pixelsRedrawn(), 0) << c.what << ": still again";
        ASSERT_TRUE(renderer().savePNG(still));
        renderer().setCanvas(false);
        renderer().draw(*scene.root);
        ASSERT_TRUE(renderer().savePNG(whole));
        Picture b(whole);
        for (const std::string& file : {shot, still}) {
            Picture a(file);
            ASSERT_TRUE(a.s && b.s);
            int differ = 0;
            for (int y = 0; y < a.s->h; ++y)
                differ += std::memcmp(static_cast<Uint8*>(a.s->pixels) + y * a.s->pitch,
                                      static_cast<Uint8*>(b.s->pixels) + y * b.s->pitch, static_cast<size_t>(a.s->w) * 4) != 0;
            EXPECT_EQ(differ, 0) << c.what << ": rows of " << (file == shot ? "the changed frame" : "the still frame after it")
                                 << " that differ from the frame drawn whole";
        }
    }
    fs::remove(whole);
    fs::remove(still);
}

TEST_F(Headless, ShippedWhiteImageDrawsWhite) {
    auto root = newGroup();
    auto img = newImage(root.get(), "Title/White.png", 480, 320);
    img->x = 240;
    img->y = 160;
    renderer().draw(*root);
    ASSERT_TRUE(renderer().savePNG(shot));
    Pixel p = at(100, 100);
    EXPECT_EQ(p.r, 255);
    EXPECT_EQ(p.g, 255);
    EXPECT_EQ(p.b, 255);
}

TEST_F(Headless, DoubleDensityVariantReplacesTheFileWhenPresent) {
    auto res = fs::temp_directory_path() / ("mirage-res-" + std::to_string(::getpid()));
    fs::create_directories(res / "Image");
    auto solid = [&](const std::string& name, Uint32 argb) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, argb);
        IMG_SavePNG(s, (res / "Image" / name).c_str());
        SDL_FreeSurface(s);
    };
    solid("tile.png", 0xFFFF0000);
    solid("tile@2x.png", 0xFF00FF00);
    solid("only.png", 0xFF0000FF);
    files().setFolder(Folder::Resources, res);
    renderer().setImageSuffix("@2x");
    auto root = newGroup();
    auto a = newImage(root.get(), "Image/tile.png", 240, 320);
    a->x = 120;
    a->y = 160;
    auto b = newImage(root.get(), "Image/only.png", 240, 320);
    b->x = 360;
    b->y = 160;
    renderer().draw(*root);
    ASSERT_TRUE(renderer().savePNG(shot));
    renderer().setImageSuffix("");
    files().setFolder(Folder::Resources, MIRAGE_ASSETS_DIR);
    fs::remove_all(res);
    Pixel left = at(200, 300), right = at(700, 300);
    EXPECT_EQ(left.g, 255);
    EXPECT_EQ(left.r, 0);
    EXPECT_EQ(right.b, 255);
}

TEST_F(Headless, AlphaMultipliesDownTheTree) {
    auto root = newGroup();
    auto g = newGroup(root.get());
    g->alpha = 0.5;
    auto r = newRect(g.get(), 240, 160, 480, 320);
    r->fill = Color{1, 1, 1, 1};
    renderer().draw(*root);
    ASSERT_TRUE(renderer().savePNG(shot));
    Pixel p = at(480, 320);
    EXPECT_NEAR(p.r, 128, 3);
}

TEST_F(Headless, AdditiveBlendBrightens) {
    auto root = newGroup();
    auto base = newRect(root.get(), 240, 160, 480, 320);
    base->fill = Color{0.5, 0, 0, 1};
    auto glow = newRect(root.get(), 240, 160, 480, 320);
    glow->fill = Color{0.25, 0.5, 0, 1};
    glow->blendMode = BlendMode::Add;
    renderer().draw(*root);
    ASSERT_TRUE(renderer().savePNG(shot));
    Pixel p = at(480, 320);
    EXPECT_NEAR(p.r, 191, 3);
    EXPECT_NEAR(p.g, 128, 3);
}

TEST_F(Headless, TextIsDrawn) {
    auto root = newGroup();
    auto t = newText(root.get(), "MMMM", 240, 160, "", 40);
    t->fill = Color{1, 1, 1, 1};
    EXPECT_GT(t->width(), 40);
    renderer().draw(*root);
    ASSERT_TRUE(renderer().savePNG(shot));
    int lit = 0;
    for (int x = 400; x < 560; x += 2)
        if (at(x, 320).r > 128) ++lit;
    EXPECT_GT(lit, 5);
}

// A shape whose place is not a number, or lies far beyond any screen, is not
// handed to SDL (whose renderers crash on it): one line, and the rest is drawn.
TEST_F(Headless, ShapesPlacedAtNoNumberOrFarOutAreSkippedAndTheRestIsDrawn) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::function<void(Group&)> place;
    };
    const Case cases[] = {
        {"a rectangle at x NaN", [&](Group& g) { newRect(&g, nan, 10, 20, 20)->fill = Color{1, 0, 0, 1}; }},
        {"a circle scaled infinitely", [&](Group& g) { newCircle(&g, 40, 40, 5)->xScale = inf; }},
        {"a text turned by NaN", [&](Group& g) { newText(&g, "MM", 40, 40, "", 20)->rotation = nan; }},
        {"a picture at y NaN", [&](Group& g) { newImage(&g, "Title/White.png", 20, 20)->y = nan; }},
        {"a rectangle a billion units off", [&](Group& g) { newRect(&g, 40, 1e9, 20, 20)->rotation = 30; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log().clear();
        auto root = newGroup();
        auto base = newRect(root.get(), 240, 160, 480, 320);
        base->fill = Color{0, 0, 1, 1};
        c.place(*root);
        renderer().draw(*root);
        ASSERT_TRUE(renderer().savePNG(shot));
        EXPECT_EQ(at(480, 320).b, 255) << "the sound shapes are drawn";
        int told = 0;
        for (auto& l : log().lines()) told += l.message.find("is not drawn") != std::string::npos;
        EXPECT_EQ(told, 1);
    }
}

// The result's words of a mini-game come in at five times their size across
// the screen's left, top and right edges, a frame of a sheet or a text, upright
// or turned: each is drawn where it lies on the screen, cut to it (a turned
// picture that large was not drawn at all).
TEST_F(Headless, AShapeManyTimesItsSizeAcrossTheEdgesIsDrawnWhereItIsOnScreen) {
    const fs::path folder = fs::temp_directory_path() / ("mirage-words-" + std::to_string(::getpid()));
    fs::create_directories(folder / "Image");
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 2044, 1200, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(sheet, nullptr);
    SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 0, 0, 255, 255));
    SDL_Rect cell{0, 600, 400, 160};
    SDL_FillRect(sheet, &cell, SDL_MapRGBA(sheet->format, 255, 255, 255, 255));
    ASSERT_EQ(IMG_SavePNG(sheet, (folder / "Image" / "words.png").string().c_str()), 0);
    SDL_FreeSurface(sheet);
    files().setFolder(Folder::Resources, folder);
    const std::pair<const char*, std::function<std::shared_ptr<DisplayObject>(Group&)>> cases[] = {
        {"a frame of a sheet",
         [](Group& g) -> std::shared_ptr<DisplayObject> {
             Frame f;
             f.x = 0, f.y = 600, f.width = 400, f.height = 160;
             return newImageRect(&g, "Image/words.png", f);
         }},
        {"a text",
         [](Group& g) -> std::shared_ptr<DisplayObject> {
             auto t = newText(&g, "YOU WIN!", 0, 0, "", 56);
             t->fill = Color{1, 1, 1, 1};
             return t;
         }},
    };
    for (auto& [what, make] : cases)
        for (double rotation : {0.0, 3.0}) {
            SCOPED_TRACE(std::string(what) + " turned " + std::to_string(rotation));
            auto root = newGroup();
            auto o = make(*root);
            o->x = 240;
            o->y = 160;
            o->xScale = 5.04;
            o->yScale = 6.11;
            o->rotation = rotation;
            renderer().draw(*root);
            ASSERT_TRUE(renderer().savePNG(shot));
            Picture p(shot);
            int lit = 0;
            for (int x = 0; x < 960; x += 4)
                for (int y = 0; y < 640; y += 4) lit += p.at(x, y).r > 128;
            EXPECT_GT(lit, 500) << "what is on the screen is drawn";
        }
    fs::remove_all(folder);
}

// A sheet taller than a texture of the renderer holds (the great sandman's
// frames stand in one column 6,675 pixels tall) draws each frame asked for.
TEST_F(Headless, AFrameOfASheetTallerThanATextureIsDrawn) {
    const fs::path folder = fs::temp_directory_path() / ("mirage-tall-" + std::to_string(::getpid()));
    fs::create_directories(folder / "Image");
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 453, 6675, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(sheet, nullptr);
    SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 0, 0, 255, 255));
    SDL_Rect cell{0, 3337, 151, 257};
    SDL_FillRect(sheet, &cell, SDL_MapRGBA(sheet->format, 255, 0, 0, 255));
    ASSERT_EQ(IMG_SavePNG(sheet, (folder / "Image" / "tall.png").string().c_str()), 0);
    SDL_FreeSurface(sheet);
    files().setFolder(Folder::Resources, folder);
    auto root = newGroup();
    Frame f;
    f.x = 0;
    f.y = 3337;
    f.width = 151;
    f.height = 257;
    auto img = newImageRect(root.get(), "Image/tall.png", f);
    img->x = 240;
    img->y = 160;
    img->xScale = -1.0; // a creature facing left
    renderer().draw(*root);
    ASSERT_TRUE(renderer().savePNG(shot));
    const Pixel p = at(480, 320);
    EXPECT_EQ(p.r, 255) << "the frame's own pixels are drawn";
    EXPECT_EQ(p.b, 0);
    fs::remove_all(folder);
}

} // namespace

namespace {

// Every text line drawn keeps a texture: a long session's lines are held by
// their bytes, not only by their count, and the pictures' frames cut from a
// large sheet count with the pictures.
TEST_F(Headless, TheTextsTexturesAreHeldToTheirBudget) {
    renderer().clearCache();
    auto root = newGroup();
    std::size_t most = 0;
    for (int i = 0; i < 300; ++i) {
        auto t = newText(root.get(), "A long line of a place's talk, number " + std::to_string(i) + ", wide on the screen", 240, 160, "", 40);
        renderer().draw(*root);
        t->removeSelf();
        most = std::max(most, renderer().textBytes());
    }
    EXPECT_GT(most, Renderer::kTextBudget / 2) << "the lines filled the budget";
    EXPECT_LE(most, Renderer::kTextBudget);
    renderer().clearCache();
    EXPECT_EQ(renderer().textBytes(), 0u);
}

// The lines on the screen stay held whatever their bytes: a frame whose lines pass the
// budget keeps them all (none rasterized anew on each frame), and once they are gone from
// the screen they are given back, the longest unseen first.
TEST_F(Headless, TheLinesOnTheScreenStayHeldPastTheBudgetAndGoOnceUnseen) {
    renderer().clearCache();
    auto root = newGroup();
    auto page = newGroup(root.get());
    constexpr int kLines = 60;
    for (int i = 0; i < kLines; ++i)
        newText(page.get(), "A wide line of a long page of the pause menu, row " + std::to_string(i), 240, 5 + 5 * i, "", 40);
    for (int frame = 0; frame < 3; ++frame) {
        renderer().draw(*root);
        EXPECT_EQ(renderer().held().texts, static_cast<std::size_t>(kLines)) << "frame " << frame << ": every shown line is held";
    }
    ASSERT_GT(renderer().textBytes(), Renderer::kTextBudget) << "the page's lines pass the budget";
    page->removeSelf();
    auto kept = newText(root.get(), "The line that stays", 240, 160, "", 20);
    renderer().draw(*root);
    EXPECT_LE(renderer().textBytes(), Renderer::kTextBudget);
    EXPECT_GE(renderer().held().texts, 1u);
    renderer().clearCache();
}

// A banner flies in from 30 times its size: its frames draw from one raster of at most
// four times its screen size, not a new one of thousands of pixels on each frame.
TEST_F(Headless, ATextZoomedFarPastTheScreenIsDrawnFromOneBoundedRaster) {
    auto root = newGroup();
    auto banner = newGroup(root.get());
    banner->x = 240;
    banner->y = 160;
    auto t = newText(banner.get(), "Dungeon cleared!", 0, 0, "", 28);
    renderer().clearCache();
    renderer().draw(*root);
    const std::size_t atRest = renderer().textBytes();
    ASSERT_GT(atRest, 0u);
    renderer().clearCache();
    std::size_t most = 0;
    for (double s : {30.0, 24.0, 17.0, 11.0, 8.5}) {
        banner->xScale = banner->yScale = s;
        renderer().draw(*root);
        most = std::max(most, renderer().textBytes());
    }
    // Four times the size a side: sixteen times the bytes, with room for the glyphs' edges.
    EXPECT_LE(most, 20 * atRest);
    renderer().clearCache();
}

} // namespace
