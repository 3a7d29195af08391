// The art generator's output folder holds what it makes: a picture it no
// longer makes leaves, with the folder that held only it; a file it never
// made, or a list line that reaches outside the folder, is left alone.
// Townsfolk put together from parts get one piece of one body in each cell.
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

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
        // The townsfolk's clothes are the game's own table's.
        const auto game = nlohmann::json::parse(e2e::slurp(fs::path(MIRAGE_SOURCE_DIR) / "tools/artgen/Looks.json"));
        write(tables() / "Looks.json", R"({"families": {}, "unarmed": [], "townsfolk": )" + game["townsfolk"].dump() +
                                           R"(, "looks": {"Parts": {"skin": "ff0000", "hair": "00ff00", "cloth": "0000ff", "trim": "ffff00",
              "weapon": "00c0c0"}}})");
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
        EXPECT_GE(foot - top, 45) << "from the head to the feet";
        const auto& legs = places.contains("legs") ? places["legs"] : places["feet"];
        EXPECT_LE(foot, legs["y"].get<double>() + 25) << "the feet stand on the ground";
    }
}

// Townsfolk of one atlas share its pieces but not their clothes: two of them side by side are two
// people, not one person twice (two veiled women at the champion's table looked the same).
TEST_F(PartAtlases, EachTownspersonOfAnAtlasIsPaintedInClothesOfHisOwn) {
    const char* kinds[] = {"woman-1", "woman-6", "woman-8", "man-2", "man-3"};
    nlohmann::json list = nlohmann::json::object();
    for (const char* k : kinds)
        list[k] = {{"sprite", "Image/NPC/" + std::string(k) + "/parts.png"},
                   {"sheet", std::string(k).starts_with("woman") ? "Image.NPC.Parts.woman" : "Image.NPC.Parts.man"}};
    write(data() / "Image/NPC/Parts/NPCList.json", list.dump());
    ASSERT_EQ(generate(), 0);
    // The colour most of the robe's cell is painted in.
    auto robe = [&](const std::string& kind, const std::string& atlasName) {
        const nlohmann::json j = atlas(atlasName);
        const e2e::Picture pic = e2e::readPicture(out() / "Image/NPC" / kind / "parts.png");
        const std::string cell = atlasName == "woman" ? "dress-front" : "robe-front";
        if (pic.w == 0 || !j["frameIndex"].contains(cell)) return std::tuple<int, int, int>{-1, -1, -1};
        const auto& f = j["sheet"]["frames"][j["frameIndex"][cell].get<size_t>() - 1];
        std::map<std::tuple<int, int, int>, int> count;
        for (int y = f["y"].get<int>(); y < f["y"].get<int>() + f["height"].get<int>(); ++y)
            for (int x = f["x"].get<int>(); x < f["x"].get<int>() + f["width"].get<int>(); ++x)
                if (const Uint8* px = pic.at(x, y); drawn(px)) ++count[{px[0], px[1], px[2]}];
        std::tuple<int, int, int> best{-1, -1, -1};
        int most = 0;
        for (auto& [c, n] : count)
            if (n > most) most = n, best = c;
        return best;
    };
    std::map<std::pair<std::string, std::tuple<int, int, int>>, std::string> worn;
    for (const char* k : kinds) {
        SCOPED_TRACE(k);
        const std::string atlasName = std::string(k).starts_with("woman") ? "woman" : "man";
        const auto colour = robe(k, atlasName);
        ASSERT_NE(std::get<0>(colour), -1) << "his own picture is painted with the atlas's pieces";
        EXPECT_TRUE(worn.emplace(std::pair{atlasName, colour}, k).second) << "dressed as " << worn[{atlasName, colour}];
    }
    // And the game's list gives each kind a picture of its own.
    const auto game = nlohmann::json::parse(e2e::slurp(fs::path(MIRAGE_SOURCE_DIR) / "data/Image/NPC/Parts/NPCList.json"));
    std::map<std::string, std::string> pictures;
    for (auto& [kind, entry] : game.items())
        EXPECT_TRUE(pictures.emplace(entry.value("sprite", ""), kind).second) << kind << " is drawn from " << pictures[entry.value("sprite", "")] << "'s picture";
}

