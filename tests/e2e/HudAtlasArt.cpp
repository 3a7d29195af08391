// The made HUD atlas says what its controls do: each state of a settings switch
// is a picture of its own that shows something, no two states look alike, and
// every button carries its icon, in every language's sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Picture.h"
#include "platform/BuildPaths.h"

namespace hud_atlas_art {

namespace fs = std::filesystem;

struct Cell {
    int x = 0, y = 0, w = 0, h = 0;
};

std::map<std::string, Cell> cellsOf(const fs::path& descriptor) {
    std::ifstream in(descriptor, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const auto j = nlohmann::json::parse(s.str(), nullptr, false);
    std::map<std::string, Cell> out;
    if (!j.is_object() || !j.contains("frameIndex")) return out;
    const auto& frames = j["sheet"]["frames"];
    for (auto& [name, index] : j["frameIndex"].items()) {
        const auto& f = frames.at(index.get<size_t>() - 1);
        out[name] = {f["x"].get<int>(), f["y"].get<int>(), f["width"].get<int>(), f["height"].get<int>()};
    }
    return out;
}

int distance(const Uint8* a, const Uint8* b) { return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]); }

// The share of two cells' pixels that differ plainly (in colour or in being drawn at all).
double differingShare(const e2e::Picture& pic, const Cell& a, const Cell& b) {
    const int w = std::min(a.w, b.w), h = std::min(a.h, b.h);
    int differ = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Uint8 *p = pic.at(a.x + x, a.y + y), *q = pic.at(b.x + x, b.y + y);
            differ += std::abs(p[3] - q[3]) > 96 || (p[3] > 128 && q[3] > 128 && distance(p, q) > 90);
        }
    return static_cast<double>(differ) / std::max(1, w * h);
}

// The commonest colour of the cell's inner part (its face), and the box of the pixels that stand
// out from it there (the icon or mark drawn on the face); the box is empty when nothing does.
struct Mark {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, pixels = 0;
    int span() const { return x1 < x0 ? 0 : std::max(x1 - x0 + 1, y1 - y0 + 1); }
};
Mark markOn(const e2e::Picture& pic, const Cell& c, bool round) {
    auto inside = [&](int x, int y) {
        const double dx = (x + 0.5 - c.w / 2.0) / (c.w / 2.0), dy = (y + 0.5 - c.h / 2.0) / (c.h / 2.0);
        // A round button's face within its ring; a plate's within its rim.
        return round ? dx * dx + dy * dy < 0.72 * 0.72 : std::abs(dx) < 0.85 && std::abs(dy) < 0.7;
    };
    std::map<int, int> counts;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if (inside(x, y)) {
                const Uint8* p = pic.at(c.x + x, c.y + y);
                ++counts[(p[0] / 24) << 16 | (p[1] / 24) << 8 | (p[2] / 24)];
            }
    const int face = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    const Uint8 faceRgb[3] = {static_cast<Uint8>((face >> 16) * 24 + 12), static_cast<Uint8>(((face >> 8) & 255) * 24 + 12),
                              static_cast<Uint8>((face & 255) * 24 + 12)};
    Mark m;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const Uint8* p = pic.at(c.x + x, c.y + y);
            if (!inside(x, y) || p[3] < 128 || distance(p, faceRgb) < 120) continue;
            ++m.pixels;
            m.x0 = std::min(m.x0, x), m.y0 = std::min(m.y0, y), m.x1 = std::max(m.x1, x), m.y1 = std::max(m.y1, y);
        }
    return m;
}

// The settings page's switches, by the frames each state shows.
const std::vector<std::pair<std::string, std::vector<std::string>>> kSwitches = {
    {"Vibration", {"vibrate-off", "vibrate-on"}},
    {"Maximum Quality", {"quality-off", "quality-on"}},
    {"Language", {"zj. bahasa/japan", "zj. bahasa/english", "zj. bahasa/indonesia"}},
    {"Dialog Speed", {"dialog-slow", "dialog-normal", "dialog-fast"}},
    {"Clean Install", {"reset-off", "reset-on"}},
};

