// Triangles cut to the target before SDL draws them: what lies inside is kept
// with its colours and texture coordinates, what lies outside never reaches SDL.
#include "platform/ClipGeometry.h"

#include "platform/ClipBound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using platform::clipToTarget;

SDL_Vertex at(float x, float y, float u = 0, float v = 0, Uint8 red = 255) {
    SDL_Vertex out;
    out.position = {x, y};
    out.color = {red, 0, 0, 255};
    out.tex_coord = {u, v};
    return out;
}

// Two triangles of a quad from (x0, y0) to (x1, y1), its texture spread over it whole.
std::vector<SDL_Vertex> quad(float x0, float y0, float x1, float y1) {
    return {at(x0, y0, 0, 0), at(x1, y0, 1, 0), at(x1, y1, 1, 1), at(x0, y0, 0, 0), at(x1, y1, 1, 1), at(x0, y1, 0, 1)};
}

double area(const std::vector<SDL_Vertex>& v) {
    double sum = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const auto &a = v[i].position, &b = v[i + 1].position, &c = v[i + 2].position;
        sum += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return sum;
}

TEST(ClipGeometry, AShapeOnTheTargetIsDrawnAsItCame) {
    std::vector<SDL_Vertex> out{at(1, 1)};
    const auto q = quad(10, 10, 200, 100);
    EXPECT_FALSE(clipToTarget(q.data(), 6, nullptr, 0, 960, 640, out));
    EXPECT_EQ(out.size(), 1u) << "left untouched";
    const auto edge = quad(0, 0, 960, 640);
    EXPECT_FALSE(clipToTarget(edge.data(), 6, nullptr, 0, 960, 640, out)) << "the target's own edges are on it";
}

