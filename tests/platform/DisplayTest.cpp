// Transforms, bounds and touch delivery of the display list, and the size of
// an image file.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <iterator>
#include <vector>

#include <SDL_image.h>
#include <unistd.h>

#include "platform/Display.h"
#include "platform/Files.h"
#include "platform/Runtime.h"
#include "platform/ScrollView.h"

using namespace platform;

namespace {

TEST(Display, AnchorsScaleAndRotationCompose) {
    auto root = newGroup();
    auto g = newGroup(root.get());
    g->x = 100;
    g->y = 50;
    g->xScale = 2;
    auto r = newRect(g.get(), 10, 0, 20, 10); // centred anchor
    Bounds b = r->contentBounds();
    EXPECT_DOUBLE_EQ(b.xMin, 100 + 2 * (10 - 10));
    EXPECT_DOUBLE_EQ(b.xMax, 100 + 2 * (10 + 10));
    EXPECT_DOUBLE_EQ(b.yMin, 45);
    EXPECT_DOUBLE_EQ(b.yMax, 55);

    r->anchorX = 0;
    r->anchorY = 0;
    b = r->contentBounds();
    EXPECT_DOUBLE_EQ(b.xMin, 120);
    EXPECT_DOUBLE_EQ(b.yMin, 50);

    g->rotation = 90;
    g->xScale = 1;
    Point p = r->localToContent(0, 0);
    EXPECT_NEAR(p.x, 100, 1e-9);
    EXPECT_NEAR(p.y, 60, 1e-9);
    Point back = r->contentToLocal(p.x, p.y);
    EXPECT_NEAR(back.x, 0, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
}

// The bounds' walks tell a group by asGroup in place of a cast: it must answer as the cast
// does for every kind, a kind made on Group included, or a walk skips or misreads children.
// A box's least and most are the C library's fmin and fmax to the bit (a zero's sign, a NaN,
// the smallest numbers): every place the game measures was so before they left the call out.
TEST(Display, ABoxsLeastAndMostAreTheLibrarysToTheBit) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const double values[] = {0.0, -0.0, 1.0, -1.0, 5e-324, -5e-324, inf, -inf, nan, 3.5, std::nextafter(3.5, 4.0), 1e300};
    auto same = [](double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) || (std::isnan(a) && std::isnan(b)); };
    for (const double a : values)
        for (const double b : values) {
            volatile double va = a, vb = b; // asked of the library at run time
            EXPECT_TRUE(same(Bounds::least(a, b), std::fmin(va, vb))) << a << " " << b;
            EXPECT_TRUE(same(Bounds::most(a, b), std::fmax(va, vb))) << a << " " << b;
        }
}

TEST(Display, AsGroupAnswersAsACastDoes) {
    auto root = newGroup();
    const std::vector<DisplayPtr> kinds = {newGroup(root.get()),        newContainer(root.get(), 10, 10),
                                           newScrollView(root.get(), 0, 0, 10, 10), newRect(root.get(), 0, 0, 5, 5),
                                           newLine(root.get(), 0, 0, 5, 5),     newCircle(root.get(), 0, 0, 3)};
    for (const auto& o : kinds) {
        const DisplayObject& n = *o;
        EXPECT_EQ(n.asGroup(), dynamic_cast<const Group*>(&n)) << n.kind();
    }
}

TEST(Display, MirroringFlipsBoundsNotSize) {
    auto img = newImage(nullptr, "x.png", 40, 20);
    img->x = 100;
    img->xScale = -1;
    Bounds b = img->contentBounds();
    EXPECT_DOUBLE_EQ(b.xMin, 80);
    EXPECT_DOUBLE_EQ(b.xMax, 120);
    EXPECT_DOUBLE_EQ(img->width(), 40);
}

TEST(Display, InsertMovesBetweenParentsAndRemoveAllDetaches) {
    auto a = newGroup();
    auto b = newGroup();
    auto r = newRect(a.get(), 0, 0, 1, 1);
    b->insert(r);
    EXPECT_EQ(a->numChildren(), 0u);
    EXPECT_EQ(r->parent(), b.get());
    auto s = newRect(b.get(), 0, 0, 1, 1);
    r->toFront();
    EXPECT_EQ(b->indexOf(r.get()), 1);
    b->removeAll();
    EXPECT_EQ(r->parent(), nullptr);
    EXPECT_TRUE(r->isRemoved());
    EXPECT_TRUE(s->isRemoved());
}