// The HUD's buttons a player taps, idle and pressed.
const std::vector<std::string> kButtons = {
    "ze. panel save/save-button", "ze. panel save/save-button-on-click", "actions/buy", "actions/buy-click", "actions/portal",
    "actions/portal-click", "actions/NPC", "actions/NPC-click", "actions/searchable", "actions/searchable-click", "actions/attack",
    "actions/attack-click", "Improved HUD/pick-up-button", "Improved HUD/pick-up-button-selected", "player-icon", "player-icon-click",
    "zd. back to zared/zared-button", "zd. back to zared/zared-button-on-click", "zf. backbutton/back-button",
    "zf. backbutton/back-button-on-click", "close", "close-click", "world-map/NPC-button", "world-map/dungeon-button",
    "world-map/treasure-button",
};

class HudAtlasArt : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        cells = cellsOf(fs::path(MIRAGE_DATA_DIR) / "Image/HUD/HUD.json");
        pic = e2e::readPicture(fs::path(platform::builtArtDir()) / "Image/HUD" / (std::string("HUD") + GetParam() + ".png"));
        ASSERT_GT(pic.w, 0) << "the sheet is painted";
    }
    std::map<std::string, Cell> cells;
    e2e::Picture pic;
};

TEST_P(HudAtlasArt, EverySwitchStateShowsAMarkAndNoTwoStatesLookAlike) {
    std::vector<std::pair<std::string, Cell>> states;
    std::string failures;
    for (auto& [which, frames] : kSwitches)
        for (auto& f : frames) {
            ASSERT_TRUE(cells.count(f)) << which << ": the atlas has no frame " << f;
            const Mark m = markOn(pic, cells[f], false);
            if (m.span() < cells[f].h / 2)
                failures += "  " + which + " " + f + " shows nothing on its plate (its mark spans " + std::to_string(m.span()) + " px)\n";
            states.emplace_back(which + " " + f, cells[f]);
        }
    for (size_t i = 0; i < states.size(); ++i)
        for (size_t k = i + 1; k < states.size(); ++k) {
            const double share = differingShare(pic, states[i].second, states[k].second);
            if (share < 0.06)
                failures += "  " + states[i].first + " and " + states[k].first + " look alike (" +
                            std::to_string(static_cast<int>(share * 100)) + "% of pixels differ)\n";
        }
    EXPECT_TRUE(failures.empty()) << states.size() << " switch states checked; failing:\n" << failures;
}

TEST_P(HudAtlasArt, EveryButtonCarriesItsIcon) {
    std::string failures;
    for (auto& b : kButtons) {
        ASSERT_TRUE(cells.count(b)) << "the atlas has no frame " << b;
        const Cell& c = cells[b];
        const Mark m = markOn(pic, c, true);
        // A dot in the middle is no icon: the icon spans a third of the button.
        if (m.span() * 3 < std::min(c.w, c.h))
            failures += "  " + b + ": its icon spans " + std::to_string(m.span()) + " of " + std::to_string(std::min(c.w, c.h)) + " px\n";
    }
    EXPECT_TRUE(failures.empty()) << kButtons.size() << " buttons checked; failing:\n" << failures;
}

// The dial's moon is its light alone: a dark disc painted for its bite shows on the sky
// while the day fades into night.
TEST_P(HudAtlasArt, TheDialsMoonIsALightCrescentOnNothing) {
    ASSERT_TRUE(cells.count("day-night/moon")) << "the atlas has the dial's moon";
    const Cell& c = cells["day-night/moon"];
    int light = 0, dark = 0;
    for (int y = c.y; y < c.y + c.h; ++y)
        for (int x = c.x; x < c.x + c.w; ++x) {
            const Uint8* p = pic.at(x, y);
            if (p[3] < 128) continue;
            (p[0] + p[1] + p[2] > 3 * 150 ? light : dark)++;
        }
    EXPECT_GT(light, c.w * c.h / 20) << "the moon is drawn";
    EXPECT_EQ(dark, 0) << "dark pixels drawn beside the moon";
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, HudAtlasArt, ::testing::Values("", "jap", "SD", "SDjap"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return *i.param ? std::string(i.param) : std::string("default"); });

} // namespace hud_atlas_art
