/*
 * Checks the file helpers against real files in a temporary folder. The fixture points the
 * process-wide Documents and Resources folders at that place, clears the log and puts the old
 * folders back afterwards. Tests prepare files directly on disk, call a helper, then look at its
 * result, at the disk and often at the log. Between them they fix that failures are reported by
 * return value, that existing files survive a failed write and that names can't lead out of the
 * documents folder.
 */
#include <gtest/gtest.h>
#include "platform/BlockedWrite.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "Script/Tools/Utils.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace Utils = Script::Tools::Utils;
namespace fs = std::filesystem;
using platform::files;
using platform::Folder;
using Utils::json;

namespace {

class DocumentsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep runs that go on at the same time apart.
        root = fs::temp_directory_path() / ("mirage-utils-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes what an interrupted run with the same name may have left.
        fs::remove_all(root);
        docs = root / "documents";
        fs::create_directories(docs);
        fs::create_directories(root / "resources");
        // Read before they are replaced, since the tear-down needs them.
        oldDocs = files().folder(Folder::Documents);
        oldResources = files().folder(Folder::Resources);
        files().setFolder(Folder::Documents, docs);
        files().setFolder(Folder::Resources, root / "resources");
        platform::log().clear();
    }
    void TearDown() override {
        files().setFolder(Folder::Documents, oldDocs);
        files().setFolder(Folder::Resources, oldResources);
        fs::remove_all(root);
    }
    static void touch(const fs::path& p, const std::string& text = "x") {
        fs::create_directories(p.parent_path());
        // The stream is a temporary, so it is closed and the text written by the end of this
        // statement.
        std::ofstream(p) << text;
    }
    // The marker tells an absent file from an empty one.
    static std::string read(const fs::path& p) { return platform::readFile(p).value_or("<missing>"); }
    bool logged(const std::string& text) const {
        for (auto& l : platform::log().lines())
            if (l.message.find(text) != std::string::npos) return true;
        return false;
    }
    // `first` is the log's length noted before an action, so that only the lines of that action
    // are returned.
    std::vector<std::string> logFrom(std::size_t first) const {
        std::vector<std::string> out;
        auto& lines = platform::log().lines();
        for (std::size_t i = first; i < lines.size(); ++i) out.push_back(lines[i].message);
        return out;
    }
    fs::path root, docs, oldDocs, oldResources;
};

TEST_F(DocumentsFolder, SaveAndLoadRoundTripKeepsKeyOrder) {
    json table = json::object();
    // "zeta" goes in before "alpha" on purpose: a table that sorts its keys would give a different
    // dump.
    table["zeta"] = 1;
    table["alpha"] = json::array({1, 2, json{{"b", true}, {"a", "text"}}});
    table["mid"] = nullptr;
    ASSERT_TRUE(Utils::save("saveSlot1", table));
    ASSERT_TRUE(Utils::writeTableToFile("assets/state", table)); // a sub-folder is made
    for (auto name : {"saveSlot1", "assets/state"}) {
        auto back = Utils::load(name);
        ASSERT_TRUE(back) << name;
        EXPECT_EQ(back->dump(), table.dump());
        EXPECT_EQ(Utils::readTableFromFile(name)->dump(), table.dump());
    }
    EXPECT_EQ(read(docs / "saveSlot1"), table.dump());
    // Saving goes through a temporary file, which must be gone after success.
    EXPECT_FALSE(fs::exists(docs / "saveSlot1.tmp"));
}

TEST_F(DocumentsFolder, MissingOrBrokenFilesLoadAsNothing) {
    EXPECT_FALSE(Utils::load("saveSlot3"));
    EXPECT_FALSE(logged("saveSlot3")); // a missing save is normal
    // Empty, cut off in the middle and not JSON at all: each loads as nothing instead of throwing.
    for (auto text : {"", "{\"a\":", "not json"}) {
        touch(docs / "appSave", text);
        EXPECT_FALSE(Utils::load("appSave")) << text;
    }
    EXPECT_TRUE(logged("Cannot read appSave"));
}

TEST_F(DocumentsFolder, AbsentArgumentsWriteNothing) {
    // A default json is null and counts as no table, unlike json::object(), which is an empty
    // table.
    EXPECT_FALSE(Utils::save("saveSlot2", json()));
    EXPECT_FALSE(fs::exists(docs / "saveSlot2"));
    EXPECT_FALSE(Utils::save("", json::object()));
    EXPECT_FALSE(Utils::writeData("note", std::nullopt));
    EXPECT_TRUE(logged("Filename or text == nil note nil"));
    EXPECT_FALSE(Utils::writeTableToFileRaw("save_attempt.txt", json()));
    EXPECT_TRUE(logged("Filename or table == nil save_attempt.txt nil"));
    // Refused calls don't leave a temporary file or a folder either.
    EXPECT_TRUE(fs::is_empty(docs));
    // An empty text is a text.
    EXPECT_TRUE(Utils::writeData("empty", std::string()));
    EXPECT_EQ(read(docs / "empty"), "");
}