// A group emptied and filled again every few frames (a skeleton's, as its slots
// change pictures) keeps its room; a child whose end puts another in keeps it in.
TEST(Display, RemoveAllKeepsTheGroupsRoomAndWhatAnEndingChildPutsIn) {
    auto g = newGroup();
    for (int i = 0; i < 6; ++i) newRect(g.get(), 0, 0, 1, 1);
    const auto room = g->children().capacity();
    g->removeAll();
    EXPECT_EQ(g->numChildren(), 0u);
    EXPECT_GE(g->children().capacity(), room);

    struct PutsInOnItsEnd : Rect {
        Group* into;
        std::shared_ptr<Rect> heir;
        PutsInOnItsEnd(Group* g, std::shared_ptr<Rect> h) : into(g), heir(std::move(h)) {}
        ~PutsInOnItsEnd() override { into->insert(heir); }
    };
    auto heir = newRect(nullptr, 0, 0, 1, 1);
    g->insert(std::make_shared<PutsInOnItsEnd>(g.get(), heir));
    g->removeAll();
    ASSERT_EQ(g->numChildren(), 1u);
    EXPECT_EQ(g->children().front(), heir);
    EXPECT_EQ(heir->parent(), g.get());
}

TEST(Touch, FrontmostListenerTakesTheTouchAndFocusKeepsIt) {
    runtime().reset();
    auto root = newGroup();
    auto back = newRect(root.get(), 50, 50, 100, 100);
    auto front = newRect(root.get(), 50, 50, 20, 20);
    std::vector<std::string> got;
    back->onTouch = [&](TouchEvent& e) { got.push_back("back-" + e.phase); return true; };
    front->onTouch = [&](TouchEvent& e) {
        got.push_back("front-" + e.phase);
        return e.phase != "moved"; // lets moves fall through
    };
    runtime().touch(*root, {"began", 50, 50});
    runtime().touch(*root, {"moved", 50, 50});
    runtime().touch(*root, {"began", 10, 10});
    EXPECT_EQ(got, (std::vector<std::string>{"front-began", "front-moved", "back-moved", "back-began"}));

    got.clear();
    runtime().setFocus(front);
    runtime().touch(*root, {"moved", 90, 90}); // outside: focus still gets it
    EXPECT_EQ(got, (std::vector<std::string>{"front-moved"}));
    runtime().setFocus(nullptr);

    got.clear();
    front->isVisible = false;
    runtime().touch(*root, {"began", 50, 50});
    EXPECT_EQ(got, (std::vector<std::string>{"back-began"}));
}

TEST(Touch, FocusBelongsToOneTouchId) {
    runtime().reset();
    auto root = newGroup();
    auto left = newRect(root.get(), 10, 10, 20, 20);
    auto right = newRect(root.get(), 90, 10, 20, 20);
    std::vector<std::string> got;
    left->onTouch = [&](TouchEvent& e) { got.push_back("left-" + e.phase + std::to_string(e.id)); return true; };
    right->onTouch = [&](TouchEvent& e) { got.push_back("right-" + e.phase + std::to_string(e.id)); return true; };
    runtime().setFocus(left, 1);
    TouchEvent second{"began", 90, 10};
    second.id = 2;
    runtime().touch(*root, second); // another finger is hit-tested, not sent to the focus
    TouchEvent first{"moved", 90, 10};
    first.id = 1;
    runtime().touch(*root, first);
    EXPECT_EQ(got, (std::vector<std::string>{"right-began2", "left-moved1"}));
    EXPECT_EQ(runtime().focus(1), left.get());
    EXPECT_EQ(runtime().focus(2), nullptr);
    runtime().setFocus(nullptr, 1);
    EXPECT_EQ(runtime().focus(1), nullptr);
}

