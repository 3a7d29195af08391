// The skill table: every row loads whole, with its texts in the three
// languages, and the sentences show the numbers the skills use.
#include <gtest/gtest.h>

#include "platform/Log.h"
#include "Script/Game/Creatures/Players/SkillDescriptor.h"
#include "Script/Globals.h"
#include "Text/Dictionary.h"
#include "Text/Localized.h"
#include "Text/SkillList.h"

namespace {

using Text::SkillList;

// The order matters as well as the names, because the table's ids() is compared with this whole
// list. A new skill needs its id at the matching place.
const std::vector<std::string> kIds = {"x-slash",    "moon-blade", "chain-slice", "sword-dance",
                                       "dash",       "battle-art", "mirage",      "arm-master",
                                       "back-stab",  "open-wound", "killing-instinct", "fatal-dagger"};

// True for an empty text as well as for one with a leftover marker, so a single EXPECT_FALSE
// covers both a missing text and one that was not filled in.
bool hasMarker(const std::string& s) {
    return s.empty() || s.find("$SKILL-LIST$") != std::string::npos || s.find("#LONG:") != std::string::npos ||
           s.find("%!") != std::string::npos;
}

class SkillTable : public ::testing::TestWithParam<const char*> {};

TEST_P(SkillTable, EveryRowLoadsWithItsTextsAndNoWarning) {
    Script::lang = GetParam();
    Text::resetTextSelectors();
    // Cleared before the table is fetched, so the log check at the end of the test counts only
    // lines written from here on.
    platform::log().clear();
    const auto& table = SkillList::instance();
    EXPECT_EQ(table.ids(), kIds);
    for (const auto& id : kIds) {
        const auto* row = table.row(id);
        ASSERT_TRUE(row) << id;
        EXPECT_EQ(row->name, id);
        EXPECT_EQ(row->maxUpgrade, 10) << id;
        // One cost for each of the ten upgrades, which is why apCostOf(11) is expected to be empty
        // further down.
        EXPECT_EQ(row->apCost.size(), 10u) << id;
        EXPECT_FALSE(hasMarker(row->displayName)) << id << ": " << row->displayName;
        EXPECT_FALSE(hasMarker(row->description)) << id;
        // Effect texts start at level 0, giving eleven per skill, while the level-up texts below
        // start at 1 and make ten.
        for (int level = 0; level <= 10; ++level) {
            ASSERT_TRUE(row->effectDesc.count(level)) << id << " effectDesc " << level;
            EXPECT_FALSE(hasMarker(row->effectDesc.at(level))) << id << " " << level << ": " << row->effectDesc.at(level);
        }
        for (int level = 1; level <= 10; ++level) {
            ASSERT_TRUE(row->levelUpDesc.count(level)) << id << " levelUpDesc " << level;
            EXPECT_FALSE(hasMarker(row->levelUpDesc.at(level))) << id << " " << level;
        }
        // Passive skills are exempt; any other skill needs an SP cost and a cooldown at each of
        // the ten levels. The checks ask whether a figure is there, not how large it is, so a cost
        // of 0 would pass.
        if (!row->isPassive) {
            for (int level = 1; level <= 10; ++level) {
                EXPECT_TRUE(row->spCostAt(level)) << id << " spCost " << level;
                EXPECT_TRUE(row->cooldownAt(level)) << id << " cooldown " << level;
            }
        }
        // A dependency is stored as a skill id and must lead to a row of this same table.
        if (row->dependency) {
            EXPECT_TRUE(table.row(*row->dependency)) << id << " depends on " << *row->dependency;
        }
    }
    // Lines below Warning are allowed; a warning or worse fails and prints its message.
    for (auto& l : platform::log().lines())
        EXPECT_LT(l.level, platform::LogLevel::Warning) << l.message;
    Script::lang = "1";
    Text::resetTextSelectors();
}

INSTANTIATE_TEST_SUITE_P(Languages, SkillTable, ::testing::Values("0", "1", "2"));

TEST(SkillTableTexts, DependentRowsNameTheirDependencyAndJapaneseNamesHaveNoBreaks) {
    Script::lang = "2";
    Text::resetTextSelectors();
    const auto& table = SkillList::instance();
    // The marker is the two characters slash and n, not a newline character.
    EXPECT_EQ(table.row("x-slash")->displayName.find("/n"), std::string::npos);
    // The expected name is read from the moon-blade row, so renaming that skill does not break the
    // test as long as the chain-slice text follows.
    EXPECT_NE(table.row("chain-slice")->effectDesc.at(0).find(table.row("moon-blade")->displayName), std::string::npos);
    Script::lang = "1";
    Text::resetTextSelectors();
    // Fetched anew after the language change, because the earlier reference was taken while
    // language "2" was set.
    const auto& en = SkillList::instance();
    EXPECT_NE(en.row("battle-art")->effectDesc.at(3).find("Dash"), std::string::npos) << "battle-art names the dash";
    // 15 is also the unlockedLevel that the figures test below expects of this row, so the two
    // change together.
    EXPECT_NE(en.row("open-wound")->effectDesc.at(0).find("15"), std::string::npos);
}

// The chain slice's texts show its real bonus, SP and number of strikes, level by level.
TEST(SkillTableTexts, ChainSliceTextsShowTheNumbersItUses) {
    Script::lang = "1";
    Text::resetTextSelectors();
    const auto* row = SkillList::instance().row("chain-slice");
    ASSERT_TRUE(row);
    for (int level = 1; level <= 10; ++level) {
        const auto& text = row->effectDesc.at(level);
        // Formats the figure with shortestNumber before searching, so the digits must appear in
        // the sentence in that form. It proves that they occur, not which word they belong to.
        auto has = [&](double v) { return text.find(Text::shortestNumber(v)) != std::string::npos; };
        EXPECT_TRUE(has(row->damageModifier.at(level).add)) << text;
        // The row stores the multiplier as a fraction and the sentence shows a percentage: a mul
        // of 0.25 would be looked up as 25.
        EXPECT_TRUE(has(row->damageModifier.at(level).mul * 100)) << text;
        EXPECT_TRUE(has(*row->spCostAt(level))) << text;
        EXPECT_TRUE(has(*row->value("maxChainCount", level))) << text;
    }
    EXPECT_NE(row->levelUpDesc.at(2).find("+5"), std::string::npos) << row->levelUpDesc.at(2);
}

// Pins chosen figures of the table, so a change of balance has to be made here too.
TEST(SkillTableFigures, TheRowsHoldTheGameFigures) {
    const auto& t = SkillList::instance();
    EXPECT_EQ(t.row("x-slash")->apCostOf(7), 3);
    EXPECT_EQ(t.row("x-slash")->apCostOf(11), std::nullopt) << "no level past the tenth";
    EXPECT_EQ(t.row("dash")->value("distance", 9), t.row("dash")->value("distance", 10));
    EXPECT_EQ(t.row("mirage")->value("number", 4), 2);
    EXPECT_EQ(t.row("mirage")->value("mirageMultiplier", 4), 0.5);
    // An empty optional does not equal 0, so this demands that the figure is present and zero.
    EXPECT_EQ(t.row("sword-dance")->value("additionalLoop", 1), 0);
    EXPECT_EQ(t.row("open-wound")->dependency, std::nullopt);
    EXPECT_EQ(t.row("open-wound")->unlockedLevel, 15);
    EXPECT_EQ(t.row("chain-slice")->value("chainRadius", 7), 300);
}

// The overlay's sheet has every sequence the moves play, and every skill
// sequence that strikes has a box in the battle sheet.
TEST(SkillSheet, HoldsEverySequenceTheMovesPlay) {
    auto sheet = Script::Game::Creatures::Players::SkillDescriptor::load();
    // Stops the test if the sheet was not found, since the lookups below would have nothing to
    // search.
    ASSERT_FALSE(sheet->missing);
    std::vector<std::string> names = {"chain-slice-left", "sword-dance-left", "chain-end", "sword-loop", "sword-end",
                                      "fatal-disappeared", "fatal-end"};
    for (int i = 1; i <= 5; ++i) names.push_back("chain-step-" + std::to_string(i));
    // Five headings times seven skills add 35 names such as dash-left. With the seven fixed names
    // and the five chain steps that makes 47 sequences.
    for (const char* h : {"left", "up", "down", "upleft", "downleft"})
        for (const char* s : {"dash", "x-slash", "moon-blade", "open-wound", "mirage", "fatal-dagger", "open-skill"})
            names.push_back(std::string(s) + "-" + h);
    for (auto& n : names) EXPECT_TRUE(sheet->hasSequence(n)) << n;
    // The frame name has to match the sheet's key letter for letter, double r included.
    EXPECT_TRUE(sheet->getFrameIndex("04 mirrage/mirrage-skill0003"));
    auto battle = Script::Game::Creatures::CreatureDescriptor::load("Image.Player.Battle.sprite");
    // Ties two sheets together: each sequence and entry marked as an attack in the overlay must
    // have a boundary under the same pair in the battle sheet. Moving a strike to another entry
    // means moving its box as well.
    for (auto& [seq, entries] : sheet->attackFrame)
        for (auto& [entry, value] : entries)
            EXPECT_TRUE(battle->attackBoundaryFor(seq, entry)) << seq << " " << entry;
    // Every effect needs a position for each of the five headings, 20 keys in all, built like
    // dash-left or x-effect-up.
    for (const char* h : {"left", "up", "down", "upleft", "downleft"})
        for (const char* e : {"dash-", "slash-effect-", "x-effect-", "moon-effect-"})
            EXPECT_TRUE(sheet->effectPosition.count(std::string(e) + h)) << e << h;
}

} // namespace
