/*
 * Checks the clean-up that removes downloaded content from a folder which also holds the player's
 * own files. The record kept through MadeFiles decides what may go, not the name alone. The tests
 * write files and a record, call deleteAllUnnecessaryFiles with its four switches, then compare
 * the returned paths and read the player's files again.
 */
#include "Script/Downloader/RuntimeAssetManager.h"

#include "Script/Downloader/MadeFiles.h"

#include "../ShellFixture.h"

namespace {

using Script::Downloader::RuntimeAssetManager;
namespace MadeFiles = Script::Downloader::MadeFiles;

// A documents folder that is also the player's: folders and files named as the game's are, or like them.
class CleanUp : public shelltest::Shell {
protected:
    // The player's files are written before each test, so every clean-up runs with them present.
    void SetUp() override {
        shelltest::Shell::SetUp();
        for (auto* k : kTheirs) write(k, "mine");
    }
    // What a start with downloads made: a package's files, the folders it made for them, the state.
    void madeByTheGame() {
        for (auto* f : {"Image/Battle/sprite.png", "Image/Title/logo.png", "Audio/bgm/title.mp3", "Video/intro.mp4",
                        "package.zip", "local_asset_state.json"})
            write(f, "game");
        // The record names "package.zip.part", which was not written, so the clean-up also meets
        // an entry without a file. "Image" is left out of the folders because the player had it
        // first, while "Audio" and "Video" are listed.
        MadeFiles::add({"Image/Battle/sprite.png", "Image/Title/logo.png", "Audio/bgm/title.mp3", "Video/intro.mp4",
                        "package.zip", "package.zip.part", "local_asset_state.json"},
                       {"Image/Battle", "Image/Title", "Audio/bgm", "Audio", "Video"});
    }
    void expectTheirsKept() {
        // Compares the content, which catches an overwritten file as well as a deleted one.
        for (auto* k : kTheirs) EXPECT_EQ(read(k), "mine") << k;
    }
    // "Image" was the player's before any package: their picture in it, and names like the game's.
    static constexpr const char* kTheirs[] = {
        "Image/mine.png", "package.zip.bak", "local_asset_state.json.mine", "appSave", "appSave.unreadable-1",
        "saveSlot0", "saveSlot3.bak", "log_1.txt", "log_index.db", "EulaVersion.txt", "remote_asset_state.json",
        "notes.txt", "holiday.zip", "old package.zip", "My Images/a.png", "VideoCache/intro.mp4", "Audiobooks/one.mp3"};
};

TEST_F(CleanUp, WhereTheGameMadeNothingNothingGoes) {
    // The folders and files the game would make, made by the player: with downloads off, none is the game's.
    for (auto* f : {"Image/Battle/sprite.png", "Audio/a.mp3", "Video/a.mp4", "package.zip", "package.zip.part",
                    "local_asset_state.json"})
        write(f, "theirs");
    // All switches are on but nothing was recorded, so even names equal to the game's must stay.
    EXPECT_TRUE(RuntimeAssetManager::deleteAllUnnecessaryFiles(true, true, true, true).empty());
    for (auto* f : {"Image/Battle/sprite.png", "Audio/a.mp3", "Video/a.mp4", "package.zip", "package.zip.part",
                    "local_asset_state.json"})
        EXPECT_EQ(read(f), "theirs") << f;
    expectTheirsKept();
}

TEST_F(CleanUp, EveryNameTheGameWroteGoesAndNothingElse) {
    madeByTheGame();
    auto removed = RuntimeAssetManager::deleteAllUnnecessaryFiles(true, true, true, true);
    // Sorted, so the test does not depend on the order of deletion.
    std::sort(removed.begin(), removed.end());
    // The list holds what was really deleted: the recorded "package.zip.part" is absent, as no
    // such file existed.
    EXPECT_EQ(removed, (std::vector<std::string>{"Audio", "Audio/bgm", "Audio/bgm/title.mp3", "Image/Battle",
                                                 "Image/Battle/sprite.png", "Image/Title", "Image/Title/logo.png",
                                                 "Video", "Video/intro.mp4", "local_asset_state.json", "package.zip"}));
    EXPECT_TRUE(exists("Image")) << "the player's folder, with their picture";
    expectTheirsKept();
    EXPECT_TRUE(logged("RuntimeAssetManager: deleted, package.zip"));
    // The count is of files, here sprite.png and logo.png. Their two folders are not in it.
    EXPECT_TRUE(logged("RuntimeAssetManager: deleted, Image, 2, files"));
    EXPECT_TRUE(MadeFiles::read().files.empty()) << "what is gone is no longer the game's";
    EXPECT_TRUE(MadeFiles::read().folders.empty());
}

TEST_F(CleanUp, EachSwitchGuardsItsKindAndThePackageAlwaysGoes) {
    madeByTheGame();
    auto removed = RuntimeAssetManager::deleteAllUnnecessaryFiles(false, true, false, false);
    std::sort(removed.begin(), removed.end());
    // Only the second switch is on, which covers audio. The package goes as well, since no switch
    // guards it.
    EXPECT_EQ(removed, (std::vector<std::string>{"Audio", "Audio/bgm", "Audio/bgm/title.mp3", "package.zip"}));
    for (auto* f : {"Image/Battle/sprite.png", "Video/intro.mp4", "local_asset_state.json"}) EXPECT_TRUE(exists(f)) << f;
    // The state file is still known as the game's here, so the partial clean-up before must have
    // kept the record entries it did not act on.
    removed = RuntimeAssetManager::deleteAllUnnecessaryFiles(false, false, false, true);
    EXPECT_EQ(removed, (std::vector<std::string>{"local_asset_state.json"}));
    expectTheirsKept();
}

TEST_F(CleanUp, ARecordNamingAnythingTheGameNeverMakesIsRefused) {
    write("outside.txt", "mine");
    // The record is a file in the same folder, so its content can be anything. These entries cover
    // the player's saves, paths that climb out through "..", an absolute path, a folder listed as
    // a file and a number in place of a name.
    write(MadeFiles::FILE_NAME, R"({"files": ["saveSlot0", "appSave", "../outside.txt", "/etc/hostname", "Image/../saveSlot0",
                                    "Image", "log_1.txt", 7, "package.zip.bak"], "folders": ["My Images", "..", "Image/.."]})");
    EXPECT_TRUE(RuntimeAssetManager::deleteAllUnnecessaryFiles(true, true, true, true).empty());
    expectTheirsKept();
    EXPECT_EQ(read("outside.txt"), "mine");
    EXPECT_TRUE(logged("that the game never makes"));
}

} // namespace