// An object that took the focus and then declined its touch's end (by giving it
// back, or by taking it without letting go) must not catch the next touch of that id.
TEST(Touch, ANewTouchIsNotCaughtByAFocusTheLastOneLeftBehind) {
    for (bool takesTheEnd : {false, true}) {
        SCOPED_TRACE(takesTheEnd ? "ended taken, focus kept" : "ended declined");
        runtime().reset();
        auto root = newGroup();
        auto map = newRect(root.get(), 100, 100, 200, 200);
        auto button = newRect(root.get(), 10, 10, 20, 20);
        std::vector<std::string> got;
        button->onTouch = [&](TouchEvent& e) {
            got.push_back("button-" + e.phase);
            if (e.phase == "began") runtime().setFocus(button, e.id);
            return e.phase == "ended" ? takesTheEnd : true;
        };
        map->onTouch = [&](TouchEvent& e) { got.push_back("map-" + e.phase); return true; };
        runtime().touch(*root, {"began", 10, 10});
        runtime().touch(*root, {"ended", 10, 10});
        runtime().touch(*root, {"began", 150, 150});
        runtime().touch(*root, {"moved", 160, 150});
        EXPECT_EQ(got, (std::vector<std::string>{"button-began", "button-ended", "map-began", "map-moved"}));
        EXPECT_EQ(runtime().focus(), nullptr);
    }
    runtime().reset();
}

TEST(Touch, UnclaimedTouchReachesRuntimeListeners) {
    runtime().reset();
    auto root = newGroup();
    int seen = 0;
    runtime().addTouchListener([&](TouchEvent&) { ++seen; return true; });
    runtime().touch(*root, {"began", 1, 1});
    EXPECT_EQ(seen, 1);
    runtime().reset();
}

// A group listening for touches takes those inside the box round all its
// content, gaps between its children included, and a clipping group's box is its clip.
TEST(Touch, AListeningGroupTakesTouchesInsideTheBoxRoundItsContent) {
    struct Case {
        const char* what;
        double x, y;
        bool taken;
    };
    const Case cases[] = {
        {"on a child", 15, 15, true},
        {"in the gap between children", 60, 60, true},
        {"on the far corner of a nested group's child", 139, 139, true},
        {"past the content on the right", 200, 60, false},
        {"above the content", 60, 0, false},
        {"in the clipped group's clip, past its child", 182, 20, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        runtime().reset();
        auto root = newGroup();
        auto field = newGroup(root.get());
        newRect(field.get(), 15, 15, 10, 10);
        auto nested = newGroup(field.get());
        nested->x = 100;
        nested->y = 100;
        newRect(nested.get(), 35, 35, 10, 10); // 130..140 on the field
        auto clipped = newContainer(field.get(), 20, 20);
        clipped->x = 180;
        clipped->y = 20;
        newRect(clipped.get(), 0, 0, 2, 2);
        bool taken = false;
        field->onTouch = [&](TouchEvent&) { return taken = true; };
        runtime().touch(*root, {"began", c.x, c.y});
        EXPECT_EQ(taken, c.taken);
    }
    runtime().reset();
}

// A crowd of a thousand must not make every touch add up each creature's box:
// once the field's ground spans the point, the rest of its children are not asked.
TEST(Touch, AGroupWhoseFirstChildSpansTheTouchAsksNoOtherChildForItsBox) {
    struct Counted : Rect {
        int* asked;
        explicit Counted(int* a) : asked(a) {}
        Bounds contentBounds() const override {
            ++*asked;
            return Rect::contentBounds();
        }
    };
    runtime().reset();
    int asked = 0;
    auto root = newGroup();
    auto field = newGroup(root.get());
    auto ground = std::make_shared<Counted>(&asked);
    ground->setSize(1000, 1000);
    field->insert(ground);
    for (int i = 0; i < 100; ++i) {
        auto creature = newGroup(field.get());
        auto body = std::make_shared<Counted>(&asked);
        body->setSize(10, 10);
        body->x = i * 5.0;
        creature->insert(body);
    }
    bool taken = false;
    field->onTouch = [&](TouchEvent&) { return taken = true; };
    runtime().touch(*root, {"began", 100, 100});
    EXPECT_TRUE(taken);
    EXPECT_EQ(asked, 1);
    runtime().reset();
}

TEST(Runtime, EnterFrameListenerRemovedDuringFrameDoesNotRun) {
    runtime().reset();
    int a = 0, b = 0, idB = 0;
    runtime().addEnterFrame([&](FrameEvent&) { ++a; runtime().removeEnterFrame(idB); });
    idB = runtime().addEnterFrame([&](FrameEvent&) { ++b; });
    FrameEvent ev;
    runtime().enterFrame(ev);
    runtime().enterFrame(ev);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 0);
    runtime().reset();
}

