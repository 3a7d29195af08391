// The loading screen of a map change, in each of the three languages: its line
// is the dictionary's, drawn in the face of that language. The screenshots are
// kept under the build folder's "screenshots" for a person to look at.
#include "MirageRun.h"

#include <SDL.h>
#include <SDL_image.h>

namespace {

namespace fs = std::filesystem;

class LoadingScreenTexts : public e2e::Scenario {};

// Dark pixels of the text's ink in a rectangle of the picture.
int inkPixels(SDL_Surface* s, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            if (p[0] + p[1] + p[2] < 200) ++n;
        }
    return n;
}

TEST_F(LoadingScreenTexts, AMapChangeShowsTheLoadingLineInEachLanguage) {
    struct Case {
        const char* lang;
        const char* loading; // the word, then the first step's percentage
    } cases[] = {{"0", "Memuat"}, {"1", "Loading"}, {"2", "読み込み中"}};
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    writeFile(file("in.txt"), "100 event changeMap {\"target\":\"Tutorial-soul\",\"type\":\"Battle\"}\n");
    fs::path kept = fs::path(MIRAGE_BINARY).parent_path() / "screenshots";
    fs::create_directories(kept);
    std::vector<std::string> pictures;
    for (const auto& c : cases) {
        std::string shot = std::string("loading-") + c.lang + ".png", dump = std::string("loading-") + c.lang + ".json";
        auto r = run({"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--set",
                      std::string("lang=") + c.lang, "--input", file("in.txt").string(), "--frames", "110",
                      "--screenshot", "106:" + file(shot).string(), "--dump", dumpArg(106, dump)});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto d = json(dump);
        EXPECT_TRUE(e2e::errorLines(d).empty()) << d["log"].dump(1);
        EXPECT_EQ(d["scene"]["LoadingScreen"]["shown"], true) << c.lang;
        auto* screen = e2e::findByName(d, "LoadingScreen");
        ASSERT_TRUE(screen) << c.lang;
        auto* line = e2e::findNode(*screen, [](const nlohmann::json& n) { return n.value("kind", "") == "text"; });
        ASSERT_TRUE(line) << c.lang;
        std::string text = (*line)["text"];
        EXPECT_EQ(text.rfind(std::string(c.loading) + " ", 0), 0u) << c.lang << ": " << text;
        EXPECT_EQ(text.back(), '%') << c.lang << ": " << text;
        EXPECT_EQ(text.find('#'), std::string::npos) << text; // no dictionary marker

        SDL_Surface* raw = IMG_Load(file(shot).c_str());
        ASSERT_NE(raw, nullptr) << IMG_GetError();
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        // The line sits on the left of the bar, at nine tenths of the height.
        EXPECT_GT(inkPixels(s, 64, 566, 300, 588), 40) << c.lang;
        pictures.emplace_back(static_cast<const char*>(s->pixels) + 566 * s->pitch, 22 * s->pitch);
        SDL_FreeSurface(s);
        SDL_FreeSurface(raw);
        fs::copy_file(file(shot), kept / shot, fs::copy_options::overwrite_existing);
    }
    // Three languages, three different lines on the picture.
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_NE(pictures[1], pictures[2]);
}

} // namespace