// Each bust layer is a picture of its own at the size its sheet stores: the face and the closed
// eyes, laid at their places in the shared frame, fall on the head the body layer paints, so the
// box's stack reads as one face; a speaker's colours are his look's.
TEST_F(ArtGenerator, BustLayersArePicturesOfTheirOwnThatStackIntoOneFace) {
    write(tables() / "Looks.json", R"({"families": {}, "unarmed": [],
        "looks": {"lila": {"skin": "d8a878", "hair": "3a2014", "cloth": "2060c0", "trim": "f0d8a0"}},
        "busts": {"lila-hood": {"look": "lila", "hair": "hood"}}})");
    // Two speakers sharing one frame's geometry: the hooded one and one with no row of the table.
    std::string frames, index;
    const char* layers[][5] = {{"body", "240", "300", "20", "20"}, {"face", "90", "70", "95", "40"}, {"blink", "90", "30", "95", "65"}};
    int n = 0;
    for (const char* who : {"lila-hood-sad", "stranger-default"})
        for (auto& l : layers) {
            frames += std::string(n ? "," : "") + R"({"x": 0, "y": 0, "width": )" + l[1] + R"(, "height": )" + l[2] + R"(, "sourceX": )" +
                      l[3] + R"(, "sourceY": )" + l[4] + R"(, "sourceWidth": 280, "sourceHeight": 320})";
            index += std::string(n ? "," : "") + "\"" + who + "-" + l[0] + "\": " + std::to_string(n + 1);
            ++n;
        }
    frames += R"(,{"x": 0, "y": 0, "width": 70, "height": 110, "sourceX": 190, "sourceY": 180, "sourceWidth": 280, "sourceHeight": 320})";
    index += ",\"dagger-kecil-sad\": " + std::to_string(++n);
    write(data() / "Image/HUD/bust/sprite1.json", R"({"sheet": {"frames": [)" + frames + R"(]}, "frameIndex": {)" + index + "}}");
    ASSERT_EQ(generate(), 0);
    EXPECT_FALSE(fs::exists(out() / "Image/HUD/bust/sprite1.png")) << "the box reads each frame from its own file";
    auto layer = [&](const std::string& name) { return e2e::readPicture(out() / "Image/HUD/bust" / (name + ".png")); };
    const e2e::Picture body = layer("lila-hood-sad-body"), face = layer("lila-hood-sad-face"), blink = layer("lila-hood-sad-blink");
    const e2e::Picture dagger = layer("dagger-kecil-sad"), other = layer("stranger-default-body");
    ASSERT_EQ(body.w, 240);
    ASSERT_EQ(body.h, 300);
    ASSERT_EQ(face.w, 90);
    ASSERT_EQ(face.h, 70);
    ASSERT_EQ(blink.h, 30);
    ASSERT_EQ(dagger.w, 70);
    ASSERT_EQ(other.w, 240);
    auto opaque = [](const Uint8* p) { return p[3] > 200; };
    // Every drawn pixel of the face and the closed eyes lies over the body's head, not beside it.
    for (const auto& [pic, ox, oy] : std::vector<std::tuple<const e2e::Picture*, int, int>>{{&face, 95, 40}, {&blink, 95, 65}}) {
        int drawn = 0, off = 0;
        for (int y = 0; y < pic->h; ++y)
            for (int x = 0; x < pic->w; ++x)
                if (opaque(pic->at(x, y))) {
                    ++drawn;
                    off += !opaque(body.at(x + ox - 20, y + oy - 20));
                }
        EXPECT_GT(drawn, 100) << "the layer is drawn";
        EXPECT_EQ(off, 0) << "pixels of a face layer fall beside the head";
    }
    // The chest wears the look's cloth (blue), the other speaker colours of his own.
    const Uint8* chest = body.at(120, 270);
    EXPECT_GT(chest[2], chest[0] + 40) << "Lila's cloth is her look's blue";
    const Uint8* otherChest = other.at(120, 270);
    EXPECT_TRUE(opaque(otherChest));
    EXPECT_NE(std::vector<Uint8>(chest, chest + 3), std::vector<Uint8>(otherChest, otherChest + 3));
    int daggerPixels = 0;
    for (int y = 0; y < dagger.h; ++y)
        for (int x = 0; x < dagger.w; ++x) daggerPixels += opaque(dagger.at(x, y));
    EXPECT_GT(daggerPixels, 150) << "the hero's dagger is drawn";
}

