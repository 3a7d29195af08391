/*
 * Checks reads, atomic writes and name lookup against real files, then the data modules that are
 * read from such files. The fixture gives each of its tests a fresh folder and makes it the
 * Documents folder. The tables of cases plant links, pipes and folders where a plain file is
 * expected, then look at both the result and what was left behind. Both files() and data() are
 * shared by the whole process, so a folder, overlay or root set in one test is seen by the tests
 * after it.
 */
#include <gtest/gtest.h>
#include "platform/BlockedWrite.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/stat.h>

#include "Setting/PhysicsData.h"
#include "platform/DataModules.h"
#include "platform/Files.h"

using namespace platform;

namespace {

class TempFolder : public ::testing::Test {
protected:
    // The process id and the test's name keep runs side by side out of each other's folder. The
    // folder is removed first because a run that was cut off may have left one under the same id.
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
    // The second text is written over a file that already exists, and the temporary looked for is
    // the target's name with ".tmp" added, the name the later tests plant things under.
    auto p = dir / "saveSlot1";
    ASSERT_TRUE(writeFileAtomic(p, "first"));
    ASSERT_TRUE(writeFileAtomic(p, "second, longer"));
    EXPECT_EQ(*readFile(p), "second, longer");
    EXPECT_FALSE(fs::exists(dir / "saveSlot1.tmp"));
}

TEST_F(TempFolder, FailedWriteKeepsThePreviousFile) {
    auto p = dir / "appSave";
    ASSERT_TRUE(writeFileAtomic(p, "{\"a\":1}"));
    testsupport::blockTemporaries(p); // no temporary can be made
    // The write has to fail before the target is touched, so the save on disk is still the
    // complete older one.
    EXPECT_FALSE(writeFileAtomic(p, "{\"a\":2}"));
    EXPECT_EQ(*readFile(p), "{\"a\":1}");
}

// Whatever holds a temporary's name, the write makes a new file: nothing outside the
// folder is written through a planted link, and what the game did not make stays.
TEST_F(TempFolder, ATemporaryIsMadeNewAndNeverWrittenThroughWhatHoldsItsName) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& at, const fs::path& outside)> plant;
        // Whether something still holds the temporary's name after the write. Plain files, hard
        // links among them, are gone by then; symbolic links, pipes and folders are left where
        // they were.
        bool plantedStays;
    } cases[] = {
        {"a link to a file outside", [](auto& at, auto& outside) { fs::create_symlink(outside, at); }, true},
        {"a link to nowhere", [](auto& at, auto&) { fs::create_symlink("/nonexistent/mirage-target", at); }, true},
        {"a hard link to a file outside", [](auto& at, auto& outside) { fs::create_hard_link(outside, at); }, false},
        {"a pipe", [](auto& at, auto&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, true},
        {"a folder", [](auto& at, auto&) { fs::create_directory(at); }, true},
        {"a temporary a kill left", [](auto& at, auto&) { std::ofstream(at) << "half a sa"; }, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Joined as text, not with a slash, so it lies beside the folder and not in it: remove_all
        // on the folder does not reach it, and the loop removes it by itself.
        const fs::path outside = dir.string() + "-outside";
        std::ofstream(outside) << "not the game's";
        for (const char* name : {"saveSlot1.new", "appSave"}) {
            const fs::path tmp = dir / (std::string(name) + ".tmp");
            // Planted before the write, so the name is already taken when the temporary is wanted.
            // The write must still succeed, and later reads show that it did not go through to the
            // outside file.
            c.plant(tmp, outside);
            ASSERT_TRUE(writeFileAtomic(dir / name, "fresh"));
            EXPECT_EQ(*readFile(dir / name), "fresh");
            // symlink_status looks at the link itself. A plain exists would follow the link to
            // nowhere and report that nothing is there.
            EXPECT_EQ(fs::exists(fs::symlink_status(tmp)), c.plantedStays) << name;
        }
        EXPECT_EQ(*readFile(outside), "not the game's");
        // The backup's link is swapped in under a temporary name too.
        const fs::path bakTmp = dir / "saveSlot1.bak.tmp";
        if (!fs::exists(fs::symlink_status(bakTmp))) c.plant(bakTmp, outside);
        std::string why;
        // Two rounds are needed to see the backup: the first finds no saveSlot1 and leaves it as
        // "second", the next makes it "third" and moves "second" to the .bak. What was planted at
        // saveSlot1.new.tmp and stayed is still in the way during both.
        ASSERT_TRUE(replaceFileKeepingBackup(dir / "saveSlot1", dir / "saveSlot1.new", dir / "saveSlot1.bak", "second",
                                             true, why))
            << why;
        ASSERT_TRUE(replaceFileKeepingBackup(dir / "saveSlot1", dir / "saveSlot1.new", dir / "saveSlot1.bak", "third",
                                             true, why))
            << why;
        EXPECT_EQ(*readFile(dir / "saveSlot1"), "third");
        EXPECT_EQ(*readFile(dir / "saveSlot1.bak"), "second");
        // Matters most for the hard link: it shares its content with the outside file, so writing
        // in place would change both, while removing the name leaves the other as it was.
        EXPECT_EQ(*readFile(outside), "not the game's");
        fs::remove(outside);
    }
}

// Only a regular file of a sane size is read; a pipe does not hold the reader up.
TEST_F(TempFolder, OnlyARegularFileWithinItsBoundIsRead) {
    // No one writes to this pipe, so an ordinary blocking open for reading would wait for ever,
    // and the test would hang instead of failing.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    // Reading this would never come to an end. It is reached through a link, so the kind of file
    // has to be judged by the link's target, which is also why link-to-small is accepted.
    fs::create_symlink("/dev/zero", dir / "zero");
    fs::create_directory(dir / "folder");
    std::ofstream(dir / "large") << std::string(2000, 'x');
    std::ofstream(dir / "small") << "{}";
    fs::create_symlink(dir / "small", dir / "link-to-small");
    struct Case {
        const char* name;
        bool read;
        const char* why;
    } cases[] = {
        {"pipe", false, "is not a regular file"}, {"zero", false, "is not a regular file"},
        {"folder", false, "is not a regular file"}, {"large", false, "is larger than 1000 bytes (2000)"},
        {"small", true, ""}, {"link-to-small", true, ""}, {"missing", false, "cannot be opened"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        auto text = readFile(dir / c.name, &why, 1000);
        EXPECT_EQ(text.has_value(), c.read);
        // Tests that the reason begins with the expected text. An empty expectation matches any
        // reason, so the rows that are read say nothing about it.
        EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
    }
    auto json = readJsonFile(dir / "pipe", 1000);
    // Refused and missing are kept apart, so a caller can tell a file that is there but unfit from
    // one that does not exist.
    EXPECT_TRUE(json.refused);
    EXPECT_FALSE(json.missing);
    EXPECT_FALSE(readJsonFile(dir / "small", 1000).refused);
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
    // The ordered kind keeps keys as they were put in; the plain json type sorts them and would
    // give "a" first.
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
    // The first ".." only undoes "a"; the second climbs out of the folder, so looking at the start
    // of the name would not be enough.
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
        // No value means the name is refused. That differs from none.png, which gets a path
        // although no file is there.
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
    // With the overlay emptied, the name it answered a moment ago resolves under the resource
    // folder again, so the earlier answer was not kept.
    files().setResourceOverlay({});
    EXPECT_EQ(files().pathFor("Image/made.png", Folder::Resources), dir / "res" / "Image" / "made.png");
}

TEST(DataModules, DottedNamesMapToFilesAndRefuseEscapes) {
    DataModules d;
    d.setRoot("/data");
    EXPECT_EQ(d.pathOf("Text.NewGameState"), fs::path("/data/Text/NewGameState.json"));
    EXPECT_EQ(d.pathOf("Text.JP.Chapter1-jp"), fs::path("/data/Text/JP/Chapter1-jp.json"));
    // An empty path is the refusal. It covers a name with slashes in it as well as one whose dots
    // have nothing between or after them.
    EXPECT_TRUE(d.pathOf("Text/../../etc").empty());
    EXPECT_TRUE(d.pathOf("Text..").empty());
}

TEST(DataModules, MissingModuleIsNullAndCachedOnce) {
    DataModules d;
    d.setRoot(fs::temp_directory_path() / "mirage-no-such-data");
    EXPECT_EQ(d.get("Text.Nothing"), nullptr);
    EXPECT_FALSE(d.exists("Text.Nothing"));
    // Put in after two lookups that found nothing, so an earlier miss must not hide the module.
    d.put("Text.Nothing", nlohmann::ordered_json{{"k", 1}});
    ASSERT_NE(d.get("Text.Nothing"), nullptr);
    EXPECT_EQ((*d.get("Text.Nothing"))["k"], 1);
}

TEST_F(TempFolder, AModuleReadIntoRecordsIsNotKeptButOneHeldIsHandedOver) {
    DataModules d;
    d.setRoot(dir);
    fs::create_directories(dir / "Text");
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next read.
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
    // Taken before the root is moved, because data() is shared and later tests need the shipped
    // files.
    const auto shipped = data().root();
    // The two tables differ only in the entry's name, so the name found in a result tells which
    // root it was built from.
    auto table = [&](const fs::path& root, const char* entry) {
        fs::create_directories(root / "Setting");
        std::ofstream(root / "Setting" / "PhysicsData.json")
            << R"({"data": {")" << entry << R"(": [{"radius": 3}]}})";
    };
    table(dir / "a", "first");
    table(dir / "b", "second");
    data().setRoot(dir / "a");
    // Held as a value, not a reference, so rebuilding the table for the next root cannot change
    // what is compared below.
    const auto fromA = Setting::physicsData(2);
    data().setRoot(dir / "b");
    const auto fromB = Setting::physicsData(2);
    data().setRoot(shipped);
    EXPECT_TRUE(fromA.data.count("first"));
    EXPECT_TRUE(fromB.data.count("second"));
    EXPECT_FALSE(fromB.data.count("first")) << "the old root's table was handed back";
    EXPECT_TRUE(Setting::physicsData(2).data.count("Tutorial")) << "the shipped root's table comes back with it";
}

// Reads through the shared data(), so it relies on the root being the shipped one: a test that
// moves the root has to put it back.
TEST(DataModules, ShippedNewGameStateLoads) {
    auto m = data().get("Text.NewGameState");
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->is_object());
    EXPECT_TRUE(m->contains("isSplashScreen"));
    EXPECT_TRUE(m->contains("lang"));
}

} // namespace
