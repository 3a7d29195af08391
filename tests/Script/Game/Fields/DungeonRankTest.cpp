// The ranking of a dungeon run from its time, the damage taken and the
// sections visited, and the reading of dungeon records.
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/DataModules.h"
#include "platform/Log.h"
#include "Script/Game/Fields/DungeonManager.h"

namespace {

using Script::Game::Fields::DungeonManager;
using Script::Game::Fields::DungeonRecord;
using Script::Game::Fields::RunFigures;
using Script::Game::Fields::ScoreStats;

// Builds the figures of one run in readable units: seconds become milliseconds, and the two
// optional bases may be left empty to stand for a dungeon without score stats.
RunFigures run(double seconds, double damage, double fullHP, int rooms, std::optional<double> baseTime,
               std::optional<int> baseRoom, const std::string& map = "Tutorial") {
    RunFigures f;
    f.elapsedMs = seconds * 1000;
    f.damage = damage;
    f.fullHP = fullHP;
    f.rooms = rooms;
    f.scoreStats = ScoreStats{baseTime, baseRoom};
    f.map = map;
    return f;
}

TEST(DungeonRank, TheWorkedExampleRanksA) {
    // The time limits for 120 s are 144 s (1.2 times) and 168 s (1.4 times), so 150 s earns 3.
    // Full HP of 200 puts the damage limits at 40 and 100, so 90 earns 4, and five rooms of six
    // also earn 4.
    const auto s = DungeonManager::rank(run(150, 90, 200, 5, 120, 6), 250);
    EXPECT_EQ(s.timeRank, 3) << "within 168 s, not within 144 s";
    EXPECT_EQ(s.damageRank, 4) << "90 <= 100, 90 > 40";
    EXPECT_EQ(s.roomRank, 4);
    // The mean of 3, 4 and 4 is 3.67, and the expected rank is 4. The table in the next test
    // agrees with a mean rounded up: 1, 5 and 1 average 2.33 and give 3.
    EXPECT_EQ(s.rank, 4);
    EXPECT_EQ(DungeonManager::rankLetter(s.rank), "A");
    // Four times the 250 passed in as the second argument, 4 being the overall rank.
    EXPECT_DOUBLE_EQ(s.score, 1000);
    EXPECT_EQ(s.time, "150/120");
    // The figure after the slash is the limit for the best rank, a fifth of the full HP: 200 / 5 =
    // 40.
    EXPECT_EQ(s.damage, "90/40");
    EXPECT_EQ(s.room, "5/6");
}

TEST(DungeonRank, EachAspectByItsThresholds) {
    struct Case {
        const char* what;
        RunFigures f;
        // Expected ranks run from 1, the worst, to 5. Several cases sit right on a limit or just
        // past it: 300 damage is still 2 while 301 is 1, and 40.2 is taken as 41, which is over 40
        // and costs a rank.
        int time, damage, room, rank;
    } cases[] = {
        {"exactly the base time and a fifth of full HP: both 5", run(120, 40, 200, 6, 120, 6), 5, 5, 5, 5},
        {"a second past 1.6 x base time: time rank 1", run(193, 40, 200, 6, 120, 6), 1, 5, 5, 4},
        {"damage of 1.5 x full HP: damage rank 2", run(120, 300, 200, 6, 120, 6), 5, 2, 5, 4},
        {"more than 1.5 x full HP: damage rank 1", run(120, 301, 200, 6, 120, 6), 5, 1, 5, 4},
        {"damage is taken up to a whole number", run(120, 40.2, 200, 6, 120, 6), 5, 4, 5, 5},
        {"no score stats: time and rooms rank 1, at most B", run(10, 0, 200, 3, std::nullopt, std::nullopt), 1, 5, 1, 3},
        {"more rooms than the base show as the base", run(120, 40, 200, 9, 120, 6), 5, 5, 5, 5},
        {"three rooms short of the base: room rank 2", run(120, 40, 200, 3, 120, 6), 5, 5, 2, 4},
        {"DungeonOasis3 counts three more rooms", run(120, 40, 200, 3, 120, 6, "DungeonOasis3"), 5, 5, 5, 5},
    };
    for (const auto& c : cases) {
        const auto s = DungeonManager::rank(c.f, 100);
        EXPECT_EQ(s.timeRank, c.time) << c.what;
        EXPECT_EQ(s.damageRank, c.damage) << c.what;
        EXPECT_EQ(s.roomRank, c.room) << c.what;
        EXPECT_EQ(s.rank, c.rank) << c.what;
    }
    // With no base time there is nothing to compare with, so the text shows dashes for both halves
    // even though the run took 10 seconds.
    EXPECT_EQ(DungeonManager::rank(run(10, 0, 200, 3, std::nullopt, std::nullopt), 100).time, "--/--");
    EXPECT_EQ(DungeonManager::rank(run(120, 40, 200, 9, 120, 6), 100).room, "6/6");
}

TEST(DungeonRecordRead, BadRecordsAreLoggedWithASoundFallback) {
    platform::log().clear();
    // Two faults in one record: a requisite type that is not known, and a chest for the first rank
    // naming an item that does not exist. The second rank's prize is sound and must survive its
    // neighbour.
    auto d = DungeonRecord::fromJson("Broken", {{"maxScore", 10},
                                                {"requisiteType", "collect"},
                                                {"requisite", nlohmann::json::object()},
                                                {"itemChest", {{{{"name", "no-such-item"}, {"num", 1}}}, {{{"name", "red-pot1"}, {"num", 2}}}}}});
    ASSERT_TRUE(d);
    EXPECT_EQ(d->requisiteType, "") << "an unknown requisite clears at the first check";
    EXPECT_TRUE(d->itemChest[0].empty()) << "an entry naming no item gives no prize";
    ASSERT_EQ(d->itemChest[1].size(), 1u);
    EXPECT_EQ(d->itemChest[1][0].num, 2);
    int warnings = 0;
    for (auto& l : platform::log().lines()) warnings += l.level == platform::LogLevel::Warning;
    // One warning for the requisite and one for the item. The log was emptied at the start, so
    // older warnings do not count.
    EXPECT_EQ(warnings, 2);
}

TEST(DungeonRecordRead, EveryBattleMapHasARecordThatCanBeCleared) {
    auto table = platform::data().get("Text.Dungeons");
    ASSERT_TRUE(table && table->is_object());
    // Every map folder of the battle maps.
    std::vector<std::string> maps;
    // The list comes from the folders on disk and not from the table, so a battle map added
    // without a record fails here.
    for (auto& e : std::filesystem::directory_iterator(platform::data().root() / "Image" / "Battle"))
        if (e.is_directory()) maps.push_back(e.path().filename().string());
    // A wrong data root or an empty folder would otherwise let the loop below pass without
    // checking anything.
    ASSERT_GE(maps.size(), 2u);
    for (const auto& map : maps) {
        ASSERT_TRUE(table->contains(map)) << map;
        // Emptied for each map, so a warning found after the read belongs to the map named in the
        // message.
        platform::log().clear();
        auto d = DungeonRecord::fromJson(map, nlohmann::json((*table)[map]));
        ASSERT_TRUE(d) << map;
        for (auto& l : platform::log().lines()) EXPECT_NE(l.level, platform::LogLevel::Warning) << map << ": " << l.message;
        // The random dungeons take the story stage's table of "RandomDungeon" instead.
        if (map.find("Random") == std::string::npos) {
            // Index 0 holds the prizes of rank 1 and index 4 those of rank 5. Each rank needs at
            // least one, or a cleared run could end with an empty chest.
            for (size_t r = 0; r < 5; ++r) EXPECT_FALSE(d->itemChest[r].empty()) << map << " rank " << r + 1;
        }
        EXPECT_GT(d->maxScore, 0) << map;
        EXPECT_FALSE(d->requisiteType.empty()) << map << ": a run that clears at its first check is no fight";
        // Both bases are needed for a fair ranking: without them the time and room ranks fall to 1
        // however well the run went.
        EXPECT_TRUE(d->scoreStats.baseTime && d->scoreStats.baseRoom) << map;
    }
    ASSERT_TRUE(table->contains("RandomDungeon"));
    for (auto& [name, chest] : (*table)["RandomDungeon"].items()) {
        // These tables hold chests only, one per name, so they are read through chestFrom and not
        // as whole dungeon records.
        auto t = DungeonRecord::chestFrom(name, nlohmann::json(chest));
        for (size_t r = 0; r < 5; ++r) EXPECT_FALSE(t[r].empty()) << "RandomDungeon." << name << " rank " << r + 1;
    }
}

} // namespace
