#pragma once
// The end of the story as the title shows it, for any documents folder the
// ending has been played into: the game marked finished in the app-wide save,
// the title's credits entry offered, the roll played to its end and handed
// back to the title menu, its back button and the back key ending it early.
// The title's own scenario, the final battle's and the story playthrough run
// the same checks.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "MirageRun.h"

namespace e2e {

class CreditRoll {
public:
    using Json = nlohmann::json;
    // Runs the title with `args()` and the timeline, dumping `kParts` at the frames.
    using Play = std::function<std::map<long, Json>(const std::string& timeline, const std::vector<long>& frames)>;

    // The title in language `lang`; with a saved slot the menu shows "Continue"
    // and the credits entry stands a row lower.
    CreditRoll(std::string lang, bool withSlots) : lang_(std::move(lang)), withSlots_(withSlots) {}

    static constexpr int kFps = 30;
    static constexpr long kTap = 60; // the menu answers by then
    static constexpr const char* kParts = "scene.EndingCredit,scene.TitleScreen,scene.subScene,scene.mainScene,audio,log";

    std::vector<std::string> args(long frames) const {
        return {"--headless", "--fps", std::to_string(kFps), "--frames", std::to_string(frames), "--set", "isSplashScreen=false",
                "--set", "gameMode=menu", "--set", "lang=\"" + lang_ + "\""};
    }
    // The frame `ms` after the credits entry was tapped.
    static long at(double ms) { return kTap + static_cast<long>(ms * kFps / 1000); }
    // The menu's last row: 30 units a row (26 and 20 higher in Japanese), from the bottom.
    std::string entry() const {
        const bool jp = lang_ == "2";
        const double row = withSlots_ ? 0.5 : 1.5, h = jp ? 26 : 30;
        return "tap 448 " + std::to_string(static_cast<int>(320 - row * h - 20 - (jp ? 20 : 0)));
    }
    static constexpr const char* kBackButton = "tap 518 30";

    // The app-wide save on disk marks the game finished.
    static ::testing::AssertionResult finishedGameWritten(const fs::path& docs) {
        const auto app = Json::parse(slurp(docs / "appSave"), nullptr, false);
        if (app.is_discarded() || !app.contains("EulaManager") || app["EulaManager"].value("finishedGame", false) != true)
            return ::testing::AssertionFailure() << "appSave: " << slurp(docs / "appSave");
        return ::testing::AssertionSuccess();
    }

    // The credits entry left alone to its end; a back key in the roll's last
    // second, once its own end is under way, changes nothing.
    void expectPlaysToItsEnd(const Play& play) const {
        const long before = kTap - 1, sketch1 = at(3500), changed = at(48500), copyright = at(360000), frameGone = at(375000),
                   back = at(376900);
        auto d = play(std::to_string(kTap) + " " + entry() + "\n" + std::to_string(at(375300)) + " key back\n",
                      {before, sketch1, changed, copyright, frameGone, back});
        ASSERT_TRUE(offered(d[before]));
        EXPECT_EQ(menuAnswers(d[before]), 1);

        const Json& first = credit(d[sketch1]);
        EXPECT_EQ(d[sketch1]["scene"]["subScene"], "credit");
        EXPECT_EQ(d[sketch1]["scene"]["TitleScreen"]["menuShown"], false);
        EXPECT_EQ(first["rolling"], true);
        EXPECT_EQ(first["sketch"], 1);
        EXPECT_EQ(first["title"]["text"], words("tDirector"));
        EXPECT_EQ(first["body"]["text"], words("director"));
        EXPECT_EQ(first["backShown"], true);
        EXPECT_EQ(first["music"], true);
        EXPECT_EQ(track(d[sketch1]), "Title/hud_closing_credit.mp3");

        EXPECT_EQ(credit(d[changed])["sketch"], 2) << "the second sketch came at 47 s";
        EXPECT_EQ(credit(d[changed])["title"]["text"], words("tleadArtist"));

        const Json& last = credit(d[copyright]);
        EXPECT_EQ(last["sketch"], 7);
        EXPECT_EQ(last["title"], nullptr) << "the last text stands alone";
        EXPECT_TRUE(last["body"].is_object() && endsAs(last["body"]["text"], words("copyright"))) << last["body"];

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

    // The back button in the first second (twice), a new roll before the closed
    // one's first wait has run out, then the back key (twice) well into that new roll.
    void expectBackEndsItEarly(const Play& play) const {
        const long closing = at(200), shut = at(1400), second = at(1500), stale = at(2600), fresh = at(4000),
                   keyed = at(1500 + 100000), twice = keyed + 10, over = keyed + 60;
        const std::string timeline = std::to_string(kTap) + " " + entry() + "\n" + std::to_string(closing) + " " + kBackButton +
                                     "\n" + std::to_string(closing + 5) + " " + kBackButton + "\n" + std::to_string(second) + " " +
                                     entry() + "\n" + std::to_string(keyed) + " key back\n" + std::to_string(twice) + " key back\n";
        auto d = play(timeline, {kTap - 1, closing + 10, shut, stale, fresh, keyed + 5, over});
        ASSERT_TRUE(offered(d[kTap - 1]));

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
        EXPECT_EQ(credit(d[fresh])["title"]["text"], words("tDirector"));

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

    // The whole end as the title shows it after the story: marked finished, offered, played out, ended early.
    void expectTheEnd(const fs::path& docs, const Play& play) const {
        ASSERT_TRUE(finishedGameWritten(docs));
        expectPlaysToItsEnd(play);
        expectBackEndsItEarly(play);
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
    // The title up with its credits entry shown, for a finished game.
    static ::testing::AssertionResult offered(const Json& d) {
        if (auto up = onTitle(d); !up) return up;
        if (d["scene"]["TitleScreen"]["creditShown"] != true) return ::testing::AssertionFailure() << "no credits entry on the title";
        return ::testing::AssertionSuccess();
    }

private:
    // A key of the credit section in the roll's language, as the table writes it.
    std::string words(const std::string& key) const {
        static const std::map<std::string, std::string> kFile{{"0", "ID/Chapter3-id"}, {"1", "EN/Chapter3-en"}, {"2", "JP/Chapter3-jp"}};
        const auto table = Json::parse(slurp(fs::path(MIRAGE_SOURCE_DIR) / "data/Text" / (kFile.at(lang_) + ".json")));
        return table["credit"].value(key, "");
    }
    // The caption ends with the table's last line, however the caption wrapped it.
    static bool endsAs(const Json& shown, std::string text) {
        if (!shown.is_string() || text.empty()) return false;
        text = text.substr(text.rfind("/n") == std::string::npos ? 0 : text.rfind("/n") + 2);
        auto bare = [](std::string t) {
            std::erase_if(t, [](char c) { return c == ' ' || c == '\n'; });
            return t;
        };
        const std::string s = bare(shown), last = bare(text);
        return s.size() >= last.size() && s.compare(s.size() - last.size(), last.size(), last) == 0;
    }

    std::string lang_;
    bool withSlots_;
};

} // namespace e2e
