// The eating contest through the game, by taps: on the test town the
// champion speaks her lines and asks; declining leaves the hero in town.
// Accepted, the screen is built under the fading cover with its opening
// countdown, a round tapped at a steady pace is won and closes the contest;
// a round left alone is lost, and the play-again question replays it or
// closes it. A suspend pauses a round; the HUD record carries an empty
// contest record, and a broken one is one log line.
#include "MiniGameScenario.h"

#include <cstdlib>
#include <functional>
#include <tuple>

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

class EatingContestScenario : public e2e::MiniGameScenario {
protected:
    void SetUp() override {
        e2e::MiniGameScenario::SetUp();
        hostOnTestTown("Champion");
    }
    Json hostTexts(const std::string& lang) const { return MiniGameScenario::hostTexts(lang, "eating-contest"); }
    std::map<int, Json> play(const std::string& lang, const std::string& timeline, const std::vector<int>& dumps) {
        return MiniGameScenario::play(lang, timeline, dumps, "log,scene.isGameLoaded,scene.field.current,scene.field.map,scene.field.player,scene.HUD,scene.Camera");
    }
    // Talks to the champion; her lines are tapped through to the question by frame 180.
    static std::string talk() { return "30 event displayHUD {\"mode\": \"default\"}\n" + MiniGameScenario::talk(40, 425, 220); }
    // Accepts at frame 250: the screen is built near frame 318, the round runs from about 462 to 3162.
    static std::string accept() { return talk() + tap(250, 306, 96); }
    // Four taps a second on the table through a round that starts at `from`.
    static std::string eat(int from) { return taps(from + 8, from + 2698, 480, 320, 15); }
    static const Json& host(const Json& d) { return d["scene"]["HUD"]["MiniGame"]; }
    static const Json& screen(const Json& d) { return d["scene"]["HUD"]["MiniGame"]["EatingContest"]["screen"]; }
    static int logLines(const Json& d, const std::string& part) {
        int n = 0;
        for (auto& l : d["log"]) n += l["message"].get<std::string>().find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    // The screen is back to the opening countdown of a fresh round.
    static void expectFreshRound(const Json& s) {
        EXPECT_EQ(s["visible"], true);
        EXPECT_EQ(s["phase"], "countdown");
        EXPECT_EQ(s["zaredScore"], 0);
        EXPECT_EQ(s["opponentScore"], 0);
        EXPECT_EQ(s["secondsLeft"], 45);
        EXPECT_EQ(s["plates"]["zared"], (Json{{"counter", 1}, {"foodType", 1}}));
        EXPECT_EQ(s["plates"]["opponent"], (Json{{"counter", 1}, {"foodType", 1}}));
        EXPECT_EQ(s["piles"], (Json{{"opponent", 0}, {"zared", 0}}));
        EXPECT_EQ(s["fullness"], 0);
    }
};

TEST_F(EatingContestScenario, TheChampionSpeaksAndAsksAndDecliningLeavesTheHeroInTownInEachLanguage) {
    for (const std::string lang : {"0", "1", "2"}) {
        SCOPED_TRACE("lang " + lang);
        const Json words = hostTexts(lang);
        auto d = play(lang, talk() + tap(250, 174, 96) + tap(260, 240, 290) + tap(270, 240, 290), {20, 95, 240, 265, 300});
        ASSERT_TRUE(e2e::gameLoaded(d[20], "Test-Town"));
        ASSERT_EQ(dialog(d[95])["shown"], true) << dialog(d[95]).dump();
        EXPECT_EQ(dialog(d[95])["npc"], "Champion");
        EXPECT_EQ(unwrapped(dialog(d[95])), words["beforeMiniGame1"]);
        EXPECT_EQ(unwrapped(dialog(d[240])), words["askPlayer1"]);
        EXPECT_EQ(options(d[240]), (std::vector<std::string>{words["askPlayer1Option1"], words["askPlayer1Option2"]}));
        EXPECT_EQ(unwrapped(dialog(d[265])), words["askPlayer1Answer1"]);
        const Json& after = d[300];
        EXPECT_EQ(dialog(after)["shown"], false);
        EXPECT_EQ(host(after)["isVisible"], false) << "declined: no contest";
        EXPECT_FALSE(host(after)["EatingContest"].contains("screen"));
        EXPECT_EQ(after["scene"]["HUD"]["visible"], true);
        EXPECT_EQ(after["scene"]["HUD"]["mode"], "default");
        EXPECT_EQ(after["scene"]["field"]["map"]["name"], "Test-Town");
    }
}

TEST_F(EatingContestScenario, ARoundTappedAtASteadyPaceIsWonAndClosesTheContest) {
    auto d = play("1", accept() + eat(462), {20, 345, 1800, 3165, 3230, 3320});
    ASSERT_TRUE(e2e::gameLoaded(d[20], "Test-Town"));

    // Built under the cover: the first number of the countdown shows while the fade-in runs.
    const Json& opening = d[345];
    ASSERT_TRUE(host(opening)["EatingContest"].contains("screen")) << host(opening).dump();
    EXPECT_EQ(host(opening)["isVisible"], true);
    EXPECT_EQ(opening["scene"]["HUD"]["visible"], false);
    EXPECT_EQ(screen(opening)["countdown"], "3");
    const double cover = opening["scene"]["Camera"]["frontSceneAlpha"];
    EXPECT_GT(cover, 0);
    EXPECT_LT(cover, 1);
    expectFreshRound(screen(opening));
    EXPECT_EQ(screen(opening)["jameel"], false) << "Jameel watches only after the golem";
    EXPECT_DOUBLE_EQ(screen(opening)["metabolism"].get<double>(), 1.2);
    const Json& hero = opening["scene"]["field"]["player"];
    // Turned to the left as the story's events turn him; he faced the champion on his right to talk.
    EXPECT_EQ(hero["heading"], "left");
    EXPECT_EQ(hero["isHeadingLeft"], false);
    EXPECT_EQ(hero["creatureState"], "stand");

    const Json& round = screen(d[1800]);
    EXPECT_EQ(round["phase"], "round");
    EXPECT_EQ(round["secondsLeft"], 23);
    EXPECT_GT(round["zaredScore"].get<int>(), 0);
    EXPECT_GT(round["opponentScore"].get<int>(), 0);
    EXPECT_EQ(round["piles"]["zared"], round["zaredScore"]);
    EXPECT_FALSE(round["next"][0] == round["next"][1] && round["next"][1] == round["next"][2]) << round["next"];

    const Json& up = screen(d[3165]);
    EXPECT_EQ(up["secondsLeft"], 0);
    EXPECT_EQ(up["isFinish"], true);
    EXPECT_EQ(up["result"], "win");
    EXPECT_GT(up["zaredScore"].get<int>(), up["opponentScore"].get<int>());
    EXPECT_EQ(logLines(d[3165], "MNG_2_MINIGAME_EAT"), 0) << "the result shows a second after time's up";
    EXPECT_EQ(screen(d[3230])["phase"], "result");

    // The winner's last animation closes the contest, and the first win starts the flashback,
    // whose scene takes the screen (the HUD stays hidden under it).
    const Json& closed = d[3320];
    EXPECT_EQ(screen(closed)["phase"], "finished");
    EXPECT_EQ(screen(closed)["visible"], false);
    EXPECT_EQ(host(closed)["isVisible"], false);
    EXPECT_EQ(closed["scene"]["HUD"]["visible"], false);
    EXPECT_EQ(dialog(closed)["shown"], false) << "a win asks nothing";
    EXPECT_GE(logLines(closed, "startEvent, Restaurant-Flashback"), 1);
}

// The words of the result come in at five times their size across the
// screen's edges: a picture of every tenth frame of the contest, from the
// screen's build to its close, is drawn whole (a shape cut to the screen, not a crash).
TEST_F(EatingContestScenario, EveryTenthFrameOfAWonContestIsDrawn) {
    std::vector<std::string> more{"--screen", "1136x640"}; // a wide screen, as the story's
    std::vector<fs::path> shots;
    // And every frame while the result's words come in (the first, at 3223, is the largest).
    for (int f = 320; f <= 3320; f += (f >= 3200 && f < 3260 ? 1 : 10)) {
        shots.push_back(file("shot-" + std::to_string(f) + ".png"));
        more.insert(more.end(), {"--screenshot", std::to_string(f) + ":" + shots.back().string()});
    }
    auto d = MiniGameScenario::play("1", accept() + eat(462), {20, 3262, 3321}, "log,scene.isGameLoaded,scene.field.current,scene.HUD",
                                    false, "7", more);
    ASSERT_TRUE(e2e::gameLoaded(d[20], "Test-Town"));
    EXPECT_EQ(screen(d[3262])["result"], "win");
    EXPECT_EQ(screen(d[3321])["phase"], "finished");
    for (const auto& shot : shots) EXPECT_TRUE(fs::exists(shot)) << shot;
}

TEST_F(EatingContestScenario, ALostRoundAsksToPlayAgainAndTheAnswersReplayOrClose) {
    const Json words = hostTexts("1");
    // No taps: the champion wins. A suspend in the middle stands the round still.
    const std::string lost = accept() + "1000 suspend\n1100 resume\n";
    auto d = play("1", lost + taps(3530, 3550, 240, 290), {20, 1010, 1090, 3265, 3525, 3580});
    ASSERT_TRUE(e2e::gameLoaded(d[20], "Test-Town"));
    ASSERT_TRUE(host(d[1010])["EatingContest"].contains("screen"));
    EXPECT_EQ(screen(d[1010])["isPaused"], true);
    EXPECT_EQ(screen(d[1090])["secondsLeft"], screen(d[1010])["secondsLeft"]);
    EXPECT_EQ(screen(d[1090])["opponentScore"], screen(d[1010])["opponentScore"]);
    EXPECT_EQ(screen(d[3265])["secondsLeft"], 0);
    EXPECT_EQ(screen(d[3265])["result"], "lose");
    EXPECT_EQ(screen(d[3265])["zaredScore"], 0);
    EXPECT_GT(screen(d[3265])["opponentScore"].get<int>(), 0);

    // The champion's remark, then her question over the field.
    const Json& remark = d[3525];
    EXPECT_EQ(screen(remark)["visible"], false);
    EXPECT_EQ(host(remark)["isVisible"], true);
    EXPECT_EQ(unwrapped(dialog(remark)), "Hah! Not bad for a beginner, but this table is still mine.");
    const Json& ask = d[3580];
    EXPECT_EQ(unwrapped(dialog(ask)), words["askPlayer2"]);
    ASSERT_EQ(options(ask), (std::vector<std::string>{words["askPlayer2Option1"], words["askPlayer2Option2"]}));
    const Json next = screen(ask)["next"];

    // "One more round!": the same screen counts down again at 0 to 0, with the dishes that were coming, and is won.
    auto again = play("1", lost + taps(3530, 3550, 240, 290) + tap(3590, 306, 96) + eat(3734), {20, 3600, 6460});
    ASSERT_TRUE(e2e::gameLoaded(again[20], "Test-Town"));
    expectFreshRound(screen(again[3600]));
    EXPECT_EQ(screen(again[3600])["next"], next);
    EXPECT_EQ(dialog(again[3600])["shown"], false);
    EXPECT_EQ(screen(again[6460])["result"], "win");

    // "I've had enough.": the contest closes and the HUD comes back.
    auto enough = play("1", lost + taps(3530, 3550, 240, 290) + tap(3590, 174, 96), {20, 3620});
    ASSERT_TRUE(e2e::gameLoaded(enough[20], "Test-Town"));
    EXPECT_EQ(host(enough[3620])["isVisible"], false);
    EXPECT_EQ(screen(enough[3620])["visible"], false);
    EXPECT_EQ(enough[3620]["scene"]["HUD"]["visible"], true);
    EXPECT_EQ(enough[3620]["scene"]["HUD"]["mode"], "default");
    EXPECT_EQ(dialog(enough[3620])["shown"], false);
}

// The contest says what to do and how it went: the rules under the opening countdown, the
// countdown's words, and the result's, each in the player's language.
TEST_F(EatingContestScenario, TheContestShowsItsRulesItsCountdownAndItsResultInWordsInEachLanguage) {
    const Json dictionary = Json::parse(std::ifstream(fs::path(MIRAGE_SOURCE_DIR) / "data" / "Text" / "Dictionary.json"));
    const char* shots = std::getenv("MIRAGE_SHOTS_DIR");
    // The shown words of the contest's overlay, by what they stand on.
    auto shownWords = [](const Json& d) {
        std::vector<std::string> out;
        std::function<void(const Json&, bool)> walk = [&](const Json& n, bool visible) {
            visible = visible && n.value("visible", true) && n.value("alpha", 1.0) > 0;
            if (visible && (n.value("name", "") == "eatingWords" || n.value("name", "") == "eatingRules")) out.push_back(n.value("text", ""));
            if (n.contains("children"))
                for (const auto& c : n["children"]) walk(c, visible);
        };
        walk(d["display"], true);
        return out;
    };
    for (const auto& [lang, index, tag] : std::vector<std::tuple<std::string, int, std::string>>{{"0", 0, "id"}, {"1", 1, "en"}, {"2", 2, "ja"}}) {
        SCOPED_TRACE("lang " + lang);
        const std::string rules = dictionary["sentences"]["EatingContestRules"][index];
        const int column = index; // clang captures no structured binding
        const auto word = [&](const char* key) { return dictionary["words"][key][column].get<std::string>(); };
        std::vector<std::string> more;
        if (shots)
            for (const auto& [f, what] : std::vector<std::pair<int, std::string>>{{345, "rules"}, {420, "go"}, {1800, "round"}, {3262, "win"}})
                more.insert(more.end(), {"--screenshot", std::to_string(f) + ":" + std::string(shots) + "/eating-" + what + "-" + tag + ".png"});
        auto won = MiniGameScenario::play(lang, accept() + eat(462), {20, 345, 420, 1800, 3262}, "log,display,scene.isGameLoaded,scene.field.current", false, "7", more);
        ASSERT_TRUE(e2e::gameLoaded(won[20], "Test-Town"));
        EXPECT_EQ(shownWords(won[345]), std::vector<std::string>{rules}) << "the number is its picture";
        EXPECT_EQ(shownWords(won[420]), (std::vector<std::string>{word("eat-chow-down"), rules}));
        EXPECT_EQ(shownWords(won[1800]), std::vector<std::string>{}) << "the words stand aside while the round runs";
        EXPECT_EQ(shownWords(won[3262]), std::vector<std::string>{word("eat-you-win")});

        more.clear();
        if (shots) more = {"--screenshot", "3320:" + std::string(shots) + "/eating-lose-" + tag + ".png"};
        auto lost = MiniGameScenario::play(lang, accept(), {20, 3320}, "log,display,scene.isGameLoaded,scene.field.current", false, "7", more);
        ASSERT_TRUE(e2e::gameLoaded(lost[20], "Test-Town"));
        EXPECT_EQ(shownWords(lost[3320]), std::vector<std::string>{word("eat-you-lose")});
    }
}

} // namespace
