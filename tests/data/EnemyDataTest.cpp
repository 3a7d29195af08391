// Every enemy kind the game can spawn has what an enemy is built from, and
// every kind the built maps name is one of them; the spark table reads in
// every reader's layout.
#include <cmath>
#include <filesystem>
#include <regex>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "GameSources.h"
#include "Script/Game/Creatures/CreatureDescriptor.h"
#include "Script/Game/Creatures/Enemy.h"
#include "Script/Game/Creatures/SpriteDescriptor.h"
#include "Script/Globals.h"
#include "Text/EnemyList.h"
#include "Text/Localized.h"
#include "platform/DataModules.h"
#include "platform/Files.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// A file that can't be read records a failure and gives a null Json. The check is EXPECT and not
// ASSERT because a fatal assertion can only stand in a function that returns void.
Json read(const fs::path& p) {
    auto r = platform::readJsonFile(p);
    EXPECT_TRUE(r.value.has_value()) << p << ": " << r.error;
    return r.value ? Json(*r.value) : Json();
}

// Kinds that are summon gates, not enemies: their row names them; their sheets are the gate's own.
bool isGateKind(const std::string& k) { return k == "snake-pit" || k == "scorpion-pit" || k == "sandmaker"; }

// Gathers kinds from two places in each map: the enemies placed directly and those listed inside
// each trigger. The set keeps a kind once however many maps use it. An entry without a name adds
// the empty string, which the test using this set then looks up like any other kind.
std::set<std::string> kindsNamedByMaps() {
    std::set<std::string> kinds;
    for (const char* folder : {"Battle", "City"}) {
        fs::path root = fs::path(MIRAGE_DATA_DIR) / "Image" / folder;
        // The directory iterator throws on a folder that does not exist, so a missing one is
        // skipped here.
        if (!fs::exists(root)) continue;
        for (auto& e : fs::recursive_directory_iterator(root)) {
            if (e.path().extension() != ".json") continue;
            Json m = read(e.path());
            for (auto& en : m.value("enemy", Json::array())) kinds.insert(en.value("name", ""));
            for (auto& t : m.value("enemyTrigger", Json::array()))
                for (auto& en : t.value("enemies", Json::array())) kinds.insert(en.value("name", ""));
        }
    }
    return kinds;
}

// Gates are checked here because the test over all kinds leaves them after their row: their sheet
// and stats sit under Image.SummonGate and not where Enemy::getData points.
TEST(EnemyData, EveryGateKindHasItsSheetStatsFixturesAndASentEnemy) {
    const Json physics = read(fs::path(MIRAGE_DATA_DIR) / "Setting" / "PhysicsData.json")["data"];
    for (const char* kind : {"sandmaker", "scorpion-pit", "snake-pit"}) {
        SCOPED_TRACE(kind);
        const std::string base = std::string("Image.SummonGate.") + kind;
        auto stats = platform::data().get(base + ".stats");
        ASSERT_TRUE(stats);
        const auto& other = (*stats)["otherStats"];
        for (const char* k : {"dispatchNum", "dispatchInterval", "dispatchEnemy", "maxNum", "isDestroyable", "noHittedState"})
            EXPECT_TRUE(other.contains(k)) << k;
        EXPECT_TRUE(Text::EnemyList::instance().has(other["dispatchEnemy"].get<std::string>())) << "sends a known enemy";
        auto sheet = Script::Game::Creatures::CreatureDescriptor::load(base + ".sprite");
        ASSERT_TRUE(sheet);
        EXPECT_TRUE(sheet->hasSequence("idle") && sheet->hasSequence("die"));
        // This holds in both directions: a gate has "hit" exactly when noHittedState is false. The
        // sandmaker's sheet has only "idle" and "die", so its flag has to be true, while the two
        // pits have "hit" and need it false.
        EXPECT_EQ(sheet->hasSequence("hit"), !other["noHittedState"].get<bool>()) << "a hit reaction needs its sequence";
        for (const char* part : {"-shadow", "-body"}) EXPECT_TRUE(physics.contains(std::string(kind) + part)) << part;
        EXPECT_TRUE(Text::EnemyList::instance().has(kind));
    }
}