// The frame walks its listeners in a list it keeps: one that removes itself and
// adds another still has its own captures, and the new one starts next frame.
TEST(Runtime, AListenerThatRemovesItselfAndAddsAnotherRunsWholeAndTheNewOneWaits) {
    runtime().reset();
    std::vector<std::string> ran;
    const std::string big(64, 'x'); // held on the heap by the function
    int self = 0;
    self = runtime().addEnterFrame([&, big](FrameEvent&) {
        runtime().removeEnterFrame(self);
        runtime().addEnterFrame([&](FrameEvent&) { ran.push_back("added"); });
        ran.push_back("self " + std::to_string(big.size()));
    });
    FrameEvent ev;
    runtime().enterFrame(ev);
    EXPECT_EQ(ran, (std::vector<std::string>{"self 64"}));
    runtime().enterFrame(ev);
    EXPECT_EQ(ran, (std::vector<std::string>{"self 64", "added"}));
    runtime().reset();
}

TEST(Runtime, NewestKeyListenerFirst) {
    runtime().reset();
    std::vector<int> order;
    runtime().addKeyListener([&](const KeyEvent&) { order.push_back(1); return true; });
    runtime().addKeyListener([&](const KeyEvent&) { order.push_back(2); return false; });
    EXPECT_TRUE(runtime().keyEvent({"back", "down"}));
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    runtime().reset();
}

// A file's size is read once while the file stays as it was; a file written
// over since is read again, and one that is no picture (any more) has none.
TEST(Display, AnImageFilesSizeFollowsTheFileWrittenOverIt) {
    const auto res = fs::temp_directory_path() / ("mirage-image-size-" + std::to_string(::getpid()));
    fs::create_directories(res / "Image");
    files().setFolder(Folder::Resources, res);
    auto picture = [&](int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(IMG_SavePNG(s, (res / "Image/shadow.png").c_str()), 0);
        SDL_FreeSurface(s);
    };
    int w = 0, h = 0;
    EXPECT_FALSE(imageFileSize("Image/shadow.png", w, h)) << "no file yet";
    picture(40, 14);
    ASSERT_TRUE(imageFileSize("Image/shadow.png", w, h));
    EXPECT_EQ(std::pair(w, h), std::pair(40, 14));
    EXPECT_TRUE(imageFileSize("Image/shadow.png", w, h)) << "asked again";
    picture(300, 7);
    ASSERT_TRUE(imageFileSize("Image/shadow.png", w, h));
    EXPECT_EQ(std::pair(w, h), std::pair(300, 7)) << "the size of the file read before";
    // Measured from its header, a picture cut short is still no picture.
    const std::string whole = [&] {
        std::ifstream in(res / "Image/shadow.png", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    ASSERT_TRUE(writeFileAtomic(res / "Image/shadow.png", whole.substr(0, whole.size() - 6)));
    EXPECT_FALSE(imageFileSize("Image/shadow.png", w, h)) << "cut short";
    ASSERT_TRUE(writeFileAtomic(res / "Image/shadow.png", whole.substr(0, 24)));
    EXPECT_FALSE(imageFileSize("Image/shadow.png", w, h)) << "its header alone";
    ASSERT_TRUE(writeFileAtomic(res / "Image/shadow.png", whole));
    ASSERT_TRUE(imageFileSize("Image/shadow.png", w, h));
    EXPECT_EQ(std::pair(w, h), std::pair(300, 7)) << "whole again";
    ASSERT_TRUE(writeFileAtomic(res / "Image/shadow.png", "no picture at all"));
    EXPECT_FALSE(imageFileSize("Image/shadow.png", w, h));
    files().setFolder(Folder::Resources, MIRAGE_ASSETS_DIR);
    std::error_code ec;
    fs::remove_all(res, ec);
}

} // namespace
