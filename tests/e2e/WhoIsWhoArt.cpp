// Who is who on screen: in the made sheets no townsperson wears the hero's blue or
// Jameel's green, the tutorial's guards do not wear Jameel's green, and at the siege
// Jameel, the rebels and the Sultan's guards are dressed apart.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Picture.h"
#include "platform/BuildPaths.h"

namespace who_is_who_art {

namespace fs = std::filesystem;

struct Rgb {
    int r = 0, g = 0, b = 0;
};
// How far apart two colours look: their distance in CIE L*a*b* (a grey and a green of one lightness are far).
double apart(const Rgb& x, const Rgb& y) {
    auto lab = [](const Rgb& c) {
        auto lin = [](int v) { const double s = v / 255.0; return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4); };
        const double r = lin(c.r), g = lin(c.g), b = lin(c.b);
        const double X = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.9505, Y = 0.2126 * r + 0.7152 * g + 0.0722 * b,
                     Z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.089;
        auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
        return std::array<double, 3>{116 * f(Y) - 16, 500 * (f(X) - f(Y)), 200 * (f(Y) - f(Z))};
    };
    const auto a = lab(x), b = lab(y);
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}
std::string hex(const Rgb& c) {
    char s[8];
    std::snprintf(s, sizeof s, "%02x%02x%02x", c.r, c.g, c.b);
    return s;
}

// The colour a figure sheet shows most of: its clothes (skin, hair and steel are smaller).
Rgb dressOf(const fs::path& sheet) {
    const e2e::Picture p = e2e::readPicture(sheet);
    std::map<int, int> counts;
    for (int i = 0; i < p.w * p.h; ++i) {
        const Uint8* px = &p.px[4 * static_cast<size_t>(i)];
        if (px[3] > 200) ++counts[(px[0] / 16) << 8 | (px[1] / 16) << 4 | (px[2] / 16)];
    }
    if (counts.empty()) return {-1000, -1000, -1000};
    const int top = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    return {(top >> 8) * 16 + 8, ((top >> 4) & 15) * 16 + 8, (top & 15) * 16 + 8};
}

constexpr double kApart = 20; // below this two robes read as one colour at a glance

const fs::path art() { return platform::builtArtDir(); }

TEST(WhoIsWhoArt, NoTownspersonWearsTheHerosBlueOrJameelsGreen) {
    std::ifstream in(fs::path(MIRAGE_SOURCE_DIR) / "tools/artgen/Looks.json");
    std::stringstream s;
    s << in.rdbuf();
    const auto looks = nlohmann::json::parse(s.str())["looks"];
    const Rgb hero = dressOf(art() / "Image/Player/City/sprite.png"), jameel = dressOf(art() / "Image/NPC/jameel/sprite.png");
    size_t checked = 0;
    std::string failures;
    for (const auto& dir : fs::directory_iterator(art() / "Image/NPC")) {
        const std::string who = dir.path().filename().string();
        // A person with a row of his own is a named one (a companion, a djinn, a soldier); the rest are townsfolk.
        bool named = false;
        for (auto& [key, row] : looks.items()) named = named || who.find(key) != std::string::npos;
        for (const char* sheet : {"sprite.png", "parts.png"}) {
            if (named || !fs::exists(dir.path() / sheet)) continue;
            ++checked;
            const Rgb dress = dressOf(dir.path() / sheet);
            if (apart(dress, hero) < kApart) failures += "  " + who + "/" + sheet + " wears " + hex(dress) + ", the hero's " + hex(hero) + "\n";
            if (apart(dress, jameel) < kApart) failures += "  " + who + "/" + sheet + " wears " + hex(dress) + ", Jameel's " + hex(jameel) + "\n";
        }
    }
    EXPECT_GT(checked, 80u) << "the townsfolk's sheets are painted";
    EXPECT_TRUE(failures.empty()) << checked << " townsfolk sheets checked; dressed as another:\n" << failures;
}

TEST(WhoIsWhoArt, JameelTheRebelsAndTheSultansGuardsAreDressedApart) {
    // The guards of the tutorial and the siege, the rebels at the siege, and Jameel at both.
    const std::vector<std::pair<std::string, std::string>> sides = {
        {"Jameel", "Image/NPC/jameel/sprite.png"},   {"Jameel fighting", "Image/Ally/jameel/sprite.png"},
        {"a guard", "Image/Enemy/swordman/sprite.png"}, {"a guard standing by", "Image/NPC/swordman/sprite.png"},
        {"a rebel", "Image/NPC/rebel-army/sprite.png"},
    };
    auto side = [](const std::string& who) { return who.substr(0, who.find(' ')); };
    std::string failures;
    for (size_t i = 0; i < sides.size(); ++i)
        for (size_t k = i + 1; k < sides.size(); ++k) {
            if (side(sides[i].first) == side(sides[k].first)) continue;
            const Rgb a = dressOf(art() / sides[i].second), b = dressOf(art() / sides[k].second);
            if (apart(a, b) < kApart)
                failures += "  " + sides[i].first + " (" + hex(a) + ") and " + sides[k].first + " (" + hex(b) + ")\n";
        }
    EXPECT_TRUE(failures.empty()) << "dressed alike:\n" << failures;
}

// The ending's picture paints the cast for the great hall, a picture to each so that the scene
// can fade them out one by one: each is dressed as his portrait in the dialog box, and no two alike.
TEST(WhoIsWhoArt, TheEndingsPaintedCastIsDressedAsTheirPortraitsAndApart) {
    const std::vector<std::pair<std::string, std::string>> cast = {
        {"colored-Jafar", "jafar"}, {"colored-jameel", "jameel"}, {"colored-balir", "balir"},
        {"colored-lila", "lila"},   {"colored-zared", "zared"},   {"colored-dunia", "dunia"},
    };
    std::string failures;
    std::vector<std::pair<std::string, Rgb>> dresses;
    for (const auto& [picture, who] : cast) {
        const Rgb painted = dressOf(art() / "Image/FieldObject/random-object/credit" / (picture + ".png"));
        const Rgb portrait = dressOf(art() / "Image/HUD/bust" / (who + "-angry-body.png"));
        if (apart(painted, portrait) >= kApart)
            failures += "  " + picture + " wears " + hex(painted) + ", " + who + "'s portrait " + hex(portrait) + "\n";
        for (const auto& [other, dress] : dresses)
            if (apart(painted, dress) < kApart) failures += "  " + picture + " and " + other + " both wear " + hex(painted) + "\n";
        dresses.emplace_back(picture, painted);
    }
    EXPECT_TRUE(failures.empty()) << failures;
}

} // namespace who_is_who_art
