// The allies' descriptors and stats, and the two sheets of Jameel's djinn:
// every sequence stays inside its sheet, every state the behaviours set has
// its "-left" sequence, the figures the behaviours count on are the ones
// they count on, and the stats carry the boxes the behaviour reads.
#include <set>

#include <gtest/gtest.h>

#include "Script/Game/Creatures/Allies/AllyDescriptor.h"
#include "Script/Game/Creatures/CreatureDescriptor.h"
#include "platform/DataModules.h"
#include "platform/Log.h"

namespace {

using Script::Game::Creatures::CreatureDescriptor;
using Script::Game::Creatures::SpriteDescriptor;
using Script::Game::Creatures::Allies::AllyDescriptor;

size_t warnings() {
    size_t n = 0;
    for (const auto& l : platform::log().lines()) n += l.level >= platform::LogLevel::Warning;
    return n;
}

void framesInside(const SpriteDescriptor& d) {
    const int frames = static_cast<int>(d.getSheet().frames.size());
    EXPECT_GT(frames, 0) << d.moduleName;
    for (const auto& s : d.getSequenceData())
        for (int f : s.frames) {
            EXPECT_GE(f, 1) << d.moduleName << " " << s.name;
            EXPECT_LE(f, frames) << d.moduleName << " " << s.name;
        }
}

TEST(AllyData, EachAllyHasADescriptorWithEveryStateItsBehaviourSetsAndStatsWithItsBoxes) {
    struct Case {
        const char* ally;
        std::vector<const char*> states; // set by the behaviours beside the combo and the skills
        bool fights;                     // goltas, a merchant, never strikes: his combo is never played
    } cases[] = {
        {"goltas", {"idle", "walk", "standby", "hit", "die"}, false},
        {"jameel", {"idle", "walk", "standby", "hit", "die", "draw-weapon", "charge", "barrageend"}, true},
        {"mirage", {"idle", "walk", "standby", "hit", "die", "draw-weapon"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ally);
        platform::log().clear();
        const std::string base = std::string("Image.Ally.") + c.ally;
        auto sheet = CreatureDescriptor::load(base + ".sprite");
        ASSERT_FALSE(sheet->missing);
        framesInside(*sheet);
        for (const auto& s : sheet->getSequenceData()) EXPECT_TRUE(s.name.ends_with("-left")) << s.name;
        auto ally = AllyDescriptor::load(c.ally, *sheet);
        std::set<std::string> states(c.states.begin(), c.states.end());
        if (c.fights) {
            states.insert(ally->attackCombo.attack.begin(), ally->attackCombo.attack.end());
            states.insert(ally->attackCombo.after.begin(), ally->attackCombo.after.end());
        }
        for (const auto& s : ally->skills) {
            states.insert(s.name);
            EXPECT_LE(s.low, s.high) << s.name;
        }
        for (const auto& st : states) EXPECT_TRUE(sheet->hasSequence(st + "-left")) << st;
        EXPECT_EQ(ally->attackCombo.max, static_cast<int>(ally->attackCombo.attack.size()));
        for (const auto& [seq, rec] : ally->slashSequence)
            if (seq.ends_with("-left")) {
                ASSERT_TRUE(sheet->hasSequence(seq)) << seq;
                EXPECT_LE(rec.frame, static_cast<int>(sheet->getSequence(seq)->frames.size())) << seq;
            }
        auto stats = platform::data().get(base + ".stats");
        ASSERT_TRUE(stats && stats->contains("otherStats"));
        for (const char* box : {"minRadius", "maxRadius"}) EXPECT_TRUE((*stats)["otherStats"].contains(box)) << box;
        EXPECT_EQ(warnings(), 0u);
    }
}

TEST(AllyData, JameelsSkillsDoNotOverlapAndHisDjinnMovesHoldTheCastingPose) {
    auto sheet = CreatureDescriptor::load("Image.Ally.jameel.sprite");
    auto ally = AllyDescriptor::load("jameel", *sheet);
    std::vector<int> owner(101, 0);
    for (const auto& s : ally->skills)
        for (int r = std::max(1, s.low); r <= std::min(100, s.high); ++r) EXPECT_EQ(owner[r]++, 0) << "roll " << r << " " << s.name;
    struct Move {
        const char* sequence;
        size_t frames;
        double time;
    } moves[] = {{"djinn-area-left", 34, 2300}, {"djinn-punch-left", 34, 2300}, {"djinn-buff-left", 24, 1625}};
    for (const auto& m : moves) {
        const auto* s = sheet->getSequence(m.sequence);
        ASSERT_TRUE(s) << m.sequence;
        EXPECT_EQ(s->frames.size(), m.frames) << m.sequence;
        EXPECT_DOUBLE_EQ(s->time, m.time) << m.sequence;
        EXPECT_EQ(s->frames[13], 79) << m.sequence << ": the casting pose";
    }
    // The buff grants at position 12 and the barrage's end jolts at 22: the sequences reach them.
    EXPECT_GE(sheet->getSequence("buff-left")->frames.size(), 12u);
    EXPECT_GE(sheet->getSequence("barrageend-left")->frames.size(), 22u);
}

TEST(AllyData, TheDjinnSheetsHoldTheCompanionsSequencesAtTheirLengths) {
    struct Seq {
        const char* name;
        size_t frames;
        double time;
    };
    struct Sheet {
        const char* module;
        double width, height;
        size_t frames;
        std::vector<Seq> sequences;
    } sheets[] = {
        {"Image.Ally.jameel.djinn", 1024, 1024, 33, {{"atk1", 22, 1750}, {"atk2", 21, 2000}, {"buff", 14, 1625}}},
        {"Image.Ally.jameel.djinnfx",
         512,
         1024,
         59,
         {{"fx-atk1", 18, 1500},
          {"fx-atk2", 17, 1700},
          {"fx-buff1", 19, 2250},
          {"fx-buff2", 19, 2250},
          {"fx-buff3", 19, 2250},
          {"fx-buff4", 19, 2250}}},
    };
    for (const auto& sh : sheets) {
        SCOPED_TRACE(sh.module);
        platform::log().clear();
        auto d = SpriteDescriptor::load(sh.module);
        ASSERT_FALSE(d->missing);
        framesInside(*d);
        EXPECT_EQ(d->getSheet().frames.size(), sh.frames);
        EXPECT_DOUBLE_EQ(d->getSheet().sheetContentWidth, sh.width);
        EXPECT_DOUBLE_EQ(d->getSheet().sheetContentHeight, sh.height);
        ASSERT_EQ(d->getSequenceData().size(), sh.sequences.size());
        for (size_t i = 0; i < sh.sequences.size(); ++i) {
            const auto& got = d->getSequenceData()[i];
            EXPECT_EQ(got.name, sh.sequences[i].name) << "in this order";
            EXPECT_EQ(got.frames.size(), sh.sequences[i].frames) << got.name;
            EXPECT_DOUBLE_EQ(got.time, sh.sequences[i].time) << got.name;
            EXPECT_EQ(got.loopCount, 1) << got.name << " plays once";
        }
        EXPECT_EQ(warnings(), 0u);
    }
    // The effect sheet's placement table: five states, rotation 0 throughout.
    auto fx = platform::data().get("Image.Ally.jameel.djinnfx");
    ASSERT_TRUE(fx && fx->contains("position"));
    const std::map<std::string, size_t> entries{{"atk1", 7}, {"walk", 4}, {"hit", 3}, {"idle", 3}, {"die", 9}};
    for (const auto& [state, n] : entries) {
        ASSERT_TRUE((*fx)["position"].contains(state)) << state;
        EXPECT_EQ((*fx)["position"][state].size(), n) << state;
        for (auto& p : (*fx)["position"][state]) EXPECT_EQ(p.value("rotation", -1.0), 0.0) << state;
    }
}

} // namespace
