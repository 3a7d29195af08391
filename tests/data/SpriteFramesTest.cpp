// Every sprite descriptor's frame table: each sequence shows as many frames as
// it names, each of them in the table, and every frame lies inside its sheet,
// so the made atlases and the game cut the same pictures. A table that leaves
// its sheet is refused at load with one log line.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "Script/Game/Creatures/SpriteDescriptor.h"
#include "platform/DataModules.h"
#include "platform/Files.h"
#include "platform/Log.h"

using Script::Game::Creatures::SpriteDescriptor;
namespace fs = std::filesystem;

namespace {

// Module names of every file under data/Image that describes a sprite sheet.
std::vector<std::string> descriptorModules() {
    std::vector<std::string> out;
    const fs::path root = MIRAGE_DATA_DIR;
    for (auto& e : fs::recursive_directory_iterator(root / "Image")) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        auto j = platform::readJsonFile(e.path());
        if (!j.value || !j.value->is_object() || !j.value->contains("sequenceData") || !j.value->contains("sheet")) continue;
        std::string rel = fs::relative(e.path(), root).replace_extension().generic_string();
        for (auto& c : rel)
            if (c == '/') c = '.';
        out.push_back(rel);
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(SpriteFrames, EverySequenceOfEveryDescriptorHasItsFramesInsideItsSheet) {
    auto modules = descriptorModules();
    ASSERT_GT(modules.size(), 200u); // the walk found the descriptors
    for (auto& m : modules) {
        auto d = SpriteDescriptor::load(m);
        ASSERT_FALSE(d->missing) << m;
        EXPECT_FALSE(d->refused) << m;
        const auto& frames = d->getSheet().frames;
        ASSERT_FALSE(frames.empty()) << m << " has no frame table (build/artgen --data data --fill-frames writes one from its sequences)";
        for (auto& s : d->getSequenceData()) {
            // The record's entry count against what the module names.
            const auto& src = *d->source;
            for (auto& raw : src["sequenceData"]) {
                if (raw.value("name", "") != s.name) continue;
                size_t named = raw.contains("frames") ? raw["frames"].size() : static_cast<size_t>(raw.value("count", 1));
                EXPECT_EQ(s.frames.size(), named) << m << " " << s.name;
                break;
            }
            for (int f : s.frames)
                EXPECT_TRUE(f >= 1 && f <= static_cast<int>(frames.size()))
                    << m << " " << s.name << " names frame " << f << " of " << frames.size();
        }
        for (auto& [name, index] : d->frameIndex)
            EXPECT_TRUE(index >= 1 && index <= static_cast<int>(frames.size())) << m << " frame name " << name;
        EXPECT_FALSE(d->frameOutsideSheet()) << m;
    }
}

// A frame past its sheet's edge: the descriptor is refused with one line, and
// its sprites get stand-in frames instead of pieces of the picture.
TEST(SpriteFrames, ATableLeavingItsSheetIsRefusedAtLoadWithOneLine) {
    struct Case {
        const char* what;
        const char* frame;
        bool refused;
    } cases[] = {
        {"inside", R"({"x": 64, "y": 0, "width": 64, "height": 64})", false},
        {"past the right edge", R"({"x": 100, "y": 0, "width": 64, "height": 64})", true},
        {"past the bottom", R"({"x": 0, "y": 100, "width": 64, "height": 64})", true},
        {"left of the sheet", R"({"x": -4, "y": 0, "width": 64, "height": 64})", true},
    };
    const fs::path dir = fs::temp_directory_path() / ("mirage-frames-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Image" / "Fake");
    int n = 0;
    for (auto& c : cases) {
        platform::log().clear();
        std::string name = "case" + std::to_string(n++);
        std::string text = std::string(R"({"sheet": {"frames": [{"x": 0, "y": 0, "width": 64, "height": 64}, )") + c.frame +
                           R"(], "sheetContentWidth": 128, "sheetContentHeight": 128},
              "sequenceData": [{"name": "idle", "start": 1, "count": 2, "time": 200}]})";
        ASSERT_TRUE(platform::writeFileAtomic(dir / "Image" / "Fake" / (name + ".json"), text));
        platform::data().setRoot(dir);
        auto d = SpriteDescriptor::load("Image.Fake." + name);
        platform::data().setRoot(MIRAGE_DATA_DIR);
        EXPECT_EQ(d->refused, c.refused) << c.what;
        EXPECT_EQ(d->getSheet().frames.empty(), c.refused) << c.what;
        EXPECT_EQ(d->getSequenceData().size(), 1u) << c.what << ": the timings stay";
        int lines = 0;
        for (auto& l : platform::log().lines())
            if (l.message.find("leaves its") != std::string::npos) ++lines;
        EXPECT_EQ(lines, c.refused ? 1 : 0) << c.what;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace
