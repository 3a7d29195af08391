// Every shipped creature sheet answers a sprite event's questions by the
// sequence's id as its tables answer them by name: attack entries and their
// knock-back, lunges, and which sequences throw. The hero's sheet is a copy of
// a creature sheet, so it is checked as well.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/DataModules.h"
#include "platform/NameId.h"
#include "Script/Game/Creatures/CreatureDescriptor.h"
#include "Script/Game/Creatures/Players/PlayerDescriptor.h"

namespace fs = std::filesystem;
using Script::Game::Creatures::CreatureDescriptor;

namespace {

// "Image/Enemy/archer/sprite.json" -> "Image.Enemy.archer.sprite"
std::string moduleOf(const fs::path& file) {
    std::string m = fs::relative(file, MIRAGE_DATA_DIR).replace_extension().generic_string();
    for (auto& ch : m)
        if (ch == '/') ch = '.';
    return m;
}

// Returns how many entries the sheet has, so the caller can tell the walk met some.
int expectIdsAnswerAsNames(const CreatureDescriptor& d) {
    std::set<std::string> sequences;
    for (const auto& s : d.getSequenceData()) sequences.insert(s.name);
    for (const auto& [s, e] : d.attackFrame) sequences.insert(s);
    for (const auto& [s, e] : d.moveOnSequence) sequences.insert(s);
    for (const auto& [s, e] : d.throwFrame) sequences.insert(s);
    sequences.insert("no-such-sequence");
    int entries = 0;
    for (const auto& seq : sequences) {
        SCOPED_TRACE(d.moduleName + " " + seq);
        const auto* byId = d.entriesOf(platform::nameId(seq));
        const bool named = d.attackFrame.count(seq) || d.moveOnSequence.count(seq) || d.throwFrame.count(seq);
        EXPECT_EQ(byId != nullptr, named);
        bool throws = false;
        for (int frame = 0; frame <= 80; ++frame) {
            const auto attack = d.isAttackFrame(seq, frame);
            const auto move = d.getMoveOnSequence(seq, frame);
            throws = throws || d.isThrowFrame(seq, frame);
            const auto attackById = byId ? byId->attackAt(frame) : std::nullopt;
            const auto moveById = byId ? byId->moveAt(frame) : std::nullopt;
            EXPECT_EQ(attackById.has_value(), attack.has_value()) << frame;
            if (attack && attackById) {
                EXPECT_EQ(*attackById, *attack) << frame;
            }
            EXPECT_EQ(moveById.has_value(), move.has_value()) << frame;
            if (move && moveById) {
                EXPECT_EQ(moveById->x, move->x) << frame;
                EXPECT_EQ(moveById->y, move->y) << frame;
            }
            entries += attack.has_value() + move.has_value();
        }
        EXPECT_EQ(byId && byId->throws, throws);
    }
    return entries;
}

TEST(CreatureSheetEntries, EveryShippedSheetAnswersByIdAsByName) {
    int sheets = 0, entries = 0;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(MIRAGE_DATA_DIR) / "Image")) {
        if (e.path().filename() != "sprite.json") continue;
        auto d = CreatureDescriptor::load(moduleOf(e.path()));
        ASSERT_FALSE(d->missing) << e.path();
        entries += expectIdsAnswerAsNames(*d);
        ++sheets;
    }
    EXPECT_GT(sheets, 100);
    EXPECT_GT(entries, 100);
}

TEST(CreatureSheetEntries, TheHerosCopiedSheetAnswersByIdAsByName) {
    auto hero = Script::Game::Creatures::Players::PlayerDescriptor::load("Image.Player.Battle.sprite");
    ASSERT_FALSE(hero->missing);
    EXPECT_GT(expectIdsAnswerAsNames(*hero), 20);
}

} // namespace
