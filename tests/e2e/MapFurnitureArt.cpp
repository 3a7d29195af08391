// A furnished map's walls stand where its pieces are drawn: every wall laid with a
// piece lies under the piece's drawn foot, and the pieces walked over carry none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Picture.h"
#include "platform/BuildPaths.h"

namespace {

namespace fs = std::filesystem;

// A missing or malformed file gives a discarded value instead of an exception. Such a value is not
// an object and contains no key, so callers test for that before reading on.
nlohmann::json readJson(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return nlohmann::json::parse(s.str(), nullptr, false);
}

// Two opposite corners in map units, with y growing downwards, so y1 is the bottom edge.
struct Rect {
    double x0, y0, x1, y1;
};

// The share of a wall's rectangle that the picture laid over `box` draws (0 when it covers no pixel).
double drawnShare(const e2e::Picture& pic, const Rect& box, const Rect& w) {
    int drawn = 0, all = 0;
    // Picture pixels for each map unit. A picture 200 pixels wide over a box 100 wide gives 2, so
    // a wall from 10 to 30 units in covers columns 20 to 59.
    const double kx = pic.w / (box.x1 - box.x0), ky = pic.h / (box.y1 - box.y0);
    for (int y = static_cast<int>((w.y0 - box.y0) * ky); y < std::min(pic.h, static_cast<int>((w.y1 - box.y0) * ky)); ++y)
        for (int x = static_cast<int>((w.x0 - box.x0) * kx); x < std::min(pic.w, static_cast<int>((w.x1 - box.x0) * kx)); ++x) {
            ++all;
            // A pixel counts as drawn when its fourth channel is above 100, so faint edges and
            // soft shadows below that do not hold a wall up.
            drawn += pic.at(x, y)[3] > 100;
        }
    return all ? static_cast<double>(drawn) / all : 0;
}

TEST(MapFurnitureArt, EveryWallOfAPieceLiesUnderItsDrawnFootAndPiecesWalkedOverHaveNone) {
    const fs::path data = MIRAGE_DATA_DIR, art = platform::builtArtDir();
    const auto physics = readJson(data / "Setting/PhysicsData.json");
    ASSERT_TRUE(physics.contains("data"));
    size_t pieces = 0, walled = 0;
    for (const char* type : {"City", "Battle"})
        for (const auto& dir : fs::directory_iterator(data / "Image" / type)) {
            // The folder's name is also the name of the map's file and its key in the physics
            // data.
            const std::string name = dir.path().filename().string();
            const auto map = readJson(dir.path() / (name + ".json"));
            if (!map.is_object() || !map.contains("building")) continue;
            std::vector<Rect> walls;
            for (const auto& f : physics["data"].value(name, nlohmann::json::array()))
                if (!f.value("isSensor", false) && f.contains("shape") && f["shape"].size() == 8) {
                    // The eight numbers are four corners, and the first and third are opposite
                    // ones: 10,20, 50,20, 50,30, 10,30 becomes the rectangle from 10,20 to 50,30.
                    // Sensors and shapes with another number of corners are left out.
                    const auto& s = f["shape"];
                    walls.push_back({s[0].get<double>(), s[1].get<double>(), s[4].get<double>(), s[5].get<double>()});
                }
            for (const auto& b : map["building"]) {
                const std::string piece = b.value("name", "");
                if (piece.rfind("decor-", 0) != 0) continue;
                SCOPED_TRACE(name + ": " + piece);
                ++pieces;
                const e2e::Picture pic = e2e::readPicture(art / "Image/Building" / (piece + ".png"));
                ASSERT_GT(pic.w, 0) << "the piece is painted";
                const Rect box{b["x"].get<double>(), b["y"].get<double>(), b["x"].get<double>() + b["width"].get<double>(),
                               b["y"].get<double>() + b["height"].get<double>()};
                const bool walkedOver = b.value("order", "sorted") == "bottom";
                for (const auto& w : walls) {
                    // A wall laid with this piece: inside its box, its foot's bottom on the piece's depth line.
                    if (w.x0 < box.x0 - 1 || w.x1 > box.x1 + 1 || w.y0 < box.y0 - 1 || w.y1 > box.y1 + 1) continue;
                    // The depth line is measured from the top of the box: at y 100 with a
                    // relativeY of 80, a wall must end within 1.5 of 180. Other walls that happen
                    // to lie in the box are passed over, as is every wall for a piece with no
                    // depth line.
                    if (!b.contains("relativeY") || std::abs(w.y1 - (box.y0 + b["relativeY"].get<double>())) > 1.5) continue;
                    EXPECT_FALSE(walkedOver) << "a piece walked over carries a wall";
                    ++walled;
                    const double drawn = drawnShare(pic, box, w);
                    EXPECT_GE(drawn, 0.4) << "the wall at (" << w.x0 << ", " << w.y0 << ") stands where little is drawn";
                }
            }
        }
    // These floors keep the test from passing when the folders or the name prefix no longer match
    // anything.
    EXPECT_GT(pieces, 1000u);
    EXPECT_GT(walled, 500u);
}

// The towns' own old tents stand solid as the laid ones do: a wall inside each, under its drawn
// foot and no lower than the line it is drawn in front of others by.
TEST(MapFurnitureArt, EveryOldTentOfATownIsWalledUnderItsDrawnFoot) {
    const fs::path data = MIRAGE_DATA_DIR, art = platform::builtArtDir();
    const auto physics = readJson(data / "Setting/PhysicsData.json");
    ASSERT_TRUE(physics.contains("data"));
    size_t tents = 0;
    for (const auto& dir : fs::directory_iterator(data / "Image/City")) {
        const std::string name = dir.path().filename().string();
        const auto map = readJson(dir.path() / (name + ".json"));
        if (!map.is_object() || !map.contains("building")) continue;
        for (const auto& b : map["building"]) {
            const std::string piece = b.value("name", "");
            // Only pieces with tenda in their name and without the decor- prefix are taken; the
            // prefixed ones belong to the test above.
            if (piece.rfind("decor-", 0) == 0 || piece.find("tenda") == std::string::npos) continue;
            SCOPED_TRACE(name + ": " + piece);
            ++tents;
            const e2e::Picture pic = e2e::readPicture(art / "Image/Building" / (piece + ".png"));
            ASSERT_GT(pic.w, 0) << "the tent is painted";
            const Rect box{b["x"].get<double>(), b["y"].get<double>(), b["x"].get<double>() + b["width"].get<double>(),
                           b["y"].get<double>() + b["height"].get<double>()};
            ASSERT_TRUE(b.contains("relativeY")) << "it stands by its foot";
            const double line = box.y0 + b["relativeY"].get<double>();
            size_t walls = 0;
            for (const auto& f : physics["data"].value(name, nlohmann::json::array())) {
                if (f.value("isSensor", false) || !f.contains("shape") || f["shape"].size() != 8) continue;
                const auto& s = f["shape"];
                const Rect w{s[0].get<double>(), s[1].get<double>(), s[4].get<double>(), s[5].get<double>()};
                // The wall must lie wholly inside the box, with no slack. Any solid rectangle that
                // does is counted, whichever piece it was laid for, so a second one here breaks
                // the count of one below.
                if (w.x0 < box.x0 || w.x1 > box.x1 || w.y0 < box.y0 || w.y1 > box.y1) continue;
                ++walls;
                // The limit is one-sided: a wall may end above the line, but no more than half a
                // unit below it.
                EXPECT_LE(w.y1, line + 0.5) << "the wall reaches below its foot";
                // Twice the share asked of the laid pieces, so a tent's wall has to be almost
                // wholly under paint.
                EXPECT_GE(drawnShare(pic, box, w), 0.8) << "the wall at (" << w.x0 << ", " << w.y0 << ") stands where little is drawn";
            }
            EXPECT_EQ(walls, 1u) << "one wall under the tent";
        }
    }
    EXPECT_GE(tents, 3u) << "Tariq's market has its old tents";
}

} // namespace
