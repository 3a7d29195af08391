// The eating contest through the game, by taps: on the test town the
// champion speaks her lines and asks; declining leaves the hero in town.
// Accepted, the screen is built under the fading cover with its opening
// countdown, a round tapped at a steady pace is won and closes the contest;
// a round left alone is lost, and the play-again question replays it or
// closes it. A suspend pauses a round; the HUD record carries an empty
// contest record, and a broken one is one log line.
#include "MiniGameScenario.h"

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

TEST_F(EatingContestScenario, ALostRoundAsksToPlayAgainAndTheAnswersReplayOrClose) {
    const Json words = hostTexts("1");
    // No taps: the champion wins. A suspend in the middle stands the round still.
    const std::string lost = accept() + "1000 suspend\n1100 resume\n";
    auto d = play("1", lost + taps(3470, 3490, 240, 290), {20, 1010, 1090, 3265, 3465, 3520});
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
    const Json& remark = d[3465];
    EXPECT_EQ(screen(remark)["visible"], false);
    EXPECT_EQ(host(remark)["isVisible"], true);
    EXPECT_EQ(unwrapped(dialog(remark)), "Hah! Not bad for a beginner, but this table is still mine.");
    const Json& ask = d[3520];
    EXPECT_EQ(unwrapped(dialog(ask)), words["askPlayer2"]);
    ASSERT_EQ(options(ask), (std::vector<std::string>{words["askPlayer2Option1"], words["askPlayer2Option2"]}));
    const Json next = screen(ask)["next"];

    // "One more round!": the same screen counts down again at 0 to 0, with the dishes that were coming, and is won.
    auto again = play("1", lost + taps(3470, 3490, 240, 290) + tap(3530, 306, 96) + eat(3674), {20, 3540, 6400});
    ASSERT_TRUE(e2e::gameLoaded(again[20], "Test-Town"));
    expectFreshRound(screen(again[3540]));
    EXPECT_EQ(screen(again[3540])["next"], next);
    EXPECT_EQ(dialog(again[3540])["shown"], false);
    EXPECT_EQ(screen(again[6400])["result"], "win");

    // "I've had enough.": the contest closes and the HUD comes back.
    auto enough = play("1", lost + taps(3470, 3490, 240, 290) + tap(3530, 174, 96), {20, 3560});
    ASSERT_TRUE(e2e::gameLoaded(enough[20], "Test-Town"));
    EXPECT_EQ(host(enough[3560])["isVisible"], false);
    EXPECT_EQ(screen(enough[3560])["visible"], false);
    EXPECT_EQ(enough[3560]["scene"]["HUD"]["visible"], true);
    EXPECT_EQ(enough[3560]["scene"]["HUD"]["mode"], "default");
    EXPECT_EQ(dialog(enough[3560])["shown"], false);
}

} // namespace
