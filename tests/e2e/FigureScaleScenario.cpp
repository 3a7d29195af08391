// People stand one height on screen, whoever they are: the hero, an ally, a townswoman, a bandit and
// soldiers of the made sheets, each measured from its painted pixels at the scale the game draws its
// sheet, come within a few units of one another; a child stays smaller and a beast keeps its kind's size.
#include <algorithm>
#include <fstream>

#include "MirageRun.h"
#include "Picture.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct Sheet {
    const char* folder;   // under Image/
    const char* sequence; // a standing pose
    double drawnAt;       // the scale the game draws the sheet at
};

// The painted height of the first frame of `sequence`, in game units on screen.
double heightOnScreen(const Sheet& s) {
    const fs::path art = fs::path(MIRAGE_BINARY).parent_path() / "art" / "Image" / s.folder;
    const Json d = Json::parse(std::ifstream(fs::path(MIRAGE_SOURCE_DIR) / "data" / "Image" / s.folder / "sprite.json"));
    int first = 0;
    for (auto& q : d["sequenceData"])
        if (q["name"] == s.sequence) first = q.contains("frames") ? q["frames"][0].get<int>() : q["start"].get<int>();
    EXPECT_GT(first, 0) << s.folder << " has no " << s.sequence;
    if (first == 0) return 0;
    const Json& f = d["sheet"]["frames"][static_cast<size_t>(first - 1)];
    const e2e::Picture pic = e2e::readPicture(art / "sprite.png");
    EXPECT_GT(pic.w, 0) << s.folder;
    if (pic.w == 0) return 0;
    const int x0 = static_cast<int>(f["x"].get<double>()), y0 = static_cast<int>(f["y"].get<double>());
    const int x1 = std::min(pic.w, static_cast<int>(x0 + f["width"].get<double>())), y1 = std::min(pic.h, static_cast<int>(y0 + f["height"].get<double>()));
    // Rows that hold the figure (a neighbour's stray pixel at the cell's edge adds a row, not a height).
    int rows = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (pic.at(x, y)[3] > 128) {
                ++rows;
                break;
            }
    return rows * s.drawnAt;
}

TEST(FigureScale, PeopleOfEverySheetStandOneHeightAndChildrenAndBeastsKeepTheirOwn) {
    const Sheet hero{"Player/Battle", "stand-left", 0.67};
    const double h = heightOnScreen(hero);
    ASSERT_GT(h, 40) << "the hero is drawn";
    const Sheet people[] = {{"Player/City", "stand-left", 0.67}, {"Ally/jameel", "idle-left", 0.67}, {"NPC/sanaz", "idle", 0.67},
                            {"NPC/raees", "idle", 0.67},         {"Enemy/bandit", "idle", 1},        {"Enemy/soldier", "idle", 1},
                            {"Enemy/pikeman", "idle", 1}};
    for (const auto& p : people) {
        const double other = heightOnScreen(p);
        EXPECT_NEAR(other, h, 0.1 * h) << p.folder << " stands " << other << " units tall beside the hero's " << h;
    }
    const double child = heightOnScreen({"NPC/kid-1", "idle", 0.67});
    EXPECT_GT(child, 0.4 * h);
    EXPECT_LT(child, 0.85 * h) << "a child stands as tall as the hero";
    // A beast is painted by its kind, not to a person's height.
    const double armadillo = heightOnScreen({"Enemy/armadillo", "idle", 1});
    EXPECT_GT(armadillo, 0);
    EXPECT_GT(std::abs(armadillo - h), 0.1 * h) << "the armadillo was painted to a person's height";
}

} // namespace