// What a place, a language or a frame rate asks for is made from the data: the HUD's sheets in
// Japanese and at 30 frames a second, the tiles a story scene lays by their own names, the loading
// picture each place row names.
TEST_F(ArtGenerator, EverySheetAndPictureThePlacesAndLanguagesAskForIsMade) {
    write(data() / "Image/HUD/HUD.json", R"({"frames": [{"x": 0, "y": 0, "width": 16, "height": 16, "name": "button"}]})");
    write(data() / "Image/City/somewhere/map.json",
          R"({"building": [], "background": [{"section": "1", "pattern": [{"name": "desert"}, {"name": "sand-cave-02", "x": 0}]}]})");
    write(data() / "Text/TownList.json", R"({"somewhere": {"name": "somewhere", "onLoadingName": "far-town", "bgm": "city_far"}})");
    ASSERT_EQ(generate(), 0);
    for (const char* p : {"Image/HUD/HUD.png", "Image/HUD/HUDjap.png", "Image/HUD/HUDSD.png", "Image/HUD/HUDSDjap.png",
                          "Image/Background/tile/desert.png", "Image/Background/tile/sand-cave-02.png", "Image/Loading/far-town.png",
                          "Audio/bgm/city_far.ogg"})
        EXPECT_TRUE(fs::exists(out() / p)) << p;
    const e2e::Picture tile = e2e::readPicture(out() / "Image/Background/tile/desert.png");
    ASSERT_EQ(tile.w, 256);
    // A tile laid beside itself shows no seam: its opposite edges match as closely as neighbouring columns.
    double seam = 0, inside = 0;
    for (int y = 0; y < tile.h; ++y)
        for (int k = 0; k < 3; ++k) {
            seam += std::abs(tile.at(0, y)[k] - tile.at(tile.w - 1, y)[k]);
            inside += std::abs(tile.at(tile.w / 2, y)[k] - tile.at(tile.w / 2 - 1, y)[k]);
        }
    EXPECT_LT(seam, inside * 3 + tile.h * 3) << "the tile's left and right edges do not meet";
    const e2e::Picture loading = e2e::readPicture(out() / "Image/Loading/far-town.png");
    EXPECT_EQ(loading.w, 568);
    EXPECT_EQ(loading.h, 360);
}

// The eating contest's pictures show what they are: a dish empties bite by bite (its stew shrinks
// from the full plate to none), the chilli is red, the result is written in the winner's gold.
TEST_F(ArtGenerator, TheEatingContestsDishesEmptyBiteByBiteAndItsWordsAreWritten) {
    std::string frames, index;
    int n = 0;
    auto frame = [&](const std::string& name, int x, int w, int h) {
        frames += std::string(n ? "," : "") + "{\"x\": " + std::to_string(x) + ", \"y\": 0, \"width\": " + std::to_string(w) +
                  ", \"height\": " + std::to_string(h) + "}";
        index += std::string(n ? "," : "") + "\"" + name + "\": " + std::to_string(n + 1);
        ++n;
    };
    for (int i = 0; i < 4; ++i) frame(std::string("pedes-tingkat-02-") + static_cast<char>('a' + i), 100 * i, 98, 92);
    frame("cabe", 400, 24, 24);
    frame("YOU-WIN", 430, 400, 160);
    write(data() / "Image/MiniGame/EatingContest/asset.json", R"({"sheet": {"frames": [)" + frames + R"(]}, "frameIndex": {)" + index + "}}");
    ASSERT_EQ(generate(), 0);
    const e2e::Picture pic = e2e::readPicture(out() / "Image/MiniGame/EatingContest/asset.png");
    ASSERT_GT(pic.w, 0);
    auto count = [&](int x0, int w, int h, auto&& is) {
        int k = 0;
        for (int y = 0; y < h; ++y)
            for (int x = x0; x < x0 + w; ++x) k += is(pic.at(x, y));
        return k;
    };
    // Stew: opaque, red well above green and blue; the bowl is pale.
    auto stew = [](const Uint8* p) { return p[3] > 200 && p[0] > 120 && p[0] > p[1] + 60 && p[0] > p[2] + 60; };
    std::vector<int> left;
    for (int i = 0; i < 4; ++i) left.push_back(count(100 * i, 98, 92, stew));
    for (int i = 0; i + 1 < 4; ++i) EXPECT_GT(left[i], left[i + 1]) << "the dish after bite " << i << " holds no less";
    EXPECT_GT(left[0], 600) << "a full dish";
    EXPECT_EQ(left[3], 0) << "an empty dish";
    EXPECT_GT(count(400, 24, 24, stew), 40) << "the chilli is red";
    auto gold = [](const Uint8* p) { return p[3] > 200 && p[0] > 180 && p[1] > 140 && p[2] < 140; };
    EXPECT_GT(count(430, 400, 160, gold), 2000) << "the win is written in gold";
}