// Each gate's sheet as its atlas is laid out: size, frames, trimming, and its
// sequences' entries, times and offsets; every entry shows a frame of the sheet.
TEST(EnemyData, EachGateSheetHasTheFramesAndSequencesOfItsAtlas) {
    // The entries are the steps played in one pass, not distinct pictures: a pit's "idle" has 8
    // entries that all show one frame. The time is for the whole pass, so 8 entries in 1000 ms
    // last 125 ms each, and a loopCount of 0 repeats.
    struct Seq {
        const char* name;
        size_t entries;
        double time;
        int loopCount;
        double relativeX, relativeY;
    };
    struct Gate {
        const char* kind;
        double width, height;
        size_t frames;
        bool trimmed;
        std::vector<Seq> sequences;
    } gates[] = {
        {"sandmaker", 1024, 1024, 12, false, {{"idle", 5, 625, 0, 0, 0}, {"die", 6, 750, 1, 0, 0}}},
        {"scorpion-pit", 512, 1024, 7, true, {{"hit", 2, 200, 1, 0, -34}, {"idle", 8, 1000, 0, 0, -30}, {"die", 10, 1000, 1, 0, -18}}},
        {"snake-pit", 1024, 1024, 12, true, {{"hit", 5, 200, 1, 0, -31}, {"idle", 8, 1000, 0, 0, -30}, {"die", 11, 1000, 1, 0, -30}}},
    };
    for (auto& g : gates) {
        SCOPED_TRACE(g.kind);
        auto sheet = Script::Game::Creatures::CreatureDescriptor::load(std::string("Image.SummonGate.") + g.kind + ".sprite");
        ASSERT_TRUE(sheet);
        const auto& info = sheet->getSheet();
        EXPECT_EQ(info.sheetContentWidth, g.width);
        EXPECT_EQ(info.sheetContentHeight, g.height);
        ASSERT_EQ(info.frames.size(), g.frames);
        for (auto& f : info.frames) {
            EXPECT_EQ(f.trimmed, g.trimmed);
            // Only an untrimmed sheet has a uniform frame size to check; trimmed frames are cut to
            // their content and may all differ.
            if (!g.trimmed) {
                EXPECT_TRUE(f.width == 252 && f.height == 176) << f.width << "x" << f.height;
            }
            EXPECT_TRUE(f.x >= 0 && f.y >= 0 && f.x + f.width <= g.width && f.y + f.height <= g.height) << "inside the atlas";
        }
        // With the count equal and every expected name found below, the sheet can have no sequence
        // beyond those in the table.
        EXPECT_EQ(sheet->getSequenceData().size(), g.sequences.size());
        const Json& source = *sheet->source;
        for (auto& want : g.sequences) {
            const auto* seq = sheet->getSequence(want.name);
            ASSERT_TRUE(seq) << want.name;
            EXPECT_EQ(seq->frames.size(), want.entries) << want.name;
            EXPECT_EQ(seq->time, want.time) << want.name;
            EXPECT_EQ(seq->loopCount, want.loopCount) << want.name;
            // Frame numbers start at 1, so the sandmaker's 12 frames are 1 to 12 and a 0 would be
            // out of range.
            for (int f : seq->frames) EXPECT_TRUE(f >= 1 && static_cast<size_t>(f) <= g.frames) << want.name << " " << f;
            // The fallback of 99 equals none of the expected offsets, so a sequence left out of
            // the offset table fails here. A fallback of 0 would let it pass wherever 0 is
            // expected.
            EXPECT_EQ(source["relativeX"].value(want.name, 99.0), want.relativeX) << want.name;
            EXPECT_EQ(source["relativeY"].value(want.name, 99.0), want.relativeY) << want.name;
        }
        if (g.trimmed) {
            const auto& idle = sheet->getSequence("idle")->frames;
            EXPECT_EQ(std::set<int>(idle.begin(), idle.end()).size(), 1u) << "a pit's idle entries all show the pit";
        }
    }
}

