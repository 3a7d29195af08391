/*
 * Unpacks small archives made on the spot and checks both the result and what is on the disk
 * afterwards. The tests cover whole extractions through extractZip() and stepwise ones through
 * ZipExtraction, where step() is called until it returns false and result() is read after that.
 * Refusals are checked by looking for files as well as by the error, since a refused archive must
 * leave nothing behind. Each test works in a folder of its own process, emptied before and removed
 * after.
 */
#include "platform/Zip.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ZipMaker.h"

namespace {

namespace fs = std::filesystem;
using testsupport::makeZip;
using testsupport::ZipEntry;

class Zip : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("mirage-zip-" + std::to_string(::getpid()));
        fs::remove_all(root);
        target = root / "docs";
        fs::create_directories(target);
    }
    void TearDown() override { fs::remove_all(root); }
    // Everything under root but the archive, as relative paths.
    std::vector<std::string> written() const {
        std::vector<std::string> out;
        for (auto& e : fs::recursive_directory_iterator(root))
            if (e.path().filename() != "p.zip" && e.path() != target) out.push_back(fs::relative(e.path(), root).string());
        // Directory iteration has no fixed order, so the list is sorted to be comparable. Folders
        // are in it too.
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path root, target;
};

TEST_F(Zip, APackageUnpacksItsFoldersIntoTheTarget) {
    ASSERT_TRUE(makeZip(root / "p.zip", {{"Image/", ""}, {"Image/HUD/a.png", "png"}, {"Audio/b.ogg", std::string(70000, 'o')}}));
    auto r = platform::extractZip(root / "p.zip", target, {});
    ASSERT_TRUE(r.ok) << r.error;
    // Only files are reported, in the archive's order; the folder entry "Image/" is not. Image/HUD
    // has no entry of its own and is made on the way to its file.
    EXPECT_EQ(r.files, (std::vector<std::string>{"Image/HUD/a.png", "Audio/b.ogg"}));
    EXPECT_EQ(written(), (std::vector<std::string>{"docs/Audio", "docs/Audio/b.ogg", "docs/Image", "docs/Image/HUD",
                                                   "docs/Image/HUD/a.png"}));
    EXPECT_EQ(fs::file_size(target / "Audio/b.ogg"), 70000u);
}

// In each case a harmless entry comes before the offending one. If entries were checked only as
// they are unpacked, Image/ok.png would already be on the disk when the refusal came.
TEST_F(Zip, AnArchiveThatReachesOutsideIsRefusedWholeBeforeAnythingIsWritten) {
    struct Case {
        const char* what;
        std::vector<ZipEntry> entries;
        std::uint64_t bound;
    } cases[] = {
        {"a parent step", {{"Image/ok.png", "x"}, {"../escape.txt", "x"}}, 1 << 20},
        {"a parent step deeper in", {{"Image/ok.png", "x"}, {"Image/../../escape.txt", "x"}}, 1 << 20},
        {"an absolute path", {{"Image/ok.png", "x"}, {"/tmp/escape.txt", "x"}}, 1 << 20},
        {"a backslash path", {{"Image/ok.png", "x"}, {"..\\escape.txt", "x"}}, 1 << 20},
        {"a drive path", {{"Image/ok.png", "x"}, {"C:escape.txt", "x"}}, 1 << 20},
        {"a link", {{"Image/ok.png", "x"}, {"Image/link", "/etc/passwd", true}}, 1 << 20},
        {"past the size bound", {{"Image/ok.png", "x"}, {"Image/big.png", std::string(5000, 'b')}}, 4096},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(target);
        fs::create_directories(target);
        ASSERT_TRUE(makeZip(root / "p.zip", c.entries));
        platform::ZipLimits limits;
        // Only the last case comes near its bound: 1 + 5000 bytes against 4096.
        limits.maxTotalBytes = c.bound;
        auto r = platform::extractZip(root / "p.zip", target, limits);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
        // A parent step out of docs lands in root, where written() finds it. The message calls
        // front() only when the check fails, so never on an empty list.
        EXPECT_TRUE(written().empty()) << written().front();
        // Covers the absolute path, which would land outside root, where written() does not look.
        EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "escape.txt"));
    }
}

TEST_F(Zip, NotAZipOrCutShortIsRefused) {
    ASSERT_TRUE(makeZip(root / "whole.zip", {{"Image/a.png", std::string(20000, 'a')}}));
    std::ifstream in(root / "whole.zip", std::ios::binary);
    std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Plain text, an archive cut in half and an empty file. The cut one loses its tail, where a
    // zip keeps the directory of its entries.
    for (const std::string& bytes : {std::string("<html>server error</html>"), whole.substr(0, whole.size() / 2),
                                     std::string()}) {
        // The temporary stream closes at the end of this statement, so the bytes are on the disk
        // before the extraction opens the file.
        std::ofstream(root / "p.zip", std::ios::binary) << bytes;
        auto r = platform::extractZip(root / "p.zip", target, {});
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(fs::is_empty(target));
    }
}

