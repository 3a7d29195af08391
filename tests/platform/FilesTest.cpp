#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Setting/PhysicsData.h"
#include "platform/DataModules.h"
#include "platform/Files.h"

using namespace platform;

namespace {

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("mirage-files-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        files().setFolder(Folder::Documents, dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(TempFolder, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
    auto p = dir / "saveSlot1";
    ASSERT_TRUE(writeFileAtomic(p, "first"));
    ASSERT_TRUE(writeFileAtomic(p, "second, longer"));
    EXPECT_EQ(*readFile(p), "second, longer");
    EXPECT_FALSE(fs::exists(dir / "saveSlot1.tmp"));
}

TEST_F(TempFolder, FailedWriteKeepsThePreviousFile) {
    auto p = dir / "appSave";
    ASSERT_TRUE(writeFileAtomic(p, "{\"a\":1}"));
    fs::create_directory(dir / "appSave.tmp"); // the temporary cannot be opened
    EXPECT_FALSE(writeFileAtomic(p, "{\"a\":2}"));
    EXPECT_EQ(*readFile(p), "{\"a\":1}");
}

TEST_F(TempFolder, JsonReadTellsMissingFromMalformed) {
    auto missing = readJsonFile(dir / "nothing");
    EXPECT_TRUE(missing.missing);
    EXPECT_FALSE(missing.value);
    std::ofstream(dir / "bad") << "{\"a\": tru";
    auto bad = readJsonFile(dir / "bad");
    EXPECT_FALSE(bad.missing);
    EXPECT_FALSE(bad.value);
    EXPECT_FALSE(bad.error.empty());
    nlohmann::ordered_json j;
    j["z"] = 1;
    j["a"] = 2;
    ASSERT_TRUE(writeJsonFile(dir / "ok", j));
    auto ok = readJsonFile(dir / "ok");
    ASSERT_TRUE(ok.value);
    EXPECT_EQ(ok.value->begin().key(), "z"); // key order kept
}

TEST_F(TempFolder, NamesNeverLeaveTheFolder) {
    EXPECT_FALSE(files().pathFor("../appSave"));
    EXPECT_FALSE(files().pathFor("/etc/passwd"));
    EXPECT_FALSE(files().pathFor("a/../../b"));
    EXPECT_FALSE(files().pathFor(""));
    ASSERT_TRUE(files().pathFor("saveSlot1"));
    EXPECT_EQ(*files().pathFor("saveSlot1"), dir / "saveSlot1");
}

// The made art lies under the resource folder: the folder's own file wins, the
// overlay fills what it lacks, and a name still never leaves either.
TEST_F(TempFolder, TheArtOverlayFillsOnlyWhatTheResourceFolderLacks) {
    fs::create_directories(dir / "res" / "Image");
    fs::create_directories(dir / "art" / "Image");
    std::ofstream(dir / "res" / "Image" / "both.png") << "shipped";
    std::ofstream(dir / "art" / "Image" / "both.png") << "made";
    std::ofstream(dir / "art" / "Image" / "made.png") << "made";
    files().setFolder(Folder::Resources, dir / "res");
    files().setResourceOverlay(dir / "art");
    struct Case {
        const char* name;
        std::optional<fs::path> want;
    } cases[] = {
        {"Image/both.png", dir / "res" / "Image" / "both.png"},
        {"Image/made.png", dir / "art" / "Image" / "made.png"},
        {"Image/none.png", dir / "res" / "Image" / "none.png"}, // where a shipped file would be
        {"../art/Image/made.png", std::nullopt},
    };
    for (auto& c : cases) EXPECT_EQ(files().pathFor(c.name, Folder::Resources), c.want) << c.name;
    // Saves never come from the overlay.
    EXPECT_EQ(files().pathFor("Image/made.png", Folder::Documents), dir / "Image" / "made.png");
    files().setResourceOverlay({});
    EXPECT_EQ(files().pathFor("Image/made.png", Folder::Resources), dir / "res" / "Image" / "made.png");
}

TEST(DataModules, DottedNamesMapToFilesAndRefuseEscapes) {
    DataModules d;
    d.setRoot("/data");
    EXPECT_EQ(d.pathOf("Text.NewGameState"), fs::path("/data/Text/NewGameState.json"));
    EXPECT_EQ(d.pathOf("Text.JP.Chapter1-jp"), fs::path("/data/Text/JP/Chapter1-jp.json"));
    EXPECT_TRUE(d.pathOf("Text/../../etc").empty());
    EXPECT_TRUE(d.pathOf("Text..").empty());
}

TEST(DataModules, MissingModuleIsNullAndCachedOnce) {
    DataModules d;
    d.setRoot(fs::temp_directory_path() / "mirage-no-such-data");
    EXPECT_EQ(d.get("Text.Nothing"), nullptr);
    EXPECT_FALSE(d.exists("Text.Nothing"));
    d.put("Text.Nothing", nlohmann::ordered_json{{"k", 1}});
    ASSERT_NE(d.get("Text.Nothing"), nullptr);
    EXPECT_EQ((*d.get("Text.Nothing"))["k"], 1);
}

TEST_F(TempFolder, AModuleReadIntoRecordsIsNotKeptButOneHeldIsHandedOver) {
    DataModules d;
    d.setRoot(dir);
    fs::create_directories(dir / "Text");
    auto write = [&](const char* text) { std::ofstream(dir / "Text" / "Table.json") << text; };
    write(R"({"v": 1})");
    ASSERT_NE(d.read("Text.Table"), nullptr);
    write(R"({"v": 2})");
    EXPECT_EQ((*d.read("Text.Table"))["v"], 2) << "read again from the file: nothing was kept";
    EXPECT_EQ((*d.get("Text.Table"))["v"], 2);
    write(R"({"v": 3})");
    EXPECT_EQ((*d.read("Text.Table"))["v"], 2) << "the one get keeps";
    d.put("Text.Placed", nlohmann::ordered_json{{"v", 4}});
    EXPECT_EQ((*d.read("Text.Placed"))["v"], 4) << "a module put in place has no file";
}

// The fixture table is kept as records, not as the module's text: another root
// must rebuild it, not hand back what the old root's file made.
TEST_F(TempFolder, AnotherRootRebuildsTheTablesBuiltFromTheOldOne) {
    const auto shipped = data().root();
    auto table = [&](const fs::path& root, const char* entry) {
        fs::create_directories(root / "Setting");
        std::ofstream(root / "Setting" / "PhysicsData.json")
            << R"({"data": {")" << entry << R"(": [{"radius": 3}]}})";
    };
    table(dir / "a", "first");
    table(dir / "b", "second");
    data().setRoot(dir / "a");
    const auto fromA = Setting::physicsData(2);
    data().setRoot(dir / "b");
    const auto fromB = Setting::physicsData(2);
    data().setRoot(shipped);
    EXPECT_TRUE(fromA.data.count("first"));
    EXPECT_TRUE(fromB.data.count("second"));
    EXPECT_FALSE(fromB.data.count("first")) << "the old root's table was handed back";
    EXPECT_TRUE(Setting::physicsData(2).data.count("Tutorial")) << "the shipped root's table comes back with it";
}

TEST(DataModules, ShippedNewGameStateLoads) {
    auto m = data().get("Text.NewGameState");
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->is_object());
    EXPECT_TRUE(m->contains("isSplashScreen"));
    EXPECT_TRUE(m->contains("lang"));
}

} // namespace
