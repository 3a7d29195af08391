// Every text a screen shows reads against what is painted behind it: in each
// language, at 1136x640, the contrast between a text's colour and the pixels
// around its glyphs is at least 4.5:1. The pixels are the screenshot's; a
// text's box and colour are the probe's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "MirageRun.h"
#include "Picture.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

constexpr double kScale = 2; // 1136x640 shows the 568x320 content area at twice its size

double channel(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double luminance(double r, double g, double b) { return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b); }
double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct Reading {
    std::string text;
    double ratio;
};

// The contrast of each visible text: its colour against the median of the pixels in its box that are
// not its own glyphs (those far from its colour). A box with hardly any such pixel is a text on its own
// colour: 1:1.
std::vector<Reading> readings(const Json& display, const e2e::Picture& shot) {
    std::vector<Reading> out;
    std::function<void(const Json&, double)> walk = [&](const Json& n, double alpha) {
        if (!n.value("visible", true)) return;
        alpha *= n.value("alpha", 1.0);
        if (alpha < 0.5) return;
        if (n.contains("children"))
            for (auto& c : n["children"]) walk(c, alpha);
        if (!n.contains("text") || !n.contains("color") || !n.contains("bounds")) return;
        std::string text = n["text"];
        if (text.find_first_not_of(" \n") == std::string::npos) return;
        const auto& b = n["bounds"];
        const int x0 = std::max(0, static_cast<int>(b["xMin"].get<double>() * kScale)), x1 = std::min(shot.w, static_cast<int>(b["xMax"].get<double>() * kScale));
        const int y0 = std::max(0, static_cast<int>(b["yMin"].get<double>() * kScale)), y1 = std::min(shot.h, static_cast<int>(b["yMax"].get<double>() * kScale));
        if (x1 - x0 < 4 || y1 - y0 < 4) return; // off screen
        const auto& c = n["color"];
        const double r = c[0], g = c[1], bl = c[2], ink = luminance(r, g, bl);
        std::vector<double> behind;
        int all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Uint8* p = shot.at(x, y);
                const double pr = p[0] / 255.0, pg = p[1] / 255.0, pb = p[2] / 255.0;
                ++all;
                if (std::hypot(pr - r, pg - g, pb - bl) > 0.3) behind.push_back(luminance(pr, pg, pb));
            }
        double ratio = 1;
        if (behind.size() * 10 >= static_cast<size_t>(all)) {
            std::nth_element(behind.begin(), behind.begin() + static_cast<long>(behind.size() / 2), behind.end());
            ratio = contrast(ink, behind[behind.size() / 2]);
        }
        out.push_back({text, ratio});
    };
    walk(display, 1.0);
    return out;
}

struct Screen {
    const char* what;
    std::vector<std::string> args;
    std::function<std::string(const std::string& lang)> timeline;
    long frame;
};

class Readability : public e2e::Scenario, public ::testing::WithParamInterface<std::tuple<size_t, const char*>> {
protected:
    static const std::vector<Screen>& screens() {
        static const std::vector<Screen> s = {
            {"the title", {"--set", "gameMode=menu"}, [](const std::string&) { return std::string(); }, 299},
            {"the New Game confirmation", {"--set", "gameMode=menu"},
             [](const std::string& l) { return std::string(l == "2" ? "60 tap 448 189\n" : "60 tap 448 195\n"); }, 120},
            {"a dialog with choices", {"--set", "gameMode=default", "--set", "sceneCurrent=Tutorial", "--set", "sceneType=Battle"},
             [](const std::string&) {
                 const Json content = Json::array({{{"name", "Hanif"}, {"text", "Which road?"}, {"options", {"The dunes", "The oasis"}}}});
                 // A tap on the box ends the typing; the choices show over the field.
                 return "40 event displayHUD {\"mode\":\"default\"}\n50 event showDialog " +
                        Json{{"npc", "Hanif"}, {"partner", "Zared"}, {"content", content}}.dump() + "\n120 tap 240 290\n";
             },
             180},
        };
        return s;
    }
};

TEST_P(Readability, EveryTextReadsAgainstWhatIsBehindIt) {
    const auto& [index, lang] = GetParam();
    const Screen& s = screens()[index];
    SCOPED_TRACE(std::string(s.what) + " in language " + lang);
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    writeFile(file("in.txt"), s.timeline(lang));
    std::vector<std::string> args{"--headless", "--seed", "7", "--screen", "1136x640", "--set", "isSplashScreen=false", "--set",
                                  std::string("lang=") + lang, "--input", file("in.txt").string(), "--frames", std::to_string(s.frame + 1),
                                  "--dump", dumpArg(s.frame, "d.json", "display,scene.isGameLoaded,scene.TitleScreen,scene.HUD.PopUp"), "--screenshot",
                                  std::to_string(s.frame) + ":" + file("shot.png").string()};
    args.insert(args.end(), s.args.begin(), s.args.end());
    auto r = run(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json d = json("d.json");
    const e2e::Picture shot = e2e::readPicture(file("shot.png"));
    ASSERT_EQ(shot.w, 1136);
    const auto all = readings(d["display"], shot);
    ASSERT_GE(all.size(), 2u) << "the screen shows its texts";
    if (index == 1) {
        EXPECT_EQ(d["scene"]["HUD"]["PopUp"]["kind"], "confirmation");
        EXPECT_EQ(d["scene"]["HUD"]["PopUp"]["open"], true);
    }
    if (index == 2) {
        int choices = 0;
        // A rich text lays out word by word.
        for (auto& reading : all) choices += reading.text == "dunes" || reading.text == "oasis";
        EXPECT_EQ(choices, 2) << "both choices show";
    }

    for (auto& reading : all) EXPECT_GE(reading.ratio, 4.5) << "\"" << reading.text << "\" reads at " << reading.ratio << ":1";
}

std::string screenName(const ::testing::TestParamInfo<Readability::ParamType>& i) {
    static const char* names[] = {"Title", "NewGameConfirmation", "DialogWithChoices"};
    return std::string(names[std::get<0>(i.param)]) + "_" + std::get<1>(i.param);
}

INSTANTIATE_TEST_SUITE_P(Screens, Readability, ::testing::Combine(::testing::Range<size_t>(0, 3), ::testing::Values("0", "1", "2")),
                         screenName);

} // namespace
