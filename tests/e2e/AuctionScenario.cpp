// The auction host and the auction through the game, by taps: on the test
// town the host Ankaa speaks his lines and asks; declining leaves the hero in
// town, a purse below the starting price gets no question. Accepted, the
// scripture is bid for against the game's bidders and won, paid once and
// put in the bag; back on the market the next auction item is folded and
// lost; both stay sold after a save and a load.
#include "MiniGameScenario.h"

#include <algorithm>
#include <fstream>

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

class AuctionScenario : public e2e::MiniGameScenario {
protected:
    void SetUp() override {
        e2e::MiniGameScenario::SetUp();
        // The host on the test town, and on the market's first section beside where the auction returns the hero.
        hostOnTestTown("Ankaa");
        editJson(data_ / "Image" / "City" / "black-market" / "black-market.json", [](Json& map) {
            for (auto& n : map["npc"])
                if (n["alias"] == "Ankaa") n.update({{"x", 460}, {"y", 300}, {"section", "1"}});
        });
    }
    // A new game with this much gold at this level.
    void purse(double gold, int level) {
        editJson(data_ / "Text" / "NewGameState.json", [&](Json& s) {
            s["gold"] = gold;
            s["baseStats"]["level"] = level;
        });
    }
    Json hostTexts(const std::string& lang) const { return MiniGameScenario::hostTexts(lang, "auction"); }
    std::map<int, Json> play(const std::string& lang, const std::string& timeline, const std::vector<int>& dumps, bool keepSlots = false) {
        return MiniGameScenario::play(lang, timeline, dumps,
                                      "log,scene.isGameLoaded,scene.field,scene.HUD,scene.ItemManager,scene.EventManager", keepSlots);
    }
    static std::string start() { return "30 event displayHUD {\"mode\": \"default\"}\n" + talk(40, 425, 220); }
    static const Json& auction(const Json& d) { return d["scene"]["HUD"]["MiniGame"]["Auction"]; }
    static std::string status(const Json& d, const std::string& name) {
        for (auto& i : auction(d)["items"])
            if (i["name"] == name) return i["status"];
        return "";
    }
    static int inBag(const Json& d, const std::string& name) {
        int n = 0;
        for (auto& i : d["scene"]["ItemManager"]["items"]) n += i["name"] == name ? 1 : 0;
        return n;
    }
};

TEST_F(AuctionScenario, TheHostSpeaksAndAsksAndDecliningLeavesTheHeroInTownInEachLanguage) {
    purse(250, 1);
    for (const std::string lang : {"0", "1", "2"}) {
        SCOPED_TRACE("lang " + lang);
        const Json words = hostTexts(lang);
        auto d = play(lang, start(), {20, 95, 240});
        ASSERT_TRUE(e2e::gameLoaded(d[20], "Test-Town"));
        ASSERT_EQ(dialog(d[95])["shown"], true) << dialog(d[95]).dump();
        EXPECT_EQ(dialog(d[95])["npc"], "Ankaa");
        EXPECT_EQ(unwrapped(dialog(d[95])), words["beforeMiniGame1"]);
        const Json& ask = dialog(d[240]);
        EXPECT_EQ(unwrapped(ask), words["askPlayer1"]);
        const Json& options = ask["choices"]["options"];
        ASSERT_EQ(options.size(), 2u) << ask.dump();
        EXPECT_EQ(options[0]["text"], words["askPlayer1Option1"]);
        EXPECT_EQ(options[1]["text"], words["askPlayer1Option2"]);

        d = play(lang, start() + tap(250, options[0]["x"], options[0]["y"]) + tap(260, 240, 290) + tap(270, 240, 290), {20, 265, 300});
        ASSERT_TRUE(e2e::gameLoaded(d[20], "Test-Town"));
        EXPECT_EQ(unwrapped(dialog(d[265])), words["askPlayer1Answer1"]);
        const Json& after = d[300];
        EXPECT_EQ(dialog(after)["shown"], false);
        EXPECT_EQ(after["scene"]["HUD"]["MiniGame"]["isVisible"], false) << "declined: no game";
        EXPECT_EQ(auction(after)["step"], "idle");
        EXPECT_EQ(after["scene"]["HUD"]["visible"], true);
        EXPECT_EQ(after["scene"]["HUD"]["mode"], "default");
        EXPECT_EQ(after["scene"]["field"]["map"]["name"], "Test-Town");
        EXPECT_EQ(status(after, "scripture"), "available");
    }
}

TEST_F(AuctionScenario, APurseBelowTheStartingPriceGetsThePlayersLineAndNoQuestion) {
    purse(99, 1);
    auto d = play("1", start(), {20, 215, 240});
    ASSERT_TRUE(e2e::gameLoaded(d[20], "Test-Town"));
    const Json& last = dialog(d[215]);
    EXPECT_EQ(unwrapped(last), "I don't even have enough gold for the opening price...");
    EXPECT_EQ(last["bust"]["body"], "zared");
    EXPECT_FALSE(last.contains("choices") && !last["choices"]["options"].empty()) << last.dump();
    EXPECT_EQ(dialog(d[240])["shown"], false);
    EXPECT_EQ(auction(d[240])["step"], "idle");
    EXPECT_EQ(d[240]["scene"]["ItemManager"]["gold"], 99);
}