// The little scorpions and snakes drawn round a pit: for each of the pit's
// sequences, a critter's own sequence is as long as the pit's, shows frames of
// its sheet, and the position table places it (each of a row) on every entry.
TEST(EnemyData, EachPitsCompanionSheetPlacesEveryCritterOnEveryEntryOfThePitsSequences) {
    // The second number of a critter says how many share its sequence, each with its own row of
    // places: the scorpion pit has four names but 1 + 6 + 1 + 1 = 9 critters. The snake pit leaves
    // out "die", so no snake is looked for there.
    struct Pit {
        const char* kind;
        const char* sheet;
        std::vector<std::pair<std::string, size_t>> critters; // name, how many alike
        std::vector<std::string> sequences;                   // the pit's sequences they appear in
    } pits[] = {{"scorpion-pit", "scorpio", {{"scorpion1", 1}, {"scorpion2", 6}, {"scorpion3", 1}, {"scorpion4", 1}}, {"hit", "idle", "die"}},
                {"snake-pit", "lilsnake", {{"snake1", 1}, {"snake2", 1}, {"snake3", 1}}, {"hit", "idle"}}};
    for (auto& pit : pits) {
        SCOPED_TRACE(pit.kind);
        const std::string base = std::string("Image.SummonGate.") + pit.kind;
        auto gate = Script::Game::Creatures::CreatureDescriptor::load(base + ".sprite");
        auto sheet = Script::Game::Creatures::SpriteDescriptor::load(base + "." + pit.sheet);
        const Json positions = read(fs::path(MIRAGE_DATA_DIR) / "Image" / "SummonGate" / pit.kind /
                                    (std::string(pit.sheet) + ".json"))["position"];
        const size_t sheetFrames = sheet->getSheet().frames.size();
        ASSERT_GT(sheetFrames, 0u);
        for (auto& seq : pit.sequences) {
            const auto* own = gate->getSequence(seq);
            ASSERT_TRUE(own) << seq;
            // The pit's own sequence sets the length. A critter's frames and places may run longer
            // but never shorter, or the pit would reach an entry with nothing to show for that
            // critter.
            const size_t entries = own->frames.size();
            std::vector<std::vector<std::pair<double, double>>> spots(entries); // per entry, every critter's place
            for (auto& [critter, alike] : pit.critters) {
                // The critter's sequence joins both names, as in "scorpion2-idle", while the
                // position table nests them the other way round, sequence first and then critter.
                SCOPED_TRACE(critter + "-" + seq);
                const auto* theirs = sheet->getSequence(critter + "-" + seq);
                ASSERT_TRUE(theirs);
                EXPECT_GE(theirs->frames.size(), entries);
                for (int f : theirs->frames) EXPECT_TRUE(f >= 1 && static_cast<size_t>(f) <= sheetFrames) << f;
                const Json& rows = positions[seq][critter];
                // The table has two shapes. A critter with several alike holds a list of rows, so
                // "scorpion2" gives six; a single one holds its row directly, which is wrapped
                // here so that the loop below treats both the same.
                std::vector<Json> each = alike > 1 ? std::vector<Json>(rows.begin(), rows.end()) : std::vector<Json>{rows};
                ASSERT_EQ(each.size(), alike);
                for (auto& row : each) {
                    ASSERT_TRUE(row.is_array());
                    EXPECT_GE(row.size(), entries);
                    // Every place in the row is checked for its form, even past the pit's last
                    // entry, but only the first ones, up to the pit's length, go into spots, which
                    // has no slot for more.
                    for (size_t f = 0; f < row.size(); ++f) {
                        const Json& p = row[f];
                        EXPECT_TRUE(p["x"].is_number() && p["y"].is_number() && p["rotation"].is_number()) << p.dump();
                        // The flip is optional: a place without one reads as empty and passes.
                        const std::string flip = p.value("flip", "");
                        EXPECT_TRUE(flip.empty() || flip == "horizontal" || flip == "vertical") << flip;
                        if (f < entries) spots[f].push_back({p.value("x", 0.0), p.value("y", 0.0)});
                    }
                }
            }
            // While the pit lives no critter is drawn over another: each shows as one of its own.
            if (seq == "die") continue;
            // Starting b after a compares each pair once and never a critter with itself; nine
            // scorpions make 36 pairs an entry. The distance is a straight line, so places 3 and 3
            // apart pass at about 4.24, while 3 and 2 apart fail at about 3.61.
            for (size_t f = 0; f < entries; ++f)
                for (size_t a = 0; a < spots[f].size(); ++a)
                    for (size_t b = a + 1; b < spots[f].size(); ++b)
                        EXPECT_GE(std::hypot(spots[f][a].first - spots[f][b].first, spots[f][a].second - spots[f][b].second), 4.0)
                            << seq << " entry " << f + 1 << ": critters " << a << " and " << b;
        }
    }
}