TEST(ClipGeometry, HugeQuadsAcrossAndBesideTheTargetAreCutToIt) {
    struct Case {
        const char* what;
        float x0, y0, x1, y1;
        double areaInside;
    } cases[] = {
        {"five times the screen across every edge", -1920, -1280, 2880, 1920, 960.0 * 640},
        {"far past the left, top and right edges", -40000, -30000, 41000, 300, 960.0 * 300},
        {"across the left edge only", -5000, 100, 100, 200, 100.0 * 100},
        {"wholly beside the screen", 2000, 2000, 60000, 60000, 0},
        {"wholly above it", -50000, -50000, 50000, -1, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto q = quad(c.x0, c.y0, c.x1, c.y1);
        std::vector<SDL_Vertex> out;
        ASSERT_TRUE(clipToTarget(q.data(), 6, nullptr, 0, 960, 640, out));
        EXPECT_EQ(out.size() % 3, 0u);
        for (auto& v : out) {
            EXPECT_GE(v.position.x, 0);
            EXPECT_LE(v.position.x, 960);
            EXPECT_GE(v.position.y, 0);
            EXPECT_LE(v.position.y, 640);
            // The texture coordinate is where that point lies in the quad's texture.
            EXPECT_NEAR(v.tex_coord.x, (v.position.x - c.x0) / (c.x1 - c.x0), 1e-4);
            EXPECT_NEAR(v.tex_coord.y, (v.position.y - c.y0) / (c.y1 - c.y0), 1e-4);
        }
        EXPECT_NEAR(area(out), c.areaInside, c.areaInside * 1e-5 + 1e-3);
    }
}

TEST(ClipGeometry, IndexedTrianglesAndTheirColoursAreCutToo) {
    // A triangle fading from red to black across the right edge.
    const SDL_Vertex v[] = {at(900, 0, 0, 0, 0), at(1100, 0, 1, 0, 200), at(900, 100, 0, 1, 0)};
    const int indices[] = {0, 1, 2};
    std::vector<SDL_Vertex> out;
    ASSERT_TRUE(clipToTarget(v, 3, indices, 3, 960, 640, out));
    ASSERT_EQ(out.size(), 6u) << "a quadrilateral is left: two triangles";
    bool cutAtTheEdge = false;
    for (auto& p : out) {
        EXPECT_LE(p.position.x, 960);
        if (p.position.x == 960 && p.position.y == 0) {
            cutAtTheEdge = true;
            EXPECT_NEAR(p.color.r, 60, 1) << "60 of 200 units along the edge";
            EXPECT_NEAR(p.tex_coord.x, 0.3, 1e-5);
        }
    }
    EXPECT_TRUE(cutAtTheEdge);
    EXPECT_NEAR(area(out), 0.5 * 200 * 100 - 0.5 * 140 * 70, 1e-2);
}

// An upright picture stays one quad in the renderer's layout (A B C, A C D) once cut,
// which the software renderer draws as one scaled copy; a turned one is cut as triangles.
TEST(ClipGeometry, AnUprightQuadIsCutAsOneQuadInItsOwnLayout) {
    std::vector<SDL_Vertex> out;
    const auto q = quad(-300, -100, 700, 900);
    ASSERT_TRUE(clipToTarget(q.data(), 6, nullptr, 0, 960, 640, out));
    ASSERT_EQ(out.size(), 6u);
    auto same = [](const SDL_Vertex& a, const SDL_Vertex& b) {
        return a.position.x == b.position.x && a.position.y == b.position.y && a.tex_coord.x == b.tex_coord.x &&
               a.tex_coord.y == b.tex_coord.y;
    };
    EXPECT_TRUE(same(out[3], out[0]) && same(out[4], out[2]));
    EXPECT_FLOAT_EQ(out[0].position.x, 0);
    EXPECT_FLOAT_EQ(out[0].position.y, 0);
    EXPECT_FLOAT_EQ(out[2].position.x, 700);
    EXPECT_FLOAT_EQ(out[2].position.y, 640);
    EXPECT_NEAR(out[0].tex_coord.x, 0.3, 1e-6);
    EXPECT_NEAR(out[2].tex_coord.y, 0.74, 1e-6);
    // Turned by a few degrees about the screen's middle: no longer upright, cut as triangles.
    std::vector<SDL_Vertex> turned = q;
    for (auto& v : turned) {
        const float x = v.position.x - 480, y = v.position.y - 320;
        v.position = {480 + x * 0.99f - y * 0.14f, 320 + x * 0.14f + y * 0.99f};
    }
    ASSERT_TRUE(clipToTarget(turned.data(), 6, nullptr, 0, 960, 640, out));
    EXPECT_NE(out.size(), 6u);
}

// A picture magnified until one texel covers much of the screen: moving a cut end out to a
// whole texel would undo the cut, which the clip exists for.
TEST(ClipGeometry, AMagnifiedPictureStaysOnTheTargetWhereAWholeTexelLiesFarOff) {
    struct Case {
        const char* what;
        float x0, y0, x1, y1;
        int texels;
    } cases[] = {
        {"a 1x1 texture over +-1e7", -1e7f, -1e7f, 1e7f, 1e7f, 1},
        {"a 2x2 texture over +-1e7", -1e7f, -1e7f, 1e7f, 1e7f, 2},
        {"a 256x256 texture over +-1e7", -1e7f, -1e7f, 1e7f, 1e7f, 256},
        {"a 2x2 texture across the left and top edges", -1e7f, -1e7f, 500, 300, 2},
        {"a 256x256 texture across the right and bottom edges", 100, 50, 1e7f, 1e7f, 256},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto q = clipbound::upright(c.x0, c.y0, c.x1, c.y1, 0, 0, 1, 1);
        std::vector<SDL_Vertex> out;
        ASSERT_TRUE(clipToTarget(q.data(), 6, nullptr, 0, 960, 640, out, c.texels, c.texels));
        EXPECT_EQ(clipbound::fault(q.data(), 6, 960, 640, out), "");
        const double inside = (std::min(c.x1, 960.0f) - std::max(c.x0, 0.0f)) * (std::min(c.y1, 640.0f) - std::max(c.y0, 0.0f));
        EXPECT_NEAR(area(out), inside, inside * 1e-3) << "what lies on the target is still drawn";
    }
    // Four texels of 200 pixels from x -300: the cut at 0 lies in the second texel, whose part
    // on the screen is a strip of its own; the texel after it begins at x 100, as it did uncut.
    {
        const auto q = clipbound::upright(-300, 0, 500, 100, 0, 0, 1, 1);
        std::vector<SDL_Vertex> out;
        ASSERT_TRUE(clipToTarget(q.data(), 6, nullptr, 0, 960, 640, out, 4, 1));
        ASSERT_EQ(out.size(), 12u) << "the strip and the whole texels, a quad each";
        EXPECT_FLOAT_EQ(out[0].position.x, 0);
        EXPECT_FLOAT_EQ(out[0].tex_coord.x, 0.25f) << "the strip draws its one texel whole";
        EXPECT_FLOAT_EQ(out[1].position.x, 100);
        EXPECT_FLOAT_EQ(out[1].tex_coord.x, 0.5f);
        EXPECT_FLOAT_EQ(out[6].position.x, 100);
        EXPECT_FLOAT_EQ(out[6].tex_coord.x, 0.5f);
        EXPECT_FLOAT_EQ(out[7].position.x, 500);
        EXPECT_FLOAT_EQ(out[7].tex_coord.x, 1);
    }
    // Drawn near its own size, a cut end still lands on a whole texel.
    const auto q = clipbound::upright(-10.5f, 0, 245.5f, 256, 0, 0, 1, 1);
    std::vector<SDL_Vertex> out;
    ASSERT_TRUE(clipToTarget(q.data(), 6, nullptr, 0, 960, 640, out, 256, 256));
    EXPECT_FLOAT_EQ(out[0].tex_coord.x * 256, 10) << "the texel the edge cuts is taken whole";
    EXPECT_FLOAT_EQ(out[0].position.x, -0.5f);
}

// Whatever comes in (upright pictures of any texture size and any part of it, mirrored
// or not, free triangles, far off or across the target), what comes out keeps the bound.
TEST(ClipGeometry, EveryClipStaysOnTheTargetForRandomShapes) {
    std::mt19937 random(20270101);
    auto any = [&](double lo, double hi) { return static_cast<float>(std::uniform_real_distribution<double>(lo, hi)(random)); };
    // Sizes from tiny to far past the screen (the clip is asked before the renderer's own bound), on a log scale.
    auto place = [&] {
        const float reach = std::pow(10.0f, any(0, 19));
        return any(-1, 1) * reach + any(0, 1000);
    };
    const int sizes[] = {0, 1, 2, 3, 16, 255, 256, 1000, 4096};
    std::vector<SDL_Vertex> out;
    for (int n = 0; n < 10000; ++n) {
        const float w = std::round(any(1, 2048)), h = std::round(any(1, 2048));
        const int texW = sizes[random() % 9], texH = sizes[random() % 9];
        std::vector<SDL_Vertex> in;
        if (n % 4 != 3) {
            in = clipbound::upright(place(), place(), place(), place(), any(-1, 2), any(-1, 2), any(-1, 2), any(-1, 2));
        } else {
            for (int k = 0; k < 6; ++k) in.push_back(at(place(), place(), any(0, 1), any(0, 1), Uint8(random())));
        }
        out.clear();
        if (!clipToTarget(in.data(), 6, nullptr, 0, w, h, out, texW, texH)) continue;
        const std::string fault = clipbound::fault(in.data(), 6, w, h, out);
        ASSERT_EQ(fault, "") << "shape " << n << " into " << w << "x" << h << ", texture " << texW << "x" << texH << ": "
                             << in[0].position.x << "," << in[0].position.y << " " << in[2].position.x << ","
                             << in[2].position.y << " / " << in[0].tex_coord.x << "," << in[0].tex_coord.y << " "
                             << in[2].tex_coord.x << "," << in[2].tex_coord.y;
    }
}

} // namespace
