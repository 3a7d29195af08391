// The mini-games' atlases: each module's content size, its frames by name and
// number with the sizes the mini-games draw them at (trimmed ones inside
// their cells), and the two figures' sequences with their entries and times.
#include <gtest/gtest.h>

#include "Script/Game/HUD/UIAtlas.h"

namespace {

using Script::Game::HUDParts::FrameRef;
using Script::Game::HUDParts::UIAtlas;

// Builds the full module name from the short one, so "Auction.decor" is loaded as
// "Image.MiniGame.Auction.decor". The check is an EXPECT because gtest's ASSERT macros return
// without a value and so do not compile in a function that returns one. A missing module is
// therefore reported by name, and the caller still goes on with the atlas it gets.
std::shared_ptr<const UIAtlas> atlas(const std::string& module) {
    auto a = UIAtlas::load("Image.MiniGame." + module, "x.png");
    EXPECT_FALSE(a->descriptor->missing) << module;
    return a;
}

// One expected frame. A row written with three values leaves the cell at zero, and a zero cellW is
// what the test below reads as "not trimmed". A trimmed frame must therefore give all four cell
// values.
struct FrameRow {
    const char* name;
    double w, h;
    double cellX = 0, cellY = 0, cellW = 0, cellH = 0; // a trimmed frame's place in its cell
};

TEST(MiniGameAtlas, EachSheetHoldsItsFramesInOrderAtTheirSizesInsideItsContent) {
    struct Sheet {
        const char* module;
        double w, h;
        std::vector<FrameRow> frames;
    };
    std::vector<FrameRow> zared, jameel, food, fire;
    static const char* const Z[] = {"char-zared0001", "char-zared0002", "char-zared0003", "char-zared0004",
                                    "char-zared0005", "char-zared0006", "char-zared0007", "char-zared0008"};
    static const char* const J[] = {"char-jameel0001", "char-jameel0002", "char-jameel0003", "char-jameel0004",
                                    "char-jameel0005", "char-jameel0006", "char-jameel0007", "char-jameel0008"};
    for (int i = 0; i < 8; ++i) {
        // The eight poses of both figures share one size. Zared's sheet gets a ninth, smaller
        // frame after this loop, so the two lists have 9 and 8 rows.
        zared.push_back({Z[i], 275, 475});
        jameel.push_back({J[i], 275, 475});
    }
    zared.push_back({"zared-kilap", 23, 24});
    static std::vector<std::string> foodNames;
    // Level is the outer loop and stage the inner one, giving 01-a to 01-d, then 02-a and so on:
    // twelve names in the order the sheet must hold them.
    for (int level = 1; level <= 3; ++level)
        for (char stage : std::string("abcd")) foodNames.push_back("pedes-tingkat-0" + std::to_string(level) + "-" + stage);
    // The rows keep bare pointers into foodNames, so they are taken only once the list is full: a
    // vector that grows moves its strings and would leave earlier pointers dangling. The static
    // list also outlives the copies of these rows in the sheet table.
    for (auto& n : foodNames) food.push_back({n.c_str(), 98, 92});
    // Each row is width, height, then the x and y of the trimmed picture in its cell. The cell
    // itself is 140 by 190 for all six: the first picture starts at x 20 and is 102 wide, so it
    // ends at 122, inside the 140.
    const double fireCells[6][4] = {{102, 108, 20, 0}, {130, 168, 0, 22}, {112, 138, 18, 50},
                                    {124, 128, 16, 53}, {122, 92, 11, 74}, {108, 60, 21, 68}};
    static const char* const F[] = {"api-zared_00000", "api-zared_00001", "api-zared_00002",
                                    "api-zared_00003", "api-zared_00004", "api-zared_00005"};
    for (int i = 0; i < 6; ++i) fire.push_back({F[i], fireCells[i][0], fireCells[i][1], fireCells[i][2], fireCells[i][3], 140, 190});
    // The order of rows within a sheet is part of the expectation: a row's place in its list is
    // compared with the frame's number, so a new row belongs where the sheet has the frame and not
    // at the end for convenience.
    const std::vector<Sheet> sheets{
        {"Auction.background", 2048, 2048, {{"auction-BG", 1136, 616}, {"auction-F", 1136, 720}, {"auction-overpaintBawah", 146, 132}}},
        {"Auction.decor", 128, 256,
         {{"zared-pedang", 88, 79}, {"kedip-bocah", 65, 25}, {"kedip-orang-1", 49, 27}, {"kedip-orang-2-vudizezi", 41, 14},
          {"kedip-orang-3", 44, 23}, {"kedip-orang-4", 54, 12}, {"kedip-orang-5", 47, 10}, {"kedip-orang-6", 41, 14},
          {"kedip-orang-7", 52, 14}, {"kedip-orang-8", 52, 13}, {"kedip-orang-9", 48, 27}}},
        {"Auction.zared", 1024, 2048, zared},
        {"Auction.jameel", 1024, 2048, jameel},
        {"Auction.light", 128, 256,
         {{"auction-Bloom1", 120, 22, 3, 6, 124, 28}, {"auction-Bloom2", 120, 22, 3, 6, 124, 28},
          {"vollight-atas1", 102, 74, 0, 0, 106, 74}, {"vollight-atas2", 102, 74, 0, 0, 106, 74}}},
        {"EatingContest.chowdown", 512, 256,
         {{"1", 38, 109, 31, 5, 110, 119}, {"2", 72, 119, 14, 0, 110, 119}, {"3", 82, 113, 1, 3, 110, 119},
          {"CHOW-DOWN", 294, 161, 1, 1, 296, 163}}},
        {"EatingContest.fire", 256, 512, fire},
        {"EatingContest.food", 512, 512, food},
    };
    for (const auto& sheet : sheets) {
        SCOPED_TRACE(sheet.module);
        auto a = atlas(sheet.module);
        const auto& s = a->getSheet();
        EXPECT_EQ(s.sheetContentWidth, sheet.w);
        EXPECT_EQ(s.sheetContentHeight, sheet.h);
        // Fatal on purpose: the loop below indexes the sheet's frames by the expected row, and a
        // shorter list would be read past its end.
        ASSERT_EQ(s.frames.size(), sheet.frames.size());
        for (size_t i = 0; i < sheet.frames.size(); ++i) {
            const FrameRow& want = sheet.frames[i];
            SCOPED_TRACE(want.name);
            auto ref = a->getFrameIndex(want.name);
            ASSERT_TRUE(ref);
            // Frame numbers start at 1 while both lists start at 0, so row 0 must answer with
            // index 1.
            EXPECT_EQ(ref->index, static_cast<int>(i) + 1) << "frame order binds";
            EXPECT_EQ(ref->width, want.w);
            EXPECT_EQ(ref->height, want.h);
            const auto& f = s.frames[i];
            // A frame's right and bottom edges may touch the content's edge but not pass it, or
            // part of the picture would be cut from outside the sheet.
            EXPECT_LE(f.x + f.width, s.sheetContentWidth);
            EXPECT_LE(f.y + f.height, s.sheetContentHeight);
            // Compared both ways: a frame marked trimmed without a cell in the table fails, and so
            // does a row with a cell whose frame is not marked.
            EXPECT_EQ(f.trimmed, want.cellW > 0);
            if (want.cellW > 0) {
                // Comparing the four values as one vector makes a failure print the whole cell
                // instead of a single number.
                EXPECT_EQ((std::vector<double>{f.sourceX, f.sourceY, f.sourceWidth, f.sourceHeight}),
                          (std::vector<double>{want.cellX, want.cellY, want.cellW, want.cellH}));
            }
        }
    }
}

TEST(MiniGameAtlas, FramesAreFoundByNumberAndByNameAsTheMiniGamesAskForThem) {
    auto decor = atlas("Auction.decor");
    // Flattens a found frame to {index, width, height} and a frame not found to an empty vector. A
    // failed lookup then shows as a mismatch instead of reading an empty optional.
    auto byIndex = [](const std::optional<FrameRef>& r) { return r ? std::vector<double>{double(r->index), r->width, r->height} : std::vector<double>{}; };
    EXPECT_EQ(byIndex(decor->getFrameByIndex(2)), (std::vector<double>{2, 65, 25}));
    // The eleventh frame is the last of this sheet, so 11 must be found and 12 must give nothing.
    EXPECT_EQ(byIndex(decor->getFrameByIndex(11)), (std::vector<double>{11, 48, 27}));
    EXPECT_FALSE(decor->getFrameByIndex(12));
    auto food = atlas("EatingContest.food");
    // Four stages to a level put level 3, stage d at (3 - 1) * 4 + 4 = 12.
    EXPECT_EQ(byIndex(food->getFrameIndex("pedes-tingkat-03-d")), (std::vector<double>{12, 98, 92}));
    EXPECT_FALSE(food->isFrameAvailable("pedes-tingkat-04-a"));
    // These names look like numbers but are looked up as names.
    for (const char* n : {"1", "2", "3", "CHOW-DOWN"}) EXPECT_TRUE(atlas("EatingContest.chowdown")->isFrameAvailable(n)) << n;
}

TEST(MiniGameAtlas, TheFiguresSequencesHaveTheirEntriesTimesAndLoops) {
    struct Seq {
        const char* sheet;
        const char* name;
        // Entries are steps of the sequence and not distinct frames: Jameel's belt has 31 entries
        // on a sheet of 8 frames.
        size_t entries;
        double time;
        int loopCount;
    } cases[] = {
        {"Auction.zared", "idle", 2, 600, 0},   {"Auction.zared", "blink", 2, 200, 1}, {"Auction.zared", "think", 13, 933, 1},
        {"Auction.zared", "win", 3, 700, 1},    {"Auction.zared", "fold", 3, 600, 1},  {"Auction.jameel", "idle", 2, 600, 0},
        {"Auction.jameel", "blink", 2, 200, 1}, {"Auction.jameel", "belt", 31, 933, 1}, {"Auction.jameel", "win", 9, 900, 1},
        {"Auction.jameel", "fold", 3, 1500, 1}, {"EatingContest.fire", "fire", 6, 1500, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sheet) + " " + c.name);
        auto* s = atlas(c.sheet)->getSequence(c.name);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->frames.size(), c.entries);
        EXPECT_EQ(s->time, c.time);
        EXPECT_EQ(s->loopCount, c.loopCount);
        EXPECT_EQ(s->loopDirection, "forward");
    }
    // Each figure has a sequence of his own that the other lacks, and asking for it gives null
    // instead of another sequence.
    EXPECT_FALSE(atlas("Auction.zared")->getSequence("belt"));
    EXPECT_FALSE(atlas("Auction.jameel")->getSequence("think"));
    EXPECT_EQ(atlas("EatingContest.fire")->descriptor->getSequenceData().front().name, "fire") << "played without its name";
    EXPECT_EQ(atlas("EatingContest.fire")->getSequence("fire")->frames, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // Jameel's belt: two poses in alternating runs of 5, 6, 5, 4, 5 and 6 entries.
    std::vector<int> runs;
    const auto& belt = atlas("Auction.jameel")->getSequence("belt")->frames;
    for (size_t i = 0; i < belt.size(); ++i) {
        // Opens a new run at zero on the first entry and wherever the frame changes, then counts
        // the entry, so 7, 7, 8 would give runs of 2 and 1. The expected runs add up to 31, the
        // entry count in the table above; only the lengths are compared, not which frame each run
        // shows.
        if (i == 0 || belt[i] != belt[i - 1]) runs.push_back(0);
        ++runs.back();
    }
    EXPECT_EQ(runs, (std::vector<int>{5, 6, 5, 4, 5, 6}));
    for (const char* sheet : {"Auction.background", "Auction.decor", "Auction.light", "EatingContest.chowdown", "EatingContest.food"})
        EXPECT_TRUE(atlas(sheet)->descriptor->getSequenceData().empty()) << sheet;
}

} // namespace