TEST_F(Zip, AFolderOfTheTargetThatLinksElsewhereCarriesNoWriteOut) {
    fs::create_directories(root / "elsewhere");
    // The entry's name is harmless in itself; it is the link already in the target that would
    // carry the write to the other folder.
    fs::create_directory_symlink(root / "elsewhere", target / "Image");
    ASSERT_TRUE(makeZip(root / "p.zip", {{"Image/a.png", "x"}}));
    auto r = platform::extractZip(root / "p.zip", target, {});
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(fs::is_empty(root / "elsewhere"));
}

TEST_F(Zip, TheCallerMayRefuseNamesInsideTheTarget) {
    ASSERT_TRUE(makeZip(root / "p.zip", {{"Image/a.png", "x"}, {"appSave", "{}"}}));
    // The predicate returns true for names it accepts, here those that start with "Image/". The
    // refused name comes second, so the empty target shows that names are judged before the first
    // write.
    auto r = platform::extractZip(root / "p.zip", target, {},
                                  [](const std::string& n) { return n.rfind("Image/", 0) == 0; });
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("appSave"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(target));
}

TEST_F(Zip, ALargePackageUnpacksInBoundedStepsAndEachEntryAppearsOnlyWhole) {
    const std::string big(300000, 'b');
    ASSERT_TRUE(makeZip(root / "p.zip", {{"Image/a.png", "png"}, {"Audio/big.ogg", big}, {"Video/c.mp4", "mp4"}}));
    platform::ZipExtraction x(root / "p.zip", target, {});
    platform::ZipExtraction::Step budget;
    budget.bytes = 64 * 1024;
    double last = x.progress();
    int steps = 0;
    // The call that returns false is not counted, so steps is one less than the number of calls.
    while (x.step(budget)) {
        ++steps;
        EXPECT_GE(x.progress(), last);
        last = x.progress();
        // Mid-way, the big entry is never there half written.
        if (fs::exists(target / "Audio/big.ogg")) {
            EXPECT_EQ(fs::file_size(target / "Audio/big.ogg"), big.size());
        }
    }
    ASSERT_TRUE(x.result().ok) << x.result().error;
    // 300000 / 65536 is 4 in whole numbers, a lower bound that leaves room for the opening steps
    // and the small entries.
    EXPECT_GE(steps, 300000 / (64 * 1024)); // the big entry alone took several steps
    EXPECT_EQ(x.progress(), 1);
    EXPECT_EQ(x.result().files, (std::vector<std::string>{"Image/a.png", "Audio/big.ogg", "Video/c.mp4"}));
    EXPECT_EQ(fs::file_size(target / "Audio/big.ogg"), big.size());
    // An entry grows under its name with ".part" added, and that name must be gone once the entry
    // is whole.
    EXPECT_FALSE(fs::exists(target / "Audio/big.ogg.part"));
}

TEST_F(Zip, AnExtractionStoppedPartWayLeavesNoHalfEntry) {
    ASSERT_TRUE(makeZip(root / "p.zip", {{"Audio/big.ogg", std::string(300000, 'b')}}));
    {
        // The inner scope destroys the extraction while its entry is unfinished; the checks after
        // it depend on the partial file being removed by then.
        platform::ZipExtraction x(root / "p.zip", target, {});
        platform::ZipExtraction::Step budget;
        budget.bytes = 64 * 1024;
        for (int i = 0; i < 3; ++i) x.step(budget); // open, names, the first bytes
        EXPECT_TRUE(fs::exists(target / "Audio/big.ogg.part"));
    }
    EXPECT_FALSE(fs::exists(target / "Audio/big.ogg.part"));
    EXPECT_FALSE(fs::exists(target / "Audio/big.ogg"));
}

TEST_F(Zip, TooManyEntriesAreRefusedBeforeAnyIsRead) {
    std::vector<ZipEntry> entries;
    // Six empty entries against a limit of five, so the count alone can cause the refusal and not
    // the size.
    for (int i = 0; i < 6; ++i) entries.push_back({"Image/" + std::to_string(i) + ".png", ""});
    ASSERT_TRUE(makeZip(root / "p.zip", entries));
    platform::ZipLimits limits;
    limits.maxEntries = 5;
    platform::ZipExtraction x(root / "p.zip", target, limits);
    EXPECT_FALSE(x.step()); // the end record's count is enough
    EXPECT_FALSE(x.result().ok);
    EXPECT_EQ(x.result().error, "too many entries: 6");
    EXPECT_TRUE(fs::is_empty(target));
}

} // namespace
