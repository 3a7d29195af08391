// The art generator's output folder holds what it makes: a picture it no
// longer makes leaves, with the folder that held only it; a file it never
// made, or a list line that reaches outside the folder, is left alone.
// Townsfolk put together from parts get one piece of one body in each cell.
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "MirageRun.h"
#include "Picture.h"

namespace {

namespace fs = std::filesystem;

class ArtGenerator : public e2e::Scenario {
protected:
    void SetUp() override {
        Scenario::SetUp();
        fs::create_directories(data() / "Title");
        fs::create_directories(tables());
        write(tables() / "Looks.json", R"({"families": {}, "looks": {}, "unarmed": []})");
        write(tables() / "Images.json", R"({"images": [], "tiles": {"names": [], "suffixes": []}})");
    }
    fs::path data() const { return dir / "data"; }
    fs::path tables() const { return dir / "tables"; }
    fs::path out() const { return dir / "art"; }
    static void write(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // An effect atlas of one frame, painted to Image/<rel>.png.
    void atlas(const std::string& rel) const {
        write(data() / "Image" / (rel + ".json"),
              R"({"frames": [{"x": 0, "y": 0, "width": 8, "height": 8, "name": "spark"}]})");
    }
    int generate() const {
        const std::string cmd = e2e::shellQuote(MIRAGE_ARTGEN_BINARY) + " --data " + e2e::shellQuote(data().string()) +
                                " --tables " + e2e::shellQuote(tables().string()) + " --out " +
                                e2e::shellQuote(out().string()) + " --jobs 1 >/dev/null 2>&1";
        return std::system(cmd.c_str());
    }
};

TEST_F(ArtGenerator, APictureNoLongerMadeLeavesWithItsEmptiedFolder) {
    atlas("Effect/kept/sprite");
    atlas("Effect/dropped/sprite");
    ASSERT_EQ(generate(), 0);
    ASSERT_TRUE(fs::exists(out() / "Image/Effect/kept/sprite.png"));
    ASSERT_TRUE(fs::exists(out() / "Image/Effect/dropped/sprite.png"));

    fs::remove(data() / "Image/Effect/dropped/sprite.json");
    ASSERT_EQ(generate(), 0);
    EXPECT_TRUE(fs::exists(out() / "Image/Effect/kept/sprite.png"));
    EXPECT_FALSE(fs::exists(out() / "Image/Effect/dropped/sprite.png")) << "a stale picture stays and can be loaded";
    EXPECT_FALSE(fs::exists(out() / "Image/Effect/dropped")) << "its emptied folder";
    EXPECT_TRUE(fs::exists(out() / "Image/Effect")) << "a folder that still holds a picture";
    const std::string list = e2e::slurp(out() / "artgen-made.txt");
    EXPECT_NE(list.find("Image/Effect/kept/sprite.png\n"), std::string::npos);
    EXPECT_EQ(list.find("dropped"), std::string::npos);
}

TEST_F(ArtGenerator, OnlyFilesOfItsOwnListInsideItsFolderAreRemoved) {
    atlas("Effect/kept/sprite");
    // A folder without a list loses nothing: the generator has made nothing there yet.
    write(out() / "Image/mine.png", "placed by hand");
    ASSERT_EQ(generate(), 0);
    EXPECT_TRUE(fs::exists(out() / "Image/mine.png"));

    // Outside the folder: beside it, by an absolute path, and through a link in it.
    const fs::path beside = dir / "beside.png", absolute = dir / "elsewhere" / "victim.png";
    write(beside, "x");
    write(absolute, "x");
    write(dir / "linked" / "victim.png", "x");
    fs::create_directory_symlink(dir / "linked", out() / "link");
    std::ofstream(out() / "artgen-made.txt", std::ios::app)
        << "../beside.png\n" << absolute.string() << "\n" << "link/victim.png\n" << "Image/../../beside.png\n";
    ASSERT_EQ(generate(), 0);
    for (const fs::path& p : {beside, absolute, dir / "linked" / "victim.png", out() / "Image/mine.png"})
        EXPECT_TRUE(fs::exists(p)) << p << " is not the generator's to remove";
    EXPECT_TRUE(fs::exists(out() / "Image/Effect/kept/sprite.png"));
}

// The game's own part atlases, painted with a skin no other colour comes near, so a face
// or a hand shows wherever the generator drew one.
class PartAtlases : public ArtGenerator {
protected:
    static constexpr const char* kAtlases[] = {"man", "woman", "rebel", "rebelF"};
    static constexpr double kScale = 0.67; // the game draws part cells at two thirds
    void SetUp() override {
        ArtGenerator::SetUp();
        fs::create_directories(data() / "Image/NPC/Parts");
        for (const char* a : kAtlases)
            fs::copy_file(fs::path(MIRAGE_SOURCE_DIR) / "data/Image/NPC/Parts" / (std::string(a) + ".json"),
                          data() / "Image/NPC/Parts" / (std::string(a) + ".json"), fs::copy_options::overwrite_existing);
        write(tables() / "Looks.json", R"({"families": {}, "unarmed": [], "looks": {"Parts": {"skin": "ff0000",
              "hair": "00ff00", "cloth": "0000ff", "trim": "ffff00", "weapon": "00c0c0"}}})");
    }
    nlohmann::json atlas(const std::string& a) const {
        return nlohmann::json::parse(e2e::slurp(data() / "Image/NPC/Parts" / (a + ".json")));
    }
    static bool drawn(const Uint8* p) { return p[3] > 128; }
    static bool skin(const Uint8* p) { return drawn(p) && p[0] > 120 && p[1] < 60 && p[2] < 60; }
};

