// People stand one height on screen, whoever they are: the hero, an ally, a townswoman, a bandit and
// soldiers of the made sheets, each measured from its painted pixels at the scale the game draws its
// sheet, come within a few units of one another; a child stays smaller and a beast keeps its kind's size.
// Townsfolk put together from parts stand as tall, their feet on the shadow under them.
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

Json sourceJson(const fs::path& rel) { return Json::parse(std::ifstream(fs::path(MIRAGE_SOURCE_DIR) / "data" / rel)); }

struct Stood {
    double height = 0; // from the top of the head to the soles, in game units
    double foot = 0;   // the soles' line below the person's place, where the game lays his shadow
};

// A townsman of parts as the game stacks his front side: each part's cell drawn at two thirds around
// its place, the head the stats show first and not the other.
Stood partedPerson(const std::string& kind) {
    const Json list = sourceJson("Image/NPC/Parts/NPCList.json");
    const Json& entry = list.at(kind);
    std::string module = entry.at("sheet");
    std::replace(module.begin(), module.end(), '.', '/');
    const Json atlas = sourceJson(module + ".json");
    const Json stats = sourceJson("Image/NPC/" + kind + "/stats.json")["otherStats"];
    const std::string hidden = stats["heads"].value("default", "side") == "side" ? "head-face" : "head-side";
    const e2e::Picture pic = e2e::readPicture(fs::path(MIRAGE_BINARY).parent_path() / "art" / entry.at("sprite").get<std::string>());
    EXPECT_GT(pic.w, 0) << kind << "'s parts are painted";
    constexpr double kScale = 0.67;
    double top = 1e9, foot = -1e9;
    for (const auto& name : stats["parts"]["front"]) {
        if (name == hidden || !atlas["frameIndex"].contains(name)) continue;
        const Json& f = atlas["sheet"]["frames"][atlas["frameIndex"][name].get<size_t>() - 1];
        const Json& place = atlas["relativePosition"][stats["parts"]["type"].get<std::string>()][name.get<std::string>()];
        const int x0 = f["x"], y0 = f["y"], w = f["width"], h = f["height"];
        for (int y = y0; y < std::min(pic.h, y0 + h); ++y)
            for (int x = x0; x < std::min(pic.w, x0 + w); ++x)
                if (pic.at(x, y)[3] > 128) {
                    const double fy = place["y"].get<double>() + (y - y0 - h / 2.0) * kScale;
                    top = std::min(top, fy);
                    foot = std::max(foot, fy + kScale);
                }
    }
    return {foot - top, foot};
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
    // One of each atlas of parts: a man, a woman, a rebel and a woman of the rebels.
    for (const char* kind : {"man-1", "woman-1", "rebel-1", "rebel-2"}) {
        const Stood p = partedPerson(kind);
        EXPECT_NEAR(p.height, h, 0.1 * h) << kind << " stands " << p.height << " units tall beside the hero's " << h;
        EXPECT_NEAR(p.foot, 0, 3) << kind << "'s soles are " << p.foot << " units below his shadow";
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
