// The sheets of the field objects: every descriptor under Image/FieldObject
// loads, keeps its frames inside its content and its sequences on its frames,
// and holds the sequences its object plays.
#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Script/Game/HUD/UIAtlas.h"

namespace {

namespace fs = std::filesystem;
using Script::Game::HUDParts::UIAtlas;

// "Image.FieldObject.a.b.sprite" for data/Image/FieldObject/a/b/sprite.json.
std::string moduleOf(const fs::path& file) {
    std::string m;
    // Taking the path relative to the data folder first keeps the machine's own folders out of the
    // name. Walking it part by part lets the dots replace whichever separator the platform uses.
    fs::path rel = fs::relative(file, fs::path(MIRAGE_DATA_DIR));
    rel.replace_extension();
    for (auto& part : rel)
        m += (m.empty() ? "" : ".") + part.string();
    return m;
}

TEST(FieldObjectSheets, EveryDescriptorLoadsWithItsFramesInsideAndItsSequencesOnThem) {
    const fs::path root = fs::path(MIRAGE_DATA_DIR) / "Image" / "FieldObject";
    int seen = 0;
    for (auto& e : fs::recursive_directory_iterator(root)) {
        if (e.path().extension() != ".json") continue;
        const std::string m = moduleOf(e.path());
        SCOPED_TRACE(m);
        auto a = UIAtlas::load(m, "x.png");
        // A failed ASSERT ends the whole test, not just this turn of the loop, so descriptors
        // after a missing one go unchecked. The EXPECTs below let the loop go on.
        ASSERT_FALSE(a->descriptor->missing);
        const auto& s = a->getSheet();
        ASSERT_FALSE(s.frames.empty());
        for (auto& f : s.frames) {
            // A frame may reach the content's edge but not pass it: in a content 64 wide, a frame
            // 32 wide fits at x 32 (32 + 32 = 64) and fails at x 33.
            EXPECT_LE(f.x + f.width, s.sheetContentWidth);
            EXPECT_LE(f.y + f.height, s.sheetContentHeight);
        }
        EXPECT_FALSE(a->descriptor->getSequenceData().empty());
        // Sequences count frames from 1. On a sheet of 4 frames, 1 to 4 pass and 5 fails; 0 is
        // caught only by i >= 1, since it would pass the size comparison.
        for (auto& q : a->descriptor->getSequenceData())
            for (int i : q.frames) EXPECT_TRUE(i >= 1 && static_cast<size_t>(i) <= s.frames.size()) << q.name;
        ++seen;
    }
    // The loop checks nothing when it finds no descriptor, so this floor makes an emptied folder
    // fail.
    EXPECT_GE(seen, 13);
}

TEST(FieldObjectSheets, TheAnimalsHaveTheSequencesTheyPlay) {
    auto lizard = UIAtlas::load("Image.FieldObject.InteractiveObject.FleeingAnimal.lizard.sprite", "x.png");
    ASSERT_EQ(lizard->getSheet().frames.size(), 4u);
    EXPECT_EQ(lizard->getSheet().sheetContentWidth, 64);
    EXPECT_EQ(lizard->getSheet().sheetContentHeight, 64);
    const auto* idle = lizard->getSequence("idle");
    const auto* run = lizard->getSequence("run");
    ASSERT_TRUE(idle && run);
    EXPECT_EQ(idle->time, 400);
    EXPECT_EQ(run->time, 200);
    // This counts steps, not pictures: 16 steps on a sheet of 4 frames means that frames repeat
    // within the run.
    EXPECT_EQ(run->frames.size(), 16u);
    for (const char* part : {"sprite", "shadow"})
        EXPECT_FALSE(UIAtlas::load(std::string("Image.FieldObject.InteractiveObject.Animal.bird.") + part, "x.png")
                         ->descriptor->getSequenceData()
                         .empty())
            << part;
}

// One name gives both the module (dots) and the image path (slashes), so the two cannot drift
// apart. The result is not checked here; callers look at missing or at the sequence themselves.
std::shared_ptr<const UIAtlas> animatedSheet(const std::string& name) {
    return UIAtlas::load("Image.FieldObject.animated-object." + name, "Image/FieldObject/animated-object/" + name + ".png");
}

TEST(FieldObjectSheets, TheAnimatedDecorSheetsHoldTheirSequences) {
    // A row stands for each of its sheets paired with each of its sequences, all sharing one frame
    // count and time: the hadjara row makes three checks. nr-fish takes two rows because its fish
    // differs in both numbers.
    struct Row {
        std::vector<std::string> sheets, sequences;
        size_t frames;
        int time;
    };
    const std::vector<Row> rows = {
        {{"arrowback", "arrowfront"}, {"arrow"}, 3, 375},
        {{"baling-inventor"}, {"baling"}, 3, 600},
        {{"bar"}, {"bar"}, 2, 250},
        {{"big-flame"}, {"dungeondeath"}, 5, 625},
        {{"darkness-water"}, {"sec-awal", "sec-akhir1", "sec-akhir2"}, 2, 333},
        {{"flame-cp3", "meetpoint-flame"}, {"flame"}, 3, 600},
        {{"hadjara"}, {"drop", "fall", "river"}, 2, 250},
        {{"kincir"}, {"kincir"}, 5, 833},
        {{"nr-fish"}, {"river-up", "river-mid"}, 2, 250},
        {{"nr-fish"}, {"fish"}, 3, 375},
        {{"smoke-cp3"}, {"smoke", "big-smoke"}, 4, 800},
    };
    for (const auto& row : rows)
        for (const auto& sheet : row.sheets)
            for (const auto& name : row.sequences) {
                SCOPED_TRACE(sheet + " " + name);
                auto a = animatedSheet(sheet);
                ASSERT_FALSE(a->descriptor->missing);
                const auto* q = a->getSequence(name);
                ASSERT_TRUE(q);
                EXPECT_EQ(q->frames.size(), row.frames);
                EXPECT_DOUBLE_EQ(q->time, row.time);
            }
    // The pointer is read without a test because the nr-fish row above has already asserted that
    // "fish" exists; without that row a missing sequence would crash here.
    EXPECT_EQ(animatedSheet("nr-fish")->getSequence("fish")->loopDirection, "bounce");
    // Sheets whose frames are ours, with the sequences the maps play on them.
    for (auto [sheet, sequence] : std::vector<std::pair<const char*, const char*>>{{"water", "calm-water1"},
                                                                                 {"partikel-api", "api-1"},
                                                                                 {"rabab-kota", "kincir-front"},
                                                                                 {"kota", "asep-tutorial1"},
                                                                                 {"new-rabab", "flag"},
                                                                                 {"dungeon2", "aslan"}})
        EXPECT_TRUE(animatedSheet(sheet)->getSequence(sequence)) << sheet << " " << sequence;
}

TEST(FieldObjectSheets, EveryAnimatedDecorRecordOfTheMapsNamesASequenceOfItsSheet) {
    int seen = 0;
    for (auto& e : fs::recursive_directory_iterator(fs::path(MIRAGE_DATA_DIR) / "Image")) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        // With exceptions turned off, a file that is not valid JSON gives a discarded value. That
        // is no object, so the next line skips the file instead of ending the test.
        auto doc = nlohmann::json::parse(in, nullptr, false);
        if (!doc.is_object() || !doc.contains("object") || !doc["object"].is_array()) continue;
        for (auto& o : doc["object"]) {
            // The object test must come first: value() throws when called on anything but an
            // object.
            if (!o.is_object() || o.value("type", "") != "animated-object") continue;
            const std::string name = o.value("name", ""), sequence = o.value("sequence", "");
            SCOPED_TRACE(e.path().string() + ": " + name + " " + sequence);
            auto a = animatedSheet(name);
            ASSERT_FALSE(a->descriptor->missing);
            EXPECT_TRUE(a->getSequence(sequence));
            ++seen;
        }
    }
    EXPECT_GE(seen, 3);
}

} // namespace
