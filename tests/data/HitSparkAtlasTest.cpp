// The effect atlases that mark blows, as the spark table and their other callers
// play them: each sequence's frames in order, one pass's time, and the delay that
// hides it; and every sequence the spark table names is on the atlas it names.
#include <gtest/gtest.h>

#include "EffectAtlasExpect.h"
#include "platform/DataModules.h"
#include "platform/Log.h"

namespace {

using data_tests::EffectSequenceCase;
using Script::Game::Creatures::Component::EffectAtlas;
using data_tests::frameRange;

TEST(HitSparkAtlas, EachSequencePlaysItsFramesAndHidesByItsDelay) {
    const EffectSequenceCase cases[] = {
        {"barrel-spark", "barrel-spark", frameRange(1, 11), 700, 1, 700, 11},
        {"dirt", "dirt-melee", frameRange(1, 8, true), 600, 1, 600, 29},
        {"dirt", "dirt-big", frameRange(9, 18, true), 800, 1, 1500, 29},
        {"dirt", "dirt-side", frameRange(19, 29, true), 800, 1, 1500, 29},
        {"explosive", "explosive", frameRange(1, 6), 360, 1, 360, 6},
        {"hit-blade1", "hit-blade1", frameRange(1, 4), 220, 1, 220, 4},
        {"hit-blade2", "hit-blade2", frameRange(1, 4), 220, 1, 220, 4},
        {"hit-gun", "hit-gun", frameRange(1, 3, true), 220, 1, 220, 3},
        {"hit-gun2", "hit-gun2", frameRange(1, 3, true), 220, 1, 220, 3},
        {"hit-gunB", "hit-gunB", frameRange(1, 3, true), 220, 1, 220, 3},
        {"hit-melee", "hit-melee", frameRange(1, 3, true), 220, 1, 220, 3},
        {"hit-melee2", "hit-melee2", frameRange(1, 3, true), 220, 1, 220, 3},
        {"hit-meleeB", "hit-meleeB", frameRange(1, 3, true), 220, 1, 220, 3},
        {"hit-spark", "ougi", frameRange(1, 2, true), 300, 1, 300, 70},
        {"hit-spark", "poisonous-straight", frameRange(3, 7, true), 600, 1, 600, 70},
        {"hit-spark", "rage", frameRange(8, 14, true), 800, 1, 800, 70},
        {"hit-spark", "hit", frameRange(15, 19, true), 600, 1, 600, 70},
        {"hit-spark", "slash-rage", frameRange(20, 23, true), 500, 1, 500, 70},
        {"hit-spark", "slash1", frameRange(24, 27, true), 500, 1, 500, 70},
        {"hit-spark", "slash2", frameRange(28, 31, true), 500, 1, 500, 70},
        {"hit-spark", "slash3", frameRange(32, 35, true), 500, 1, 500, 70},
        {"hit-spark", "straight", frameRange(36, 40, true), 600, 1, 600, 70},
        // The status sparks our spark table adds, each a thrust's streak like the poisoned one.
        {"hit-spark", "cursed-straight", frameRange(41, 45, true), 600, 1, 600, 70},
        {"hit-spark", "burned-straight", frameRange(46, 50, true), 600, 1, 600, 70},
        {"hit-spark", "bleeded-straight", frameRange(51, 55, true), 600, 1, 600, 70},
        {"hit-spark", "stunned-straight", frameRange(56, 60, true), 600, 1, 600, 70},
        {"hit-spark", "blinded-straight", frameRange(61, 65, true), 600, 1, 600, 70},
        {"hit-spark", "freezed-straight", frameRange(66, 70, true), 600, 1, 600, 70},
        {"hit-spark-gun", "hit-spark-gun", frameRange(1, 6, true), 400, 1, 400, 6},
        {"hit-spark-melee", "hit-spark-melee", frameRange(1, 6, true), 400, 1, 400, 6},
        {"hit-spark-sword", "hit-spark-sword", frameRange(1, 5, true), 360, 1, 360, 5},
        {"hit-sword", "hit-sword", frameRange(1, 3), 280, 1, 280, 3},
        {"soul-strike", "soul-strike", frameRange(1, 6), 360, 1, 360, 6},
        // The hero's juggled dagger turns for as long as it is in the air.
        {"juggle", "juggle", frameRange(1, 3), 300, 0, 1000, 3},
    };
    platform::log().clear();
    for (const auto& c : cases) {
        data_tests::expectEffectSequence(c);
        EXPECT_FALSE(EffectAtlas::load(c.effect)->notFlipped) << c.effect;
    }
    // "dirt" and "hit-spark" have no sequence of their own name: every caller names one.
    EXPECT_FALSE(EffectAtlas::load("dirt")->sprite->getSequence("dirt"));
    EXPECT_FALSE(EffectAtlas::load("hit-spark")->sprite->getSequence("hit-spark"));
    for (const auto& l : platform::log().lines()) EXPECT_LT(l.level, platform::LogLevel::Warning) << l.message;
}

// What each row of the spark table shows: its columns name effect atlases played at their
// own sequence, sequences of "hit-spark" (the default's roll and every status) and of "dirt"
// (a critical hit's dust). A row's length says whose layout it has.
TEST(HitSparkAtlas, EverySequenceTheSparkTableNamesIsOnItsAtlas) {
    auto table = platform::data().get("Text.SparkList");
    ASSERT_TRUE(table && table->is_object());
    struct Layout {
        std::vector<std::string> columns; // "own": an atlas at its own sequence; else the atlas of a sequence
    };
    const std::map<size_t, Layout> byLength{
        {2, {{"hit-spark"}}},                         // the default's roll: a sequence of "hit-spark"
        {4, {{"own", "own", "dirt"}}},                // the player's: effect, complement, dust
        {5, {{"own", "own", "own", "dirt"}}},         // an enemy's or an effect's: normal, critical, impact, dust
    };
    size_t checked = 0;
    auto expectOn = [&](const std::string& atlas, const std::string& sequence, const std::string& where) {
        auto a = EffectAtlas::load(atlas);
        ASSERT_TRUE(a && a->sprite && !a->standIn) << where << ": " << atlas << " has no atlas";
        EXPECT_TRUE(a->sprite->getSequence(sequence)) << where << ": " << atlas << " has no sequence " << sequence;
        EXPECT_TRUE(a->getDelay(sequence)) << where << ": " << atlas << " " << sequence << " never hides";
        ++checked;
    };
    for (auto& [key, entry] : table->items()) {
        ASSERT_TRUE(entry.is_object()) << key;
        for (auto& [list, rows] : entry.items()) {
            if (list == "status") {
                for (auto& [status, sequence] : rows.items()) expectOn("hit-spark", sequence.get<std::string>(), key + ".status." + status);
                continue;
            }
            for (auto& row : rows) {
                const std::string where = key + "." + list + row.dump();
                // The ally's layout has two columns as well, but names an atlas at its own sequence.
                const bool ally = list == "asAlly";
                auto layout = byLength.find(row.size());
                ASSERT_TRUE(layout != byLength.end()) << where;
                for (size_t i = 1; i < row.size(); ++i) {
                    const std::string named = row[i].get<std::string>();
                    const std::string column = ally ? "own" : layout->second.columns[i - 1];
                    if (column == "own") expectOn(named, named, where);
                    else expectOn(column, named, where);
                }
            }
        }
    }
    EXPECT_GT(checked, 30u);
}

} // namespace