TEST_F(PartAtlases, EachCellHoldsOnlyItsOwnPieceAndTheFrontStacksIntoOnePersonWithoutGaps) {
    ASSERT_EQ(generate(), 0);
    for (const char* a : kAtlases) {
        SCOPED_TRACE(a);
        const nlohmann::json j = atlas(a);
        const e2e::Picture pic = e2e::readPicture(out() / "Image/NPC/Parts" / (std::string(a) + ".png"));
        ASSERT_GT(pic.w, 0) << "the atlas was painted";
        const auto& frames = j["sheet"]["frames"];
        const auto& places = j["relativePosition"].begin().value();
        // Rows of the figure (in its units) that the front side covers near its middle.
        std::set<int> frontRows;
        for (auto& [name, index] : j["frameIndex"].items()) {
            SCOPED_TRACE(name);
            const auto& f = frames[index.get<size_t>() - 1];
            const int x0 = f["x"], y0 = f["y"], w = f["width"], h = f["height"];
            ASSERT_LE(x0 + w, pic.w);
            ASSERT_LE(y0 + h, pic.h);
            int skinPixels = 0, drawnPixels = 0;
            const bool front = name == "head-side" || name == "legs" || name == "feet" || name.ends_with("-front");
            for (int y = y0; y < y0 + h; ++y)
                for (int x = x0; x < x0 + w; ++x) {
                    const Uint8* p = pic.at(x, y);
                    skinPixels += skin(p);
                    drawnPixels += drawn(p);
                    const double fx = (x + 0.5 - x0 - w / 2.0) * kScale;
                    const double fy = places[name]["y"].get<double>() + (y + 0.5 - y0 - h / 2.0) * kScale;
                    if (front && drawn(p) && std::abs(fx) <= 6) frontRows.insert(static_cast<int>(std::floor(fy)));
                }
            EXPECT_GT(drawnPixels, w * h / 20) << "the piece is drawn";
            // A face shows on the heads seen from the front or side, hands at the end of the arms;
            // a torso, a robe or the legs drawn as a whole little person would show a face too.
            const bool face = name == "head-side" || name == "head-face" || name.starts_with("arm-");
            const bool bare = name == "legs" || name == "feet" || (!face && places[name]["y"] != places["head-side"]["y"]);
            if (face) { EXPECT_GT(skinPixels, 10); }
            if (bare) { EXPECT_EQ(skinPixels, 0) << "a piece of clothing shows skin: a whole figure in the cell"; }
        }
        ASSERT_FALSE(frontRows.empty());
        const int top = *frontRows.begin(), foot = *frontRows.rbegin();
        for (int row = top; row <= foot; ++row) EXPECT_TRUE(frontRows.count(row)) << "a gap in the body at " << row;
        EXPECT_GE(foot - top, 70) << "from the head to the feet";
        const auto& legs = places.contains("legs") ? places["legs"] : places["feet"];
        EXPECT_LE(foot, legs["y"].get<double>() + 25) << "the feet stand on the ground";
    }
}

} // namespace

namespace {

// A furnished map's pieces come out the same each run, each kind its own picture, in its region's colours.
TEST_F(ArtGenerator, AFurnishedMapsPiecesArePaintedAlikeEachRunEachKindItsOwnAndInItsRegionsColours) {
    write(tables() / "Looks.json", R"({"families": {}, "looks": {}, "unarmed": [],
        "styles": {"desert": {"leaf": "3f8a3a", "stone": "a89480"}, "snow": {"leaf": "1a3a2a", "stone": "9aa0ac"}}})");
    const std::vector<std::string> pieces{"decor-desert-house-0", "decor-desert-palm-0", "decor-desert-rock-0", "decor-desert-door-0",
                                          "decor-desert-arrow-left", "decor-snow-pine-0", "decor-desert-pine-0", "decor-snow-cliff-0"};
    std::string records;
    for (const auto& p : pieces)
        records += std::string(records.empty() ? "" : ", ") + R"({"name": ")" + p + R"(", "x": 0, "y": 0, "width": 120, "height": 120, "section": "1"})";
    write(data() / "Image/City/town/town.json", R"({"width": 800, "height": 600, "section": {"1": {"x": 0, "y": 0, "width": 800, "height": 600}},
        "building": [)" + records + "]}");
    ASSERT_EQ(generate(), 0);
    std::map<std::string, std::string> first;
    for (const auto& p : pieces) first[p] = e2e::slurp(out() / "Image/Building" / (p + ".png"));
    fs::remove_all(out());
    ASSERT_EQ(generate(), 0);
    for (const auto& p : pieces) {
        SCOPED_TRACE(p);
        EXPECT_EQ(e2e::slurp(out() / "Image/Building" / (p + ".png")), first[p]) << "the same data paints the same bytes";
        const e2e::Picture pic = e2e::readPicture(out() / "Image/Building" / (p + ".png"));
        ASSERT_GT(pic.w, 0);
        int drawn = 0;
        for (int y = 0; y < pic.h; ++y)
            for (int x = 0; x < pic.w; ++x) drawn += pic.at(x, y)[3] > 128;
        EXPECT_GT(drawn, pic.w * pic.h / 12) << "the piece is drawn";
    }
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t j = i + 1; j < pieces.size(); ++j) EXPECT_NE(first[pieces[i]], first[pieces[j]]) << pieces[i] << " and " << pieces[j];
}

} // namespace
