// A picture the game's code names by its path is drawn as itself, not as a stand-in:
// it lies in the data or the assets, or the build's art generator paints it.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "GameSources.h"
#include "platform/BuildPaths.h"

namespace fs = std::filesystem;

TEST(NamedPictures, EveryPictureTheCodeNamesByPathIsInTheDataOrPainted) {
    const fs::path art = platform::builtArtDir();
    ASSERT_TRUE(fs::exists(art / "artgen-made.txt")) << "the build's pictures are not painted in " << art;
    const std::regex literal(R"re("(Image/[A-Za-z0-9_/.-]+\.png)")re");
    std::set<std::string> named, missing;
    data_tests::forEachGameSource([&](const fs::path&, const std::string& text) {
        for (std::sregex_iterator m(text.begin(), text.end(), literal), end; m != end; ++m) named.insert((*m)[1]);
    });
    ASSERT_GT(named.size(), 40u) << "the code's picture paths were not found";
    for (const auto& p : named)
        if (!fs::exists(fs::path(MIRAGE_DATA_DIR) / p) && !fs::exists(fs::path(MIRAGE_ASSETS_DIR) / p) && !fs::exists(art / p))
            missing.insert(p);
    EXPECT_EQ(missing, std::set<std::string>{}) << "pictures the code names that nothing makes: each would be drawn as a stand-in";
}