TEST_F(DocumentsFolder, NamesThatLeaveTheDocumentsFolderAreRefused) {
    touch(root / "outside", "keep");
    // Three ways out: straight up, up through a sub-folder, and an absolute path. The second one
    // lands beside the documents folder because its first ".." only cancels "a".
    for (std::string name : {std::string("../outside"), std::string("a/../../outside"), (root / "outside").string()}) {
        EXPECT_FALSE(Utils::save(name, json::object())) << name;
        EXPECT_FALSE(Utils::writeData(name, std::string("over"))) << name;
        EXPECT_FALSE(Utils::deleteFile(name).ok) << name;
        EXPECT_FALSE(Utils::load(name)) << name;
    }
    EXPECT_EQ(read(root / "outside"), "keep");
    // Except for "..", which is the parent, these names mean the documents folder itself. Deleting
    // it would take the player's saves along.
    for (std::string name : {"", ".", "./", "..", "sub/.."}) {
        EXPECT_FALSE(Utils::deleteDirectory(name)) << name;
        EXPECT_TRUE(fs::exists(docs)) << name;
    }
}

TEST_F(DocumentsFolder, AFailedWriteIsReportedAndKeepsTheOldFile) {
    ASSERT_TRUE(Utils::save("appSave", json{{"ruby", 120}}));
    testsupport::blockTemporaries(docs / "appSave"); // the temporary cannot be made
    EXPECT_FALSE(Utils::save("appSave", json{{"ruby", 0}}));
    // The old value is still there because the failure comes before the existing file is replaced.
    EXPECT_EQ(Utils::load("appSave")->at("ruby"), 120);
}

TEST_F(DocumentsFolder, ReadableDumpOfATable) {
    json table = json::object();
    table["name"] = "Zahra";
    table["level"] = 3;
    table["bag"] = json{{"id", "potion"}};
    table["list"] = json::array({7});
    ASSERT_TRUE(Utils::writeTableToFileRaw("save_attempt.txt", table));
    // Nested entries are indented to the column where their "table" begins, plus two. "  [bag] =>
    // " is 11 characters long, so its entry starts after 13 blanks and its closing brace after 11.
    // List items are numbered from 1.
    EXPECT_EQ(read(docs / "save_attempt.txt"),
              "table {\n"
              "  [name] => \"Zahra\"\n"
              "  [level] => 3\n"
              "  [bag] => table {\n"
              "             [id] => \"potion\"\n"
              "           }\n"
              "  [list] => table {\n"
              "              [1] => 7\n"
              "            }\n"
              "}\n"
              "\n\n");
}

TEST_F(DocumentsFolder, DeleteFileReportsTheResult) {
    touch(docs / "saveSlot4");
    EXPECT_TRUE(Utils::deleteFile("saveSlot4").ok);
    EXPECT_FALSE(fs::exists(docs / "saveSlot4"));
    auto again = Utils::deleteFile("saveSlot4");
    EXPECT_FALSE(again.ok);
    EXPECT_FALSE(again.message.empty());
}

TEST_F(DocumentsFolder, DeleteDirectoryRemovesTheTreeAndLogsEachStep) {
    touch(docs / "dlc/a.png");
    touch(docs / "dlc/sub/b.json");
    touch(docs / "keep.txt");
    auto first = platform::log().lines().size();
    EXPECT_TRUE(Utils::deleteDirectory("dlc"));
    EXPECT_FALSE(fs::exists(docs / "dlc"));
    EXPECT_TRUE(fs::exists(docs / "keep.txt"));
    auto lines = logFrom(first);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Removing files...");
    EXPECT_EQ(lines.back(), "Success deleting directory: dlc");
    // These are looked for without regard to order, since a folder's entries come in no fixed
    // order. Only the start is compared, as some of the lines go on with a path.
    for (auto text : {"Start looping...", "File Name: a.png", "File Name: sub", "Delete Dir: ",
                      "File Name: b.json", "Delete File: ", "Removing directory..."})
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](auto& l) { return l.rfind(text, 0) == 0; }))
            << text;
    EXPECT_FALSE(Utils::deleteDirectory("dlc"));
    EXPECT_TRUE(logged("Error removing directory: dlc:"));
}

TEST_F(DocumentsFolder, DeleteDirectoryDoesNotFollowLinksOut) {
    touch(root / "precious/slot", "player data");
    touch(docs / "dlc/file");
    // The link itself goes with the folder, but the files behind it must stay.
    fs::create_directory_symlink(root / "precious", docs / "dlc/link");
    EXPECT_TRUE(Utils::deleteDirectory("dlc"));
    EXPECT_EQ(read(root / "precious/slot"), "player data");
}

TEST_F(DocumentsFolder, CheckLoadLooksAtTheSixSlotNames) {
    EXPECT_FALSE(Utils::checkLoad());
    // A file called saveSlot6 alone doesn't count, while saveSlot5 does. Both hold just "x", so it
    // is the presence of the file that decides and not its content.
    touch(docs / "saveSlot6");
    EXPECT_FALSE(Utils::checkLoad());
    touch(docs / "saveSlot5");
    EXPECT_TRUE(Utils::checkLoad());
}

TEST_F(DocumentsFolder, ReadFromResourceDirectory) {
    touch(root / "resources/Title/info.json", "{\"v\":2}");
    auto v = Utils::readFromResourceDirectory("Title/info.json");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->at("v"), 2);
    // The same name is looked up in a different folder by each function, so a resource is not
    // taken for a save.
    EXPECT_FALSE(Utils::load("Title/info.json")); // documents, not resources
}

} // namespace
