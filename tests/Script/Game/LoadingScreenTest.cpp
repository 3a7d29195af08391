#include "FieldFixture.h"

#include "Text/TownList.h"

using namespace fieldtest;
using Script::scene;
namespace Utils = Script::Tools::Utils;

namespace {

class LoadingScreenTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        loading = Script::Game::LoadingScreen::load();
        scene.LoadingScreen = loading;
    }
    std::shared_ptr<Script::Game::LoadingScreen> loading;
};

TEST_F(LoadingScreenTest, StepsAddOrSetAndReleaseTheReaderAMillisecondLater) {
    std::vector<double> seen;
    Utils::runCoroutine([&] {
        for (auto [p, mode] : {std::pair{3.0, ""}, {1.0, "add"}, {1.0, "add"}, {83.0, ""}}) {
            loading->updateReadMap(p, mode);
            Utils::waitSignal("read-map");
            seen.push_back(loading->barPercent());
        }
    });
    EXPECT_TRUE(seen.empty()); // waiting for the first release
    frames(4);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_NEAR(seen[1], 4, 1e-9);
    EXPECT_NEAR(seen[2], 5, 1e-9);
    EXPECT_NEAR(seen[3], 83, 1e-9);
    // A release with nobody waiting is lost and harms nothing.
    loading->updateReadMap(10);
    frames(2);
    EXPECT_EQ(Utils::waitingOnSignalCount(), 0u);
}

TEST_F(LoadingScreenTest, ThePictureFollowsThePlaceRow) {
    struct Case {
        const char* map;
        const char* type;
        const char* icon;
    } cases[] = {
        {"Tutorial", "Battle", "tutorial"},     // its row names one
        {"Tutorial-soul", "Battle", "desert"},  // a battle map without one
        {"anywhere", "Event", "dulshara"},
        {"dulshara", "Places", "dulshara"},
        {"anywhere", "", "dulshara"},           // no type counts as the world map
    };
    for (const auto& c : cases) {
        loading->show(c.map, c.type);
        EXPECT_EQ(loading->iconName(), c.icon) << c.map << " " << c.type;
    }
    std::string before = loading->iconName();
    loading->show("", "Battle"); // no map: the last picture stays
    EXPECT_EQ(loading->iconName(), before);
}

TEST_F(LoadingScreenTest, HideResetsTheBarAndFinishOnAHiddenScreenDoesNothing) {
    loading->show("Tutorial", "Battle");
    loading->updateLoadingBar(60);
    loading->hide();
    EXPECT_NEAR(loading->barPercent(), 0.01, 1e-9);
    bool called = false;
    loading->finishLoading([&] { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(loading->interstitialCounter, 0);
    loading->show("Tutorial", "Battle");
    EXPECT_NEAR(loading->barPercent(), 0.01, 1e-9); // until the first step
    loading->finishLoading([&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_FALSE(loading->isShown());
    EXPECT_EQ(loading->interstitialCounter, 1);
}

TEST(PlaceRow, SectionSettingsLieOverTheRowsAll) {
    Text::TownList::instance().reload();
    auto config = Text::TownList::instance().getFieldObjectConfig("Tutorial", "2");
    EXPECT_EQ(config["sand-wind"], true);
    EXPECT_EQ(config["cloud"], nlohmann::ordered_json::array({"cloud"}));
    EXPECT_FALSE(Text::TownList::instance().getFieldObjectConfig("Tutorial", "1").contains("cloud"));
    EXPECT_TRUE(Text::TownList::instance().getFieldObjectConfig("no-such-place", "1").empty());
    const Text::PlaceRow* row = Text::TownList::instance().row("Tutorial");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->displayName, "$TOWNLIST$"); // until the place texts are in
    EXPECT_TRUE(Text::TownList::isCity("tariq"));
    EXPECT_FALSE(Text::TownList::isCity("Tutorial"));
}

} // namespace