TEST_F(AuctionScenario, TheScriptureIsWonAgainstTheBiddersThenTheNextItemIsFoldedAndBothStaySoldAfterALoad) {
    purse(800, 17);
    // Every bidding turn takes the fourth option, the highest step; the second auction folds.
    const std::string timeline = start() + tap(250, 306, 96) + taps(460, 1000, 378, 115.5) + talk(1300, 425, 300) +
                                 tap(1480, 306, 96) + taps(1690, 1800, 246, 76.5) + "2200 event saveAll {\"slot\": 1}\n";
    auto d = play("1", timeline, {20, 535, 1290, 1765, 2230});
    ASSERT_TRUE(e2e::gameLoaded(d[20], "Test-Town"));

    // The first bidding turn: fold greyed until the scripture is won, steps of 1 %, 10 % and 50 % of 100.
    const Json& ask = dialog(d[535]);
    EXPECT_EQ(unwrapped(ask), "You have $ 800. What is your bid?");
    const Json& options = ask["choices"]["options"];
    ASSERT_EQ(options.size(), 4u) << ask.dump();
    EXPECT_EQ(options[0]["disabled"], true);
    EXPECT_EQ(options[1]["text"], "101");
    EXPECT_EQ(options[2]["text"], "110");
    EXPECT_EQ(options[3]["text"], "150");
    EXPECT_EQ(d[535]["scene"]["HUD"]["MiniGame"]["isVisible"], true);
    EXPECT_EQ(d[535]["scene"]["HUD"]["visible"], false);

    // Won: a bidder answered the first bid by its own step, the player topped it; paid once, in the bag.
    const Json& won = d[1290];
    const Json& bids = auction(won)["bids"];
    ASSERT_GE(bids.size(), 3u) << bids.dump();
    EXPECT_EQ(bids[0], (Json{{"by", "/p"}, {"price", 150}}));
    EXPECT_NE(bids[1]["by"], "/p") << "the game's bidders outbid the player";
    EXPECT_EQ(bids.back()["by"], "/p") << "the player wins only at his own bid";
    const double price = bids.back()["price"];
    EXPECT_EQ(auction(won)["item"]["price"], price);
    EXPECT_EQ(auction(won)["isGetTheItem"], true);
    EXPECT_EQ(status(won, "scripture"), "sold");
    EXPECT_EQ(won["scene"]["ItemManager"]["gold"], 800 - price);
    EXPECT_EQ(inBag(won, "scripture"), 1);
    const Json& started = won["scene"]["EventManager"]["startedEvent"];
    EXPECT_NE(std::find(started.begin(), started.end(), "BM-Try"), started.end()) << started.dump();
    EXPECT_EQ(won["scene"]["field"]["map"]["name"], "black-market");
    EXPECT_DOUBLE_EQ(won["scene"]["field"]["player"]["x"].get<double>(), 346);
    EXPECT_DOUBLE_EQ(won["scene"]["field"]["player"]["y"].get<double>(), 396);
    EXPECT_EQ(won["scene"]["HUD"]["MiniGame"]["isVisible"], false);
    EXPECT_EQ(won["scene"]["HUD"]["mode"], "default");

    // The next auction item, at level 17: fold can be chosen now, and is.
    EXPECT_EQ(auction(d[1765])["item"]["name"], "vibrant-light");
    EXPECT_EQ(dialog(d[1765])["choices"]["options"][0]["disabled"], false);
    const Json& lost = d[2230];
    EXPECT_EQ(status(lost, "vibrant-light"), "sold");
    EXPECT_EQ(auction(lost)["isGetTheItem"], false);
    EXPECT_EQ(lost["scene"]["ItemManager"]["gold"], 800 - price) << "a fold pays nothing";
    EXPECT_EQ(inBag(lost, "vibrant-light"), 0);

    // Loaded: both stay sold, nothing is paid again, and the host has nothing left for this level.
    auto l = play("1", "30 event debugLoadSlot {\"slot\": 1}\n" + talk(300, 425, 300), {20, 290, 355}, true);
    ASSERT_TRUE(e2e::gameLoaded(l[290], "black-market"));
    EXPECT_EQ(status(l[290], "scripture"), "sold");
    EXPECT_EQ(status(l[290], "vibrant-light"), "sold");
    EXPECT_EQ(l[290]["scene"]["ItemManager"]["gold"], 800 - price);
    EXPECT_EQ(inBag(l[290], "scripture"), 1);
    EXPECT_EQ(unwrapped(dialog(l[355])), "Nothing behind the curtain for you today. Come back another time.");

    // A slot whose auction names an item that does not exist, or is no list: one line each, and a fresh auction.
    const Json slot = Json::parse(std::ifstream(docs() / "saveSlot1"));
    for (const Json& broken : {Json{{"item", {{{"name", "dragon-egg"}, {"status", "sold"}}}}}, Json{{"item", "all"}}}) {
        SCOPED_TRACE(broken.dump());
        Json bad = slot;
        bad["HUD"]["Auction"] = broken;
        writeFile(docs() / "saveSlot1", bad.dump());
        auto b = play("1", "30 event debugLoadSlot {\"slot\": 1}\n", {20, 290}, true);
        ASSERT_TRUE(e2e::gameLoaded(b[290], "black-market"));
        int lines = 0;
        for (auto& entry : b[290]["log"])
            lines += entry["message"].get<std::string>().find("\"Auction\"") != std::string::npos ? 1 : 0;
        EXPECT_EQ(lines, 1) << b[290]["log"].dump(1);
        EXPECT_EQ(status(b[290], "scripture"), "available");
        EXPECT_EQ(status(b[290], "vibrant-light"), "available");
    }
}

} // namespace
