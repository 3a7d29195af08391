// The dungeon's result screen, tapped through as a player does, in each language: the
// prize panel shows a chest to tap, the roll, the prize and the bonus row name their
// items in the player's language, and the prize's name and the rank's stamp stand clear of the rows.
#include "MirageRun.h"

#include <cstdlib>
#include <set>

namespace {

using Json = nlohmann::json;

struct Box {
    double x0, y0, x1, y1;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
Box boxOf(const Json& node) {
    const Json& b = node["bounds"];
    return {b["xMin"], b["yMin"], b["xMax"], b["yMax"]};
}

class ClearDungeonScenario : public e2e::Scenario {};

TEST_F(ClearDungeonScenario, ThePrizeIsAChestToTapNamedInTheLanguageAndItAndTheStampLeaveTheRowsClear) {
    struct Names {
        std::string elixir, potion;
    };
    const std::map<std::string, Names> names{{"0", {"Eliksir", "Ramuan Merah Kecil"}},
                                             {"1", {"Elixir", "Small Red Potion"}},
                                             {"2", {"エリクサー", "小赤のポーション"}}};
    // Where the closing note's screenshots go, when asked for.
    const char* shots = std::getenv("MIRAGE_SHOTS_DIR");
    for (const auto& [lang, name] : names) {
        SCOPED_TRACE("language " + lang);
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        const std::string tap = " tap 284 160\n";
        std::string t = "200 event displayClearDungeon {\"score\": {\"score\": 120, \"rank\": 5, \"bonusExp\": 80, \"timeRank\": 5, "
                        "\"damageRank\": 4, \"roomRank\": 5}, \"randomItem\": [{\"name\": \"elixir1\", \"num\": 1}], "
                        "\"allItem\": [{\"name\": \"elixir1\", \"num\": 1}, {\"name\": \"red-pot1\", \"num\": 2}]}\n";
        for (int f : {230, 240}) t += std::to_string(f) + tap; // the ranks and the score; the stamp then opens the panel
        t += "360" + tap; // the chest opens
        t += "540" + tap; // the bonus counts
        t += "550" + tap; // and is given
        std::vector<std::string> args{"--headless", "--seed", "5", "--set", "isSplashScreen=false", "--set", "gameMode=default",
                                      "--set", "sceneCurrent=Tutorial", "--set", "sceneType=Battle", "--set", "lang=" + lang,
                                      "--set", R"(startedEvent={"default": {"Tutorial-Walk": true}})", "--frames", "566"};
        if (shots)
            for (const auto& [f, what] : std::vector<std::pair<int, std::string>>{{340, "chest"}, {530, "prize"}, {565, "bonus"}})
                args.insert(args.end(), {"--screenshot", std::to_string(f) + ":" + std::string(shots) + "/reward-" + what + "-" +
                                                             (lang == "0" ? "id" : lang == "1" ? "en" : "ja") + ".png"});
        auto d = playDumping<int>(t, {190, 340, 375, 380, 385, 530, 565}, args, "log,display,scene.isGameLoaded,scene.field.current,scene.HUD.ClearDungeon");
        ASSERT_TRUE(e2e::gameLoaded(d[190], "Tutorial"));

        // The panel: a chest in the middle of the screen, under the words that say to open it.
        ASSERT_EQ(d[340]["scene"]["HUD"]["ClearDungeon"]["step"], "prize-start");
        const Json* chest = e2e::findByName(d[340], "prize-chest");
        ASSERT_TRUE(chest && (*chest)["visible"] == true) << "no chest to tap";
        const Box c = boxOf(*chest);
        EXPECT_GT(c.x1 - c.x0, 60);
        EXPECT_LT(std::abs((c.x0 + c.x1) / 2 - 284), 40) << "the chest is not in the middle";
        // The title and the words to open the prize each on a line of its own; the bounty named.
        for (const auto& [one, other] : std::vector<std::pair<const char*, const char*>>{{"clear-title", "choose-prize"},
                                                                                          {"wanted-label", "wanted-value"}}) {
            const Json *a = e2e::findByName(d[340], one), *b = e2e::findByName(d[340], other);
            ASSERT_TRUE(a && b) << one << ", " << other;
            EXPECT_FALSE(boxOf(*a).overlaps(boxOf(*b))) << one << " " << (*a)["bounds"] << " touches " << other << " " << (*b)["bounds"];
        }

        // The roll names each entry it passes, a stack without its count.
        std::set<std::string> rolled;
        for (int f : {375, 380, 385}) {
            const Json* entry = e2e::findByName(d[f], "prize");
            ASSERT_TRUE(entry) << "frame " << f;
            rolled.insert((*entry)["text"].get<std::string>());
        }
        EXPECT_EQ(rolled, (std::set<std::string>{name.elixir, name.potion}));

        // The prize risen out of it, by its name.
        ASSERT_EQ(d[530]["scene"]["HUD"]["ClearDungeon"]["step"], "prize-complete");
        const Json* prize = e2e::findByName(d[530], "prize");
        ASSERT_TRUE(prize);
        EXPECT_EQ((*prize)["text"], name.elixir);
        // The opened lid leaves the room rank's row readable.
        const Json *lid = e2e::findByName(d[530], "prize-chest-lid"), *roomRank = e2e::findByName(d[530], "rank-label-room-rank");
        ASSERT_TRUE(lid && roomRank);
        EXPECT_FALSE(boxOf(*lid).overlaps(boxOf(*roomRank))) << "the lid " << (*lid)["bounds"] << " covers " << (*roomRank)["bounds"];
        // Its name stands apart from the rank rows under the panel, the stamp and the chest it rose from.
        for (const char* other : {"rank-label-time-rank", "rank-label-damage-rank", "rank-label-room-rank", "rank-value-room-rank",
                                  "rank-stamp", "prize-chest"}) {
            const Json* o = e2e::findByName(d[530], other);
            ASSERT_TRUE(o) << other;
            EXPECT_FALSE(boxOf(*prize).overlaps(boxOf(*o))) << "the prize " << (*prize)["bounds"] << " is drawn over " << other << " "
                                                             << (*o)["bounds"];
        }

        // The bonus rows and the stamp, each readable.
        ASSERT_EQ(d[565]["scene"]["HUD"]["ClearDungeon"]["step"], "bonus-complete");
        const Json* stamp = e2e::findByName(d[565], "rank-stamp");
        const Json* exp = e2e::findByName(d[565], "bonus-exp");
        ASSERT_TRUE(stamp && exp);
        EXPECT_EQ((*stamp)["text"], "S");
        const Json* item = e2e::findByName(d[565], "bonus-item");
        ASSERT_TRUE(item);
        EXPECT_NE((*item)["text"].get<std::string>().find(name.elixir + " ×1"), std::string::npos) << (*item)["text"];
        const Box itemBox = boxOf(*item);
        EXPECT_TRUE(itemBox.x0 >= 0 && itemBox.x1 <= 568) << "the bonus item's line " << (*item)["bounds"] << " leaves the screen";
        EXPECT_NE((*exp)["text"].get<std::string>().find("+80"), std::string::npos) << (*exp)["text"];
        EXPECT_FALSE(boxOf(*stamp).overlaps(boxOf(*exp))) << "the stamp " << (*stamp)["bounds"] << " covers the bonus " << (*exp)["bounds"];
    }
}

} // namespace
