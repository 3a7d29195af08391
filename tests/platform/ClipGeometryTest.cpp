// Triangles cut to the target before SDL draws them: what lies inside is kept
// with its colours and texture coordinates, what lies outside never reaches SDL.
#include "platform/ClipGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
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

} // namespace