// The player's bars fill in their colours, as the tutorial tells: red for life, blue for strength;
// a wide button is a plate for its label, with no round glyph where the words go.
TEST_F(ArtGenerator, TheLifeAndStrengthBarsFillRedAndBlueAndAWideButtonLeavesItsLabelClear) {
    write(data() / "Image/HUD/HUD.json",
          R"({"frames": [{"x": 0, "y": 0, "width": 100, "height": 10, "name": "red-bar"},
                         {"x": 0, "y": 20, "width": 100, "height": 10, "name": "blue-bar"},
                         {"x": 0, "y": 40, "width": 120, "height": 30, "name": "dialog-option"}]})");
    ASSERT_EQ(generate(), 0);
    const e2e::Picture pic = e2e::readPicture(out() / "Image/HUD/HUD.png");
    ASSERT_GT(pic.w, 0);
    auto mean = [&](int y0, int h, int k) {
        double sum = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = 10; x < 90; ++x) sum += pic.at(x, y)[k];
        return sum / (80.0 * h);
    };
    EXPECT_GT(mean(2, 6, 0), mean(2, 6, 2) + 80) << "the life bar is red";
    EXPECT_GT(mean(22, 6, 2), mean(22, 6, 0) + 80) << "the strength bar is blue";
    // The label's middle is one even plate: the same dark colour across, no ring or glyph in it.
    const Uint8* left = pic.at(30, 55);
    for (int x = 30; x < 90; ++x) {
        const Uint8* p = pic.at(x, 55);
        EXPECT_GT(p[3], 200) << "the plate covers what is behind the label at " << x;
        EXPECT_LT(std::abs(p[0] - left[0]) + std::abs(p[1] - left[1]) + std::abs(p[2] - left[2]), 12) << "a mark on the label's plate at " << x;
    }
}

// The title's round links are icons, not faces: the rating link holds a gold star, the social page's
// and the licence's their own marks; none shows the skin of a face.
TEST_F(ArtGenerator, TheTitlesRoundLinksAreIconsNotFaces) {
    write(data() / "Title/title.json", R"({"frames": [{"x": 0, "y": 0, "width": 72, "height": 67, "name": "rate-icon"},
                                                      {"x": 80, "y": 0, "width": 54, "height": 54, "name": "fb-icon"},
                                                      {"x": 140, "y": 0, "width": 58, "height": 65, "name": "eula-icon"}]})");
    ASSERT_EQ(generate(), 0);
    const e2e::Picture pic = e2e::readPicture(out() / "Title/title.png");
    ASSERT_GT(pic.w, 0);
    const Uint8* star = pic.at(36, 33);
    EXPECT_TRUE(star[0] > 200 && star[1] > 160 && star[2] < 140) << "the rating link's middle is its gold star";
    // A face's skin: warm, its blue well above a gold's.
    auto skin = [](const Uint8* p) { return p[3] > 200 && p[0] > 150 && p[2] > 100 && p[2] < p[1] && p[1] < p[0] - 20; };
    for (int x0 : {0, 80, 140}) {
        int faces = 0;
        for (int y = 0; y < 54; ++y)
            for (int x = x0; x < x0 + 54; ++x) faces += skin(pic.at(x, y));
        EXPECT_LT(faces, 20) << "the link at " << x0 << " shows a face";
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

namespace {

// The tables a meal is eaten at are tables with dishes on them, not houses with doors, whatever their size.
TEST_F(ArtGenerator, AMealTableIsATableWithItsDishesNotAHouse) {
    const std::vector<std::string> tables{"resto-meja1", "zuhal-inn-meja", "hide2-meja"};
    std::string records = R"({"name": "zuhal-rumah1", "x": 0, "y": 0, "width": 160, "height": 80, "section": "1"})";
    for (const auto& t : tables) records += R"(, {"name": ")" + t + R"(", "x": 200, "y": 0, "width": 160, "height": 80, "section": "1"})";
    write(data() / "Image/City/town/town.json", R"({"width": 800, "height": 600, "section": {"1": {"x": 0, "y": 0, "width": 800, "height": 600}},
        "building": [)" + records + "]}");
    ASSERT_EQ(generate(), 0);
    // A house's door is its darkest brown; a plate is near white.
    const auto count = [](const e2e::Picture& pic, auto&& is) {
        int n = 0;
        for (int y = 0; y < pic.h; ++y)
            for (int x = 0; x < pic.w; ++x)
                if (pic.at(x, y)[3] > 200 && is(pic.at(x, y))) ++n;
        return n;
    };
    const auto doorDark = [](const Uint8* p) { return p[0] < 0x48 && p[1] < 0x30 && p[2] < 0x20; };
    const auto plate = [](const Uint8* p) { return p[0] > 0xe8 && p[1] > 0xe4 && p[2] > 0xd8; };
    const e2e::Picture house = e2e::readPicture(out() / "Image/Building/zuhal-rumah1.png");
    ASSERT_GT(house.w, 0);
    ASSERT_GT(count(house, doorDark), 20) << "the house has its door";
    for (const auto& t : tables) {
        SCOPED_TRACE(t);
        const e2e::Picture pic = e2e::readPicture(out() / "Image/Building" / (t + ".png"));
        ASSERT_GT(pic.w, 0);
        EXPECT_EQ(count(pic, doorDark), 0) << "a table has no door";
        EXPECT_GT(count(pic, plate), 40) << "the meal's plates are on it";
    }
}

} // namespace

