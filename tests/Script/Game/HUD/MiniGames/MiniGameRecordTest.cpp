// The mini-games in the HUD save record: the auction's whole item list, an
// empty contest record and nothing of the race; a slot whose mini-game state
// is malformed or names an item that does not exist is one log line and a
// fresh start. The host's games stand still while the game is paused.
#include "../HUDFixture.h"

#include "Script/Game/HUD/MiniGame.h"
#include "Script/Game/HUD/MiniGames/Auction.h"
#include "Script/Game/HUD/MiniGames/CamelRace.h"
#include "Script/Game/HUD/MiniGames/EatingContest.h"

namespace {

using namespace hudtest;
using ojson = nlohmann::ordered_json;

class MiniGameRecord : public HUDTest {
protected:
    HP::MiniGame& host() { return *hud->MiniGame; }
    // Counts over the whole log, so a test that wants the warnings of one load must clear the log
    // just before it.
    int warnings() const {
        int n = 0;
        for (auto& l : platform::log().lines()) n += l.level == platform::LogLevel::Warning;
        return n;
    }
};

// The race has to be running before the save, or the missing CamelRace key would prove nothing.
// The same state is then loaded back into the live HUD to show that a record without a race does
// not stop or reset one.
TEST_F(MiniGameRecord, ASaveHoldsTheAuctionListAnEmptyContestAndNoRaceEvenDuringARace) {
    scene.dispatchEvent("startCamelRace");
    wait(100);
    ASSERT_EQ(host().CamelRace->state, "running");
    ojson state;
    hud->save(state);
    const ojson& r = state["HUD"];
    EXPECT_EQ(r["EatingContest"], ojson::object());
    EXPECT_FALSE(r.contains("CamelRace"));
    ASSERT_TRUE(r["Auction"]["item"].is_array());
    EXPECT_EQ(r["Auction"]["item"].size(), 8u);
    for (auto& row : r["Auction"]["item"]) EXPECT_EQ(row["status"], "available") << row.dump();

    // No time is let pass between this reading and the check after the load, so the distances must
    // match exactly.
    const double travelled = host().CamelRace->player->travel;
    hud->load(state);
    EXPECT_EQ(host().CamelRace->state, "running") << "loading leaves the race alone";
    EXPECT_DOUBLE_EQ(host().CamelRace->player->travel, travelled);
}

TEST_F(MiniGameRecord, AMalformedOrUnknownMiniGameStateIsOneLogLineAndAFreshStart) {
    ojson good;
    hud->save(good);
    struct Case {
        const char* what;
        const char* key;
        ojson value;
    } cases[] = {
        {"a contest that is not a record", "EatingContest", "won twice"},
        {"an auction item that does not exist", "Auction", {{"item", {{{"name", "dragon-egg"}, {"status", "sold"}}}}}},
        {"an auction list that is not a list", "Auction", {{"item", 12}}},
        {"an auction that is not a record", "Auction", ojson::array()},
    };
    // The cases share one HUD and their order matters. The first spoils only the contest, so the
    // auction's sold row is taken and stays in the live list. The next case must then turn that
    // row back to available, which shows that a refused auction is reset and not merely left as it
    // was.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that exactly one warning can be asked of each load.
        platform::log().clear();
        ojson bad = good;
        bad["HUD"]["Auction"] = good["HUD"]["Auction"];
        bad["HUD"]["Auction"]["item"][0]["status"] = "sold"; // so a fresh start shows
        bad["HUD"][c.key] = c.value;
        hud->load(bad);
        EXPECT_EQ(warnings(), 1);
        ojson again;
        hud->save(again);
        EXPECT_EQ(again["HUD"]["EatingContest"], ojson::object());
        // A fault in one game's state must not cost the other its progress: the sold row survives
        // a bad contest and is lost only when the auction itself is bad.
        EXPECT_EQ(again["HUD"]["Auction"]["item"][0]["status"], std::string(c.key) == "Auction" ? "available" : "sold");
    }
}

TEST_F(MiniGameRecord, APauseOfTheGameStandsTheContestStillUntilItResumes) {
    scene.dispatchEvent("startEatingContest");
    wait(50);
    auto* screen = host().EatingContest->EatingHUDInstance.get();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(host().isVisible);
    // Long enough for the opening countdown to end. The round must have begun, since the checks
    // below read its seconds.
    wait(2500);
    ASSERT_EQ(screen->phase, "round");
    scene.dispatchEvent("pause", {{"isPartial", true}});
    wait(1000);
    EXPECT_LT(screen->secondsLeft, 45) << "a partial pause is the field's own";
    const int left = screen->secondsLeft;
    // The partial pause is lifted first, so that the full pause alone accounts for the clock
    // standing still.
    scene.dispatchEvent("resume", {{"isPartial", true}});
    scene.dispatchEvent("pause");
    wait(3000);
    EXPECT_EQ(screen->secondsLeft, left);
    EXPECT_EQ(screen->opponentScore, 0);
    scene.dispatchEvent("resume");
    wait(1000);
    // Exactly one second goes in the 1000 ms after the resume: the 3000 ms spent paused are not
    // caught up.
    EXPECT_EQ(screen->secondsLeft, left - 1);
}

} // namespace