TEST(EnemyData, EveryKindHasItsStatsDescriptorFixturesAndTexts) {
    auto kinds = Text::EnemyList::instance().kinds();
    ASSERT_GE(kinds.size(), 45u);
    const Json physics = read(fs::path(MIRAGE_DATA_DIR) / "Setting" / "PhysicsData.json")["data"];
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind);
        const auto* row = Text::EnemyList::instance().row(kind);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->name, kind);
        // A gate needs only its row here; its sheet, stats and fixtures have their own test above.
        if (isGateKind(kind)) continue;
        const auto assets = Script::Game::Creatures::Enemy::getData(kind);
        auto stats = platform::data().get(assets.stats);
        ASSERT_TRUE(stats);
        for (const char* k : {"fullhp", "atk", "def", "acc", "eva", "cri"})
            EXPECT_TRUE((*stats)["extendedStats"].contains(k)) << k;
        for (const char* k : {"movementSpeed", "maxForce", "chaseSpeed", "attackSpeed", "minRadius", "maxRadius"})
            EXPECT_TRUE((*stats)["otherStats"].contains(k)) << k;
        auto sheet = Script::Game::Creatures::CreatureDescriptor::load(assets.sheet);
        ASSERT_TRUE(sheet);
        for (const char* seq : {"idle", "hit", "die"}) EXPECT_TRUE(sheet->hasSequence(seq)) << seq;
        EXPECT_TRUE(sheet->hitBoundary.has_value());
        // Sequences that count an attack by name, and the retaliation, are the descriptor's own.
        if (auto sa = (*stats)["otherStats"].find("specialAttack"); sa != (*stats)["otherStats"].end()) {
            for (auto& [seq, v] : sa->items()) EXPECT_TRUE(sheet->hasSequence(seq)) << seq;
        }
        // An empty name means the kind has no retaliation, so there is nothing to look up.
        if (!sheet->retaliateAttack.empty()) {
            EXPECT_TRUE(sheet->hasSequence(sheet->retaliateAttack));
        }
        EXPECT_TRUE(physics.contains(kind + "-shadow"));
        EXPECT_TRUE(physics.contains(kind + "-body"));
    }
}

TEST(EnemyData, NamesAndBookTextsInAllThreeLanguages) {
    // The language in use is kept and put back at the end, with the selectors reset again, since
    // both are shared with the tests that follow.
    const std::string keep = Script::lang;
    for (const char* code : {"0", "1", "2"}) {
        Script::lang = code;
        Text::resetTextSelectors();
        for (const auto& kind : Text::EnemyList::instance().kinds()) {
            const auto* row = Text::EnemyList::instance().row(kind);
            ASSERT_TRUE(row);
            EXPECT_NE(row->displayName, "ENEMYLIST") << kind << " in " << code;
            EXPECT_FALSE(row->displayName.empty()) << kind;
            EXPECT_TRUE(row->bookDetails) << kind << " in " << code;
            // A boss name and a boss book text come together or not at all; a kind with just one
            // of them fails.
            EXPECT_EQ(row->bossName.has_value(), row->bossBookDetails.has_value()) << kind;
        }
    }
    Script::lang = keep;
    Text::resetTextSelectors();
}

