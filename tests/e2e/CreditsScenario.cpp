// The title's credit roll through the binary, from a documents folder whose
// game has been finished: the credits entry plays the roll to its end and
// hands back to the title menu; its back button and the back key end it early.
#include "MirageRun.h"

namespace {

using Json = nlohmann::json;

// Content 568 x 320 at 30 frames a second. Without a save the credits entry
// is the menu's row 1.5 (x 448, y 255); the roll's back button stands in the
// top right corner.
constexpr int kFps = 30;
constexpr const char* kCreditEntry = "tap 448 255";
constexpr const char* kBackButton = "tap 518 30";
constexpr long kTap = 60; // the menu answers by then
constexpr const char* kParts = "scene.EndingCredit,scene.TitleScreen,scene.subScene,scene.mainScene,audio,log";

long at(double ms) { return kTap + static_cast<long>(ms * kFps / 1000); }

class Credits : public e2e::Scenario {
protected:
    void SetUp() override {
        e2e::Scenario::SetUp();
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true, "finishedGame": true}})");
    }
    std::map<long, Json> play(const std::string& timeline, const std::vector<long>& frames) {
        return playDumping(timeline, frames,
                           {"--headless", "--fps", std::to_string(kFps), "--frames", std::to_string(frames.back() + 1),
                            "--set", "isSplashScreen=false", "--set", "gameMode=menu", "--set", "lang=\"1\""},
                           kParts);
    }
    static const Json& credit(const Json& d) { return d["scene"]["EndingCredit"]; }
    static int menuAnswers(const Json& d) {
        int n = 0;
        for (auto& l : d["log"]) n += l["message"] == "TitleScreen: the menu answers";
        return n;
    }
    static std::string track(const Json& d) {
        const auto& ch = d["audio"]["channels"];
        if (!ch.contains("1") || ch["1"]["playing"] != true) return "";
        return ch["1"]["file"].get<std::string>();
    }
    static ::testing::AssertionResult onTitle(const Json& d) {
        if (d["scene"]["mainScene"] != "title" || d["scene"]["TitleScreen"]["ready"] != true)
            return ::testing::AssertionFailure() << "the title menu is not up: " << d["scene"].dump();
        return ::testing::AssertionSuccess();
    }
};

TEST_F(Credits, TheRollPlaysToItsEndAndHandsBackToTheTitle) {
    const long before = kTap - 1, sketch1 = at(3500), changed = at(48500), copyright = at(360000),
               frameGone = at(375000), back = at(376900);
    // A back key in the roll's last second, once its own end is under way, changes nothing.
    auto d = play(std::to_string(kTap) + " " + kCreditEntry + "\n" + std::to_string(at(375300)) + " key back\n",
                  {before, sketch1, changed, copyright, frameGone, back});
    ASSERT_TRUE(onTitle(d[before]));
    ASSERT_EQ(d[before]["scene"]["TitleScreen"]["creditShown"], true) << "the game was finished";
    EXPECT_EQ(menuAnswers(d[before]), 1);

    const Json& first = credit(d[sketch1]);
    EXPECT_EQ(d[sketch1]["scene"]["subScene"], "credit");
    EXPECT_EQ(d[sketch1]["scene"]["TitleScreen"]["menuShown"], false);
    EXPECT_EQ(first["rolling"], true);
    EXPECT_EQ(first["sketch"], 1);
    EXPECT_EQ(first["title"]["text"], "Director");
    EXPECT_EQ(first["body"]["text"], "Rania Halim");
    EXPECT_EQ(first["backShown"], true);
    EXPECT_EQ(first["music"], true);
    EXPECT_EQ(track(d[sketch1]), "Title/hud_closing_credit.mp3");

    EXPECT_EQ(credit(d[changed])["sketch"], 2) << "the second sketch came at 47 s";
    EXPECT_EQ(credit(d[changed])["title"]["text"], "Lead Artist");

    const Json& last = credit(d[copyright]);
    EXPECT_EQ(last["sketch"], 7);
    EXPECT_EQ(last["title"], nullptr) << "the last text stands alone";
    EXPECT_NE(last["body"]["text"].get<std::string>().find("Thank you for playing."), std::string::npos);

    EXPECT_EQ(credit(d[frameGone])["body"], nullptr);
    EXPECT_EQ(d[frameGone]["scene"]["TitleScreen"]["menuShown"], false) << "the frame is still fading";

    const Json& end = d[back];
    EXPECT_TRUE(onTitle(end));
    EXPECT_EQ(credit(end)["rolling"], false);
    EXPECT_EQ(credit(end)["sketch"], 0);
    EXPECT_EQ(end["scene"]["subScene"], "");
    EXPECT_EQ(end["scene"]["TitleScreen"]["menuShown"], true);
    EXPECT_EQ(end["scene"]["TitleScreen"]["creditShown"], true);
    EXPECT_EQ(credit(end)["music"], false);
    EXPECT_EQ(track(end), "Title/hud_title_screen.mp3");
    EXPECT_EQ(menuAnswers(end), 2) << "the menu came back once";
    EXPECT_EQ(credit(end)["closing"], false) << "the late back key did not close the roll";
}

