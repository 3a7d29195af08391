// The sheets of the field objects: every descriptor under Image/FieldObject
// loads, keeps its frames inside its content and its sequences on its frames,
// and holds the sequences its object plays.
#include <filesystem>

#include <gtest/gtest.h>

#include "Script/Game/HUD/UIAtlas.h"

namespace {

namespace fs = std::filesystem;
using Script::Game::HUDParts::UIAtlas;

// "Image.FieldObject.a.b.sprite" for data/Image/FieldObject/a/b/sprite.json.
std::string moduleOf(const fs::path& file) {
    std::string m;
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
        ASSERT_FALSE(a->descriptor->missing);
        const auto& s = a->getSheet();
        ASSERT_FALSE(s.frames.empty());
        for (auto& f : s.frames) {
            EXPECT_LE(f.x + f.width, s.sheetContentWidth);
            EXPECT_LE(f.y + f.height, s.sheetContentHeight);
        }
        EXPECT_FALSE(a->descriptor->getSequenceData().empty());
        for (auto& q : a->descriptor->getSequenceData())
            for (int i : q.frames) EXPECT_TRUE(i >= 1 && static_cast<size_t>(i) <= s.frames.size()) << q.name;
        ++seen;
    }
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
    EXPECT_EQ(run->frames.size(), 16u);
    for (const char* part : {"sprite", "shadow"})
        EXPECT_FALSE(UIAtlas::load(std::string("Image.FieldObject.InteractiveObject.Animal.bird.") + part, "x.png")
                         ->descriptor->getSequenceData()
                         .empty())
            << part;
}

} // namespace
