// The djinn table and what every djinn is built from: 21 full rows of ten
// values per skill, descriptions and names in all three languages, a
// descriptor, a stats module and the summon-effect sheets.
#include <gtest/gtest.h>

#include "Script/Game/Creatures/CreatureDescriptor.h"
#include "Script/Game/Creatures/Djinn.h"
#include "Script/Globals.h"
#include "Text/DjinnList.h"
#include "Text/Localized.h"
#include "platform/DataModules.h"
#include "platform/Log.h"

namespace {

using Script::Game::Creatures::SummonSheet;

// An empty string counts as a marker too, so one EXPECT_FALSE on this catches both a text that is
// missing and one that still carries a placeholder.
bool hasMarker(const std::string& s) {
    for (const char* m : {"$DJINNLIST$", "#LONG", "%!", "%s"})
        if (s.find(m) != std::string::npos) return true;
    return s.empty();
}

TEST(DjinnData, EveryRowIsCompleteInEveryLanguage) {
    // Each pass sets the language before it resets the selectors and only then asks for the list,
    // so the texts checked belong to that language. The log is cleared as well, so the check at
    // the end of the pass sees only what this language logged.
    for (const char* lang : {"0", "1", "2"}) {
        Script::lang = lang;
        Text::resetTextSelectors();
        platform::log().clear();
        const auto& list = Text::DjinnList::instance();
        ASSERT_EQ(list.ids().size(), 23u);
        int full = 0;
        for (const auto& id : list.ids()) {
            const auto* row = list.row(id);
            ASSERT_NE(row, nullptr) << id;
            for (auto* t : {&row->displayName, &row->onBookName, &row->description})
                EXPECT_FALSE(hasMarker(*t)) << id << " lang " << lang << ": " << *t;
            // The 23 rows split into 21 full ones and two that stop here, having only their names
            // and description checked; "bog" is one of the two.
            if (!row->full) continue;
            ++full;
            EXPECT_GT(row->baseCost(3), 0) << id;
            for (auto* t : {&row->effectName, &row->effectDesc, &row->traitName, &row->traitDesc})
                EXPECT_FALSE(hasMarker(*t)) << id << ": " << *t;
            for (size_t s = 0; s < 3; ++s) {
                EXPECT_FALSE(hasMarker(row->skillsName[s])) << id;
                // Both sizes are fatal checks because the later steps and the game texts count on
                // ten entries, index 0 for the first level and 9 for the last.
                ASSERT_EQ(row->skillsConfig[s].size(), 10u) << id << " skill " << s + 1;
                ASSERT_EQ(row->skillDesc[s].size(), 10u) << id;
                for (auto& d : row->skillDesc[s]) EXPECT_FALSE(hasMarker(d)) << id << " lang " << lang << ": " << d;
            }
            // What a djinn is built from.
            auto assets = Script::Game::Creatures::Djinn::getData(id);
            EXPECT_TRUE(platform::data().exists(assets.sheet)) << assets.sheet;
            EXPECT_TRUE(platform::data().exists(assets.stats)) << assets.stats;
            auto sheet = Script::Game::Creatures::CreatureDescriptor::load(assets.sheet);
            EXPECT_TRUE(sheet->hasSequence("attack")) << id;
            const auto& src = *sheet->source;
            EXPECT_TRUE(src.contains("summonPosition") && src.contains("effectPosition")) << id;
            // The key is optional, but where a sheet has it, its value must name a sequence of the
            // same sheet.
            if (src.contains("afterAttack")) {
                EXPECT_TRUE(sheet->hasSequence(src["afterAttack"].get<std::string>())) << id;
            }
        }
        EXPECT_EQ(full, 21);
        for (auto& l : platform::log().lines()) EXPECT_LT(l.level, platform::LogLevel::Warning) << l.message;
    }
    // The language is global to the test program, so English is put back for whatever test runs
    // next.
    Script::lang = "1";
    Text::resetTextSelectors();
}

TEST(DjinnData, DescriptionsCarryTheRowsArguments) {
    Script::lang = "1";
    Text::resetTextSelectors();
    const auto& list = Text::DjinnList::instance();
    // The flat amount appears in the first entry (30% plus 200) and is gone from the last (100%
    // alone), so the two lines cover both wordings.
    EXPECT_EQ(list.row("zelen")->skillDesc[0][0], "Restores /c[6]30/c[0]% of your HP plus /c[6]200/c[0].");
    EXPECT_EQ(list.row("zelen")->skillDesc[0][9], "Restores /c[6]100/c[0]% of your HP.");
    EXPECT_EQ(list.row("siraj")->skillDesc[0][3], "The ring of fire strikes with /c[6]140/c[0] extra power.");
    EXPECT_EQ(list.row("ziv")->displayName, "Ziv");
    EXPECT_FALSE(list.row("bog")->full);
    EXPECT_FALSE(list.has("nobody"));
}

TEST(DjinnData, SummonSheetsTurnTheirRepeatedFrames) {
    auto smoke = SummonSheet::load(Script::Game::Creatures::Djinn::SMOKE_SHEET);
    auto effect = SummonSheet::load(Script::Game::Creatures::Djinn::EFFECT_SHEET);
    auto light = SummonSheet::load(Script::Game::Creatures::Djinn::LIGHT_SHEET);
    // A rotation belongs to one index of one sequence: in "end" index 5 is turned by 135 while its
    // neighbour 4 is not. An index of -1 gives 0 instead of failing.
    EXPECT_EQ(effect->getRotation("end", 5), 135);
    EXPECT_EQ(effect->getRotation("end", 4), 0);
    EXPECT_EQ(smoke->getRotation("start", 5), 0);
    EXPECT_EQ(light->getRotation("end", -1), 0);
    EXPECT_EQ(light->getRotation("end", 0), 0);
    EXPECT_EQ(light->getRotation("start", 2), 135);
    EXPECT_EQ(smoke->getRotation("idle", 1), 0);
    // Smoke "end" shows its eighth frame 700 ms in and lasts 1100 ms.
    const auto* end = smoke->sprite->getSequence("end");
    ASSERT_NE(end, nullptr);
    // 1100 ms over 11 frames is 100 ms each, so seven frames pass before the eighth, which gives
    // the 700 ms.
    EXPECT_EQ(end->frames.size(), 11u);
    EXPECT_EQ(end->time, 1100);
}

} // namespace
