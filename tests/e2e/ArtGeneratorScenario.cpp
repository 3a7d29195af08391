// The art generator's output folder holds what it makes: a picture it no
// longer makes leaves, with the folder that held only it; a file it never
// made, or a list line that reaches outside the folder, is left alone.
#include <cstdlib>

#include "MirageRun.h"

namespace {

namespace fs = std::filesystem;

class ArtGenerator : public e2e::Scenario {
protected:
    void SetUp() override {
        Scenario::SetUp();
        fs::create_directories(data() / "Title");
        fs::create_directories(tables());
        write(tables() / "Looks.json", R"({"families": {}, "looks": {}, "unarmed": []})");
        write(tables() / "Images.json", R"({"images": [], "stillEffects": {"names": []}, "tiles": {"names": [], "suffixes": []}})");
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

} // namespace