// Gate kinds get no exemption here: whatever a map lists as an enemy must have stats where
// Enemy::getData points.
TEST(EnemyData, EveryKindTheMapsNameCanBeSpawned) {
    for (const auto& kind : kindsNamedByMaps()) {
        EXPECT_TRUE(Text::EnemyList::instance().has(kind)) << kind;
        EXPECT_TRUE(platform::data().exists(Script::Game::Creatures::Enemy::getData(kind).stats)) << kind;
    }
}

// The story's scenes bring foes in by kind in their code (addEnemy("2", "kardinal", ...)):
// each is a kind that can be spawned and drawn, not a stand-in.
TEST(EnemyData, EveryKindAStoryEventAddsCanBeSpawned) {
    // The pattern skips the first quoted argument and captures the second, so addEnemy("2",
    // "kardinal" yields kardinal. It allows line breaks between the arguments, but a kind passed
    // as a variable is not matched. The raw string needs its own delimiter because the pattern
    // itself contains a bracket followed by a quote.
    const std::regex added(R"re(addEnemy\(\s*"[^"]*"\s*,\s*"([A-Za-z0-9_-]+)")re");
    size_t adds = 0;
    data_tests::forEachGameSource([&](const fs::path& file, const std::string& s) {
        for (std::sregex_iterator m(s.begin(), s.end(), added), end; m != end; ++m, ++adds) {
            const std::string kind = (*m)[1];
            EXPECT_TRUE(Text::EnemyList::instance().has(kind)) << kind << " in " << file.filename();
            EXPECT_TRUE(platform::data().exists(Script::Game::Creatures::Enemy::getData(kind).sheet)) << kind << " in " << file.filename();
        }
    });
    // Without this floor the test would pass with nothing checked if the sources were not found or
    // the calls were written differently.
    EXPECT_GT(adds, 40u) << "the scenes' foes were not found in the game's sources";
}

TEST(EnemyData, EverySparkRowReadsInItsReadersLayout) {
    Json t = read(fs::path(MIRAGE_DATA_DIR) / "Text" / "SparkList.json");
    // Columns after the percent, per list: the default entry's lists stand in for every reader.
    const std::map<std::string, size_t> defaultLists{{"normal", 1}, {"asPlayer", 3}, {"asAlly", 1}, {"asEnemy", 4}};
    ASSERT_TRUE(t.contains("default"));
    for (auto& [list, columns] : defaultLists) {
        ASSERT_TRUE(t["default"].contains(list)) << list;
        double last = 0;
        for (auto& row : t["default"][list]) {
            ASSERT_EQ(row.size(), columns + 1) << list;
            // Percents must rise strictly from above 0 and end on exactly 100: 40, 75, 100 passes,
            // while 40, 40, 100 fails at the second row. An empty list leaves last at 0 and fails
            // the check after the loop.
            EXPECT_GT(row[0].get<double>(), last);
            last = row[0].get<double>();
        }
        EXPECT_EQ(last, 100) << list << " reaches 100";
    }
    for (auto& [key, entry] : t.items()) {
        if (key == "default") continue;
        // These widths match the default entry's "asPlayer" and "asEnemy" lists, so a row here has
        // 4 cells for the player and 5 for any other key.
        const size_t columns = key == "player" ? 3 : 4; // player, or an enemy or effect source
        // Both lists are optional: a missing one reads as an empty array and is passed over.
        for (const char* list : {"normal", "last"})
            for (auto& row : entry.value(list, Json::array())) EXPECT_EQ(row.size(), columns + 1) << key << "." << list;
    }
}

} // namespace