namespace {

// A keeper's stall carries a board over its awning that shows what he sells, one picture a ware;
// a plain market stall has none.
TEST_F(ArtGenerator, AShopStallsBoardShowsWhatItsKeeperSells) {
    const std::vector<std::string> wares{"potion", "weapon", "armor", "food", "ring", "goods"};
    std::string records = R"({"name": "decor-desert-stall-0", "x": 0, "y": 0, "width": 170, "height": 140, "section": "1"})";
    for (const auto& w : wares)
        records += R"(, {"name": "decor-desert-shopstall-0-)" + w + R"(", "x": 200, "y": 0, "width": 170, "height": 140, "section": "1"})";
    write(data() / "Image/City/town/town.json", R"({"width": 800, "height": 600, "section": {"1": {"x": 0, "y": 0, "width": 800, "height": 600}},
        "building": [)" + records + "]}");
    ASSERT_EQ(generate(), 0);
    // The board: the middle third of the picture's top strip, above the awning.
    const auto board = [](const e2e::Picture& pic, int* drawn) {
        std::string px;
        *drawn = 0;
        for (int y = 0; y < pic.h * 11 / 100; ++y)
            for (int x = pic.w * 37 / 100; x < pic.w * 63 / 100; ++x) {
                const Uint8* p = pic.at(x, y);
                px.append(reinterpret_cast<const char*>(p), 4);
                *drawn += p[3] > 128;
            }
        return px;
    };
    int drawn = 0;
    const e2e::Picture plain = e2e::readPicture(out() / "Image/Building/decor-desert-stall-0.png");
    ASSERT_GT(plain.w, 0);
    board(plain, &drawn);
    EXPECT_EQ(drawn, 0) << "a plain stall has no board";
    std::map<std::string, std::string> boards;
    for (const auto& w : wares) {
        SCOPED_TRACE(w);
        const e2e::Picture pic = e2e::readPicture(out() / "Image/Building" / ("decor-desert-shopstall-0-" + w + ".png"));
        ASSERT_GT(pic.w, 0);
        boards[w] = board(pic, &drawn);
        EXPECT_GT(drawn * 2, static_cast<int>(boards[w].size() / 4)) << "the board stands over the awning";
    }
    for (size_t i = 0; i < wares.size(); ++i)
        for (size_t j = i + 1; j < wares.size(); ++j) EXPECT_NE(boards[wares[i]], boards[wares[j]]) << wares[i] << " and " << wares[j];
}

} // namespace
