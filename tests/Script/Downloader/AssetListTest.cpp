/*
 * Checks how RuntimeAssetManager lists asset files with their digests and builds a package folder
 * from such lists. The fixture points the resources and temporary folders into the test's own
 * root, and put() fills the former with small files. Lists are generated into the temporary folder
 * but looked up in resources, so a test copies a list across before it builds a package from it.
 * The copied files then land in Assets under the temporary folder.
 */
#include "Script/Downloader/RuntimeAssetManager.h"

#include "../ShellFixture.h"
#include "platform/Files.h"

namespace {

namespace fs = std::filesystem;
using Script::Downloader::RuntimeAssetManager;
using json = nlohmann::ordered_json;

class AssetLists : public shelltest::Shell {
protected:
    void SetUp() override {
        Shell::SetUp();
        resources = root / "resources";
        temporary = root / "tmp";
        platform::files().setFolder(platform::Folder::Resources, resources);
        platform::files().setFolder(platform::Folder::Temporary, temporary);
    }
    void put(const std::string& name, const std::string& bytes) const {
        fs::create_directories((resources / name).parent_path());
        std::ofstream(resources / name, std::ios::binary) << bytes;
    }
    json list(const std::string& version) const {
        std::ifstream in(temporary / ("AssetList-" + version + ".json"));
        // With exceptions turned off, a missing or broken list gives a discarded value, so the
        // comparison in the test fails instead of the parse throwing.
        return json::parse(in, nullptr, false);
    }
    fs::path resources, temporary;
};

TEST_F(AssetLists, EveryAssetFileIsListedWithItsDigestByItsPathUnderItsFolder) {
    put("Image/Battle/hero.png", "hero");
    put("Image/.png", "a whole name that is only the ending");
    put("Image/notes.txt", "not an asset");
    put("Audio/bgm/title.mp3", "music");
    put("Title/logo.png", "not in an asset folder");
    EXPECT_FALSE(RuntimeAssetManager::doesAssetListExist("1"));
    EXPECT_FALSE(RuntimeAssetManager::doesAssetListExist(""));
    ASSERT_TRUE(RuntimeAssetManager::generateAssetList("1"));
    // In the order of the folders, "Image" then "Audio"; a file named only ".png" is none.
    EXPECT_EQ(list("1"), json::parse(R"([
        {"path": "Image/Battle/hero.png", "md5": "f04af61b3f332afa0ceec786a42cd365"},
        {"path": "Audio/bgm/title.mp3", "md5": "18d6769919266cd0bd6cd78aa405d5d0"}])"));
}

TEST_F(AssetLists, APackageFolderHoldsWhatChangedSinceThePreviousList) {
    put("Image/same.png", "same");
    put("Image/changed.png", "old");
    ASSERT_TRUE(RuntimeAssetManager::generateAssetList("1"));
    // Version 1 has to be in place before version 2 is packaged, since it is the list the later
    // call compares with.
    fs::copy_file(temporary / "AssetList-1.json", resources / "AssetList-1.json");
    put("Image/changed.png", "new");
    put("Audio/new.mp3", "new");
    ASSERT_TRUE(RuntimeAssetManager::generateAssetList("2"));
    fs::copy_file(temporary / "AssetList-2.json", resources / "AssetList-2.json");
    EXPECT_TRUE(RuntimeAssetManager::doesAssetListExist("2"));

    // The digest of changed.png differs between the lists and new.mp3 is absent from the first,
    // which makes 2; same.png has equal digests and stays out.
    EXPECT_EQ(RuntimeAssetManager::generateAssetFolder("2", "1"), 2u);
    std::vector<std::string> copied;
    for (auto& e : fs::recursive_directory_iterator(temporary / "Assets"))
        if (e.is_regular_file()) copied.push_back(fs::relative(e.path(), temporary / "Assets").string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(copied.begin(), copied.end());
    EXPECT_EQ(copied, (std::vector<std::string>{"Audio/new.mp3", "Image/changed.png"}));

    // The earlier copies are cleared so that the next calls start without a package folder.
    fs::remove_all(temporary / "Assets");
    EXPECT_EQ(RuntimeAssetManager::generateAssetFolder("2"), 3u) << "without a previous list every file";
    EXPECT_EQ(RuntimeAssetManager::generateAssetFolder("9"), 0u) << "a missing list copies nothing";
}

TEST_F(AssetLists, AListThatNamesPathsOutsideTheAssetFoldersCopiesNone) {
    put("Image/a.png", "a");
    std::ofstream(resources / "AssetList-3.json")
        << R"([{"path": "../../etc/passwd", "md5": "x"}, {"path": "appSave", "md5": "y"}, {"path": "Image/a.png", "md5": "z"}])";
    // Only the third entry lies under an asset folder. Its digest "z" is not that of the file, so
    // the copy does not depend on the two matching.
    EXPECT_EQ(RuntimeAssetManager::generateAssetFolder("3"), 1u);
    EXPECT_TRUE(fs::exists(temporary / "Assets/Image/a.png"));
}

} // namespace
