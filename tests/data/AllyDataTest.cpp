// The allies' descriptors and stats, and the two sheets of Jameel's djinn:
// every sequence stays inside its sheet, every state the behaviours set has
// its "-left" sequence, the figures the behaviours count on are the ones
// they count on, and the stats carry the boxes the behaviour reads.
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Script/Game/Creatures/Allies/AllyDescriptor.h"
#include "Script/Game/Creatures/CreatureDescriptor.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "platform/DataModules.h"
#include "platform/Log.h"

namespace {

using Script::Game::Creatures::CreatureDescriptor;
using Script::Game::Creatures::SpriteDescriptor;
using Script::Game::Creatures::Allies::AllyDescriptor;
using Json = nlohmann::json;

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
        {"dunia", {"idle", "walk", "standby", "hit", "die"}, true},
        {"jafar", {"idle", "walk", "standby", "hit", "die"}, true},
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

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::set<std::string> matches(const std::string& text, const std::regex& re, size_t group = 1) {
    std::set<std::string> out;
    for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) out.insert((*it)[group].str());
    return out;
}

// The text between the bracket at `open` and the one that closes it.
std::string bracketed(const std::string& text, size_t open) {
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        depth += text[i] == '(' ? 1 : text[i] == ')' ? -1 : 0;
        if (depth == 0) return text.substr(open + 1, i - open - 1);
    }
    return text.substr(open + 1);
}

// The states a piece of ally code plays on the ally: the literals handed to its state calls
// (not an effect's, reached by "->"; a sheet's "-left" names are asked, not played), and the
// rows of a {"state", frame, ms} table; a behaviour's own code also plays the skill names it
// compares. A state the code first asks the sheet for is `optional`.
std::set<std::string> playsIn(const std::string& code, bool behaviour, std::set<std::string>& optional) {
    static const std::regex call(R"re((->|\.|\b)(setState|isState|play|replay|setStateAfterFinish)\()re");
    static const std::regex literal(R"re("([a-z][a-z0-9-]*)")re");
    std::set<std::string> out;
    for (std::sregex_iterator it(code.begin(), code.end(), call), end; it != end; ++it) {
        if ((*it)[1] == "->") continue;
        for (auto& s : matches(bracketed(code, static_cast<size_t>(it->position(0) + it->length(0) - 1)), literal))
            if (!s.ends_with("-left")) out.insert(s);
    }
    for (auto& s : matches(code, std::regex(R"re(\{"([a-z-]+)",\s*\d+,\s*\d+\})re"))) out.insert(s);
    if (behaviour)
        for (auto& s : matches(code, std::regex(R"re(name == "([a-z-]+)")re"))) out.insert(s);
    for (auto& s : matches(code, std::regex(R"re(hasSequence\("([a-z-]+)-left"\))re"))) optional.insert(s);
    return out;
}

// Read from the code, not listed by hand: every ally the game can put on the field (a behaviour's
// name, a party member a story event adds, the mirage copies, an ally of our data) has its sheet with a "-left" sequence
// for every state its behaviour and the shared ally code play, its stats, its two fixtures and its
// panel's icon on the HUD sheet; and every frame the ally panel draws is on that sheet.
TEST(AllyData, EveryAllyTheGameCanAddHasEveryStateItsCodePlaysItsFixturesAndItsPanelsIcon) {
    const fs::path game = fs::path(MIRAGE_DATA_DIR).parent_path() / "src" / "Script" / "Game";
    const fs::path behaviours = game / "Creatures" / "Allies";
    std::set<std::string> kinds = matches(slurp(behaviours / "DefaultState.cpp"), std::regex(R"re(allyName == "([a-z-]+)")re"));
    // Behaviours of their own, and the allies our data holds (a roster or a quest may name any).
    for (const fs::path& folder : {behaviours, fs::path(MIRAGE_DATA_DIR) / "Image" / "Ally"})
        for (auto& e : fs::directory_iterator(folder))
            if (e.is_directory()) kinds.insert(e.path().filename().string());
    const std::regex adds(R"re((addParty|joinAlly|loadAlly)\("([a-z-]+)")re");
    for (auto& e : fs::recursive_directory_iterator(game))
        if (e.is_regular_file() && e.path().extension() == ".cpp")
            for (auto& k : matches(slurp(e.path()), adds, 2)) kinds.insert(k);
    for (const char* k : {"dunia", "goltas", "jafar", "jameel", "mirage"}) EXPECT_TRUE(kinds.count(k)) << "the reading found " << k;

    std::set<std::string> optional;
    std::set<std::string> shared = playsIn(slurp(game / "Creatures" / "Ally.cpp"), false, optional);
    for (auto& s : playsIn(slurp(behaviours / "DefaultState.cpp"), false, optional)) shared.insert(s);
    for (const char* s : {"idle", "walk", "standby", "die"}) EXPECT_TRUE(shared.count(s)) << "the reading found " << s;

    const Json physics = Json::parse(slurp(fs::path(MIRAGE_DATA_DIR) / "Setting" / "PhysicsData.json"))["data"];
    auto hud = Script::Game::HUDParts::UIAtlas::load("Image.HUD.HUD", "x.png");
    ASSERT_FALSE(hud->descriptor->missing);
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind);
        auto sheet = CreatureDescriptor::load("Image.Ally." + kind + ".sprite");
        EXPECT_FALSE(sheet->missing);
        EXPECT_TRUE(platform::data().get("Image.Ally." + kind + ".stats"));
        std::set<std::string> plays = shared;
        if (fs::exists(behaviours / kind / "SpecialState.cpp"))
            for (auto& s : playsIn(slurp(behaviours / kind / "SpecialState.cpp"), true, optional)) plays.insert(s);
        for (const auto& s : plays)
            EXPECT_TRUE(sheet->hasSequence(s + "-left") || (optional.count(s) && !sheet->missing)) << s;
        for (const char* part : {"-ally-shadow", "-ally-body"}) EXPECT_TRUE(physics.contains(kind + part)) << part;
        EXPECT_TRUE(hud->isFrameAvailable(kind + "-icon"));
    }
    // The panel's own frames: every literal on a line that draws one.
    std::istringstream panel(slurp(game / "HUD" / "AllyHUD.cpp"));
    size_t frames = 0;
    for (std::string line; std::getline(panel, line);)
        if (line.find("newImage(") != std::string::npos || line.find("const char* frame") != std::string::npos)
            for (auto& f : matches(line, std::regex(R"re("([^"]+)")re"))) {
                if (f.starts_with("-")) continue; // the icon's ending, checked per ally above
                ++frames;
                EXPECT_TRUE(hud->isFrameAvailable(f)) << f;
            }
    EXPECT_GE(frames, 4u) << "the reading found the panel's bar frames";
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