// The back button in the first second, a new roll before the closed one's
// first wait has run out, then the back key well into that new roll.
TEST_F(Credits, TheBackButtonAndTheBackKeyEndItEarly) {
    const long closing = at(200), shut = at(1400), second = at(1500), stale = at(2600), fresh = at(4000),
               keyed = at(1500 + 100000), twice = keyed + 10, over = keyed + 60;
    const std::string timeline = std::to_string(kTap) + " " + kCreditEntry + "\n" + std::to_string(closing) + " " +
                                 kBackButton + "\n" + std::to_string(closing + 5) + " " + kBackButton + "\n" +
                                 std::to_string(second) + " " + kCreditEntry + "\n" + std::to_string(keyed) +
                                 " key back\n" + std::to_string(twice) + " key back\n";
    auto d = play(timeline, {kTap - 1, closing + 10, shut, stale, fresh, keyed + 5, over});
    ASSERT_TRUE(onTitle(d[kTap - 1]));
    ASSERT_EQ(d[kTap - 1]["scene"]["TitleScreen"]["creditShown"], true);

    EXPECT_EQ(credit(d[closing + 10])["closing"], true);
    EXPECT_TRUE(onTitle(d[shut]));
    EXPECT_EQ(d[shut]["scene"]["TitleScreen"]["menuShown"], true);
    EXPECT_EQ(credit(d[shut])["rolling"], false);
    for (auto& s : d[shut]["audio"]["started"])
        EXPECT_NE(s["file"], "Title/hud_closing_credit.mp3") << "the credit track never started";

    // The closed roll would have shown its first title by now; only the new roll counts.
    EXPECT_EQ(credit(d[stale])["rolling"], true);
    EXPECT_EQ(credit(d[stale])["title"], nullptr);
    EXPECT_EQ(menuAnswers(d[stale]), 2) << "one close, one menu, whatever the second press";
    EXPECT_EQ(credit(d[fresh])["title"]["text"], "Director");

    EXPECT_EQ(credit(d[keyed + 5])["closing"], true);
    const Json& end = d[over];
    EXPECT_TRUE(onTitle(end));
    EXPECT_EQ(end["scene"]["subScene"], "");
    EXPECT_EQ(end["scene"]["TitleScreen"]["menuShown"], true);
    EXPECT_EQ(credit(end)["rolling"], false);
    EXPECT_EQ(credit(end)["music"], false) << "the credit track stopped";
    EXPECT_EQ(track(end), "Title/hud_title_screen.mp3");
    EXPECT_EQ(menuAnswers(end), 3);
}

TEST_F(Credits, NotOfferedBeforeTheGameIsFinished) {
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    auto d = play(std::to_string(kTap) + " " + kCreditEntry + "\n", {kTap - 1, at(3500)});
    ASSERT_TRUE(onTitle(d[kTap - 1]));
    EXPECT_EQ(d[kTap - 1]["scene"]["TitleScreen"]["creditShown"], false);
    EXPECT_EQ(credit(d[at(3500)])["rolling"], false);
    EXPECT_EQ(d[at(3500)]["scene"]["TitleScreen"]["menuShown"], true);
}

} // namespace
