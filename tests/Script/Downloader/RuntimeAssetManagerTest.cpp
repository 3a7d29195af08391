#include "Script/Downloader/RuntimeAssetManager.h"

#include "../ShellFixture.h"

namespace {

using Script::Downloader::RuntimeAssetManager;

class CleanUp : public shelltest::Shell {};

TEST_F(CleanUp, RemovesWhatTheGameMadeAndLeavesEveryOtherFileAlone) {
    write("Image/Battle/sprite.png", "png");
    write("Audio/bgm/title.mp3", "mp3");
    write("Video/intro.mp4", "mp4");
    write("package.zip", "zip");
    write("package.zip.part", "zi");
    write("local_asset_state.json", "{}");
    // The game's own files, and the player's: a documents folder may be theirs.
    const char* keep[] = {"appSave", "appSave.unreadable-1", "saveSlot0", "saveSlot3", "saveSlot3.bak", "save_attempt.txt",
                          "log_1.txt", "log_4.txt", "log_index.db", "EulaVersion.txt", "downloadedEula.html",
                          "remote_asset_state.json", "inventory.txt", "SupportMail/1/mail.txt", "notes.txt",
                          "photo.jpg", "saveSlot1.zip", "holiday.zip", "My Images/a.png", "VideoCache/intro.mp4",
                          "Audiobooks/one.mp3", "old package.zip"};
    for (auto* k : keep) write(k, "mine");

    auto removed = RuntimeAssetManager::deleteAllUnnecessaryFiles(true, true, true, true);
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<std::string>{"Audio", "Image", "Video", "local_asset_state.json", "package.zip",
                                                 "package.zip.part"}));
    for (auto* k : keep) EXPECT_EQ(read(k), "mine") << k;
    EXPECT_TRUE(logged("RuntimeAssetManager: deleted, package.zip"));
}

TEST_F(CleanUp, WithEverySwitchOffOnlyThePackageGoes) {
    write("Image/a.png", "png");
    write("Audio/a.mp3", "mp3");
    write("Video/a.mp4", "mp4");
    write("package.zip", "zip");
    write("stray.bin", "?");
    write("local_asset_state.json", "{}");
    auto removed = RuntimeAssetManager::deleteAllUnnecessaryFiles(false, false, false, false);
    EXPECT_EQ(removed, (std::vector<std::string>{"package.zip"}));
    for (const char* k : {"Image/a.png", "Audio/a.mp3", "Video/a.mp4", "local_asset_state.json", "stray.bin"})
        EXPECT_TRUE(exists(k)) << k;
}

TEST_F(CleanUp, EachSwitchGuardsItsKind) {
    write("Image/a.png", "png");
    write("Audio/a.mp3", "mp3");
    write("local_asset_state.json", "{}");
    RuntimeAssetManager::deleteAllUnnecessaryFiles(false, true, false, false);
    EXPECT_TRUE(exists("Image/a.png"));
    EXPECT_FALSE(exists("Audio"));
    EXPECT_TRUE(exists("local_asset_state.json"));
}

} // namespace
