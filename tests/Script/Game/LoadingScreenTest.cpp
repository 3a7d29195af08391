/*
 * Checks how the loading screen reports progress, picks its picture and words its line of text,
 * and how a place's settings are looked up per section. The screen tests share a fixture that
 * loads a new screen for each test and hands it to the scene. Progress goes in through the update
 * calls and is read back as a bar percentage or as text, while a coroutine reading a map waits for
 * a signal between steps. The last test needs no screen and asks the town list directly.
 */
#include "FieldFixture.h"

#include "Script/Globals.h"
#include "Text/Dictionary.h"
#include "Text/Localized.h"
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
        // The scene and the fixture hold the same object, so a change made through either is seen
        // by both.
        scene.LoadingScreen = loading;
    }
    std::shared_ptr<Script::Game::LoadingScreen> loading;
};

TEST_F(LoadingScreenTest, StepsAddOrSetAndReleaseTheReaderAMillisecondLater) {
    std::vector<double> seen;
    Utils::runCoroutine([&] {
        // An empty mode sets the bar and "add" raises it: 3, then 3 + 1 = 4, then 4 + 1 = 5, then
        // 83 outright.
        for (auto [p, mode] : {std::pair{3.0, ""}, {1.0, "add"}, {1.0, "add"}, {83.0, ""}}) {
            loading->updateReadMap(p, mode);
            // The wait begins after the step is made, so the release has to come later: one sent
            // from inside updateReadMap would find nobody waiting, and the coroutine would stay
            // here.
            Utils::waitSignal("read-map");
            seen.push_back(loading->barPercent());
        }
    });
    EXPECT_TRUE(seen.empty()); // waiting for the first release
    frames(4);
    // Stops the test if a step is missing, since the checks below index up to seen[3].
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
        loading->show(c.map, Script::Game::Fields::sceneKindFromName(c.type));
        EXPECT_EQ(loading->iconName(), c.icon) << c.map << " " << c.type;
    }
    // The loop ends on "dulshara", while a battle map without a picture gives "desert", so asking
    // for Battle with no map would reveal a replaced picture.
    std::string before = loading->iconName();
    loading->show("", Script::Game::Fields::SceneKind::Battle); // no map: the last picture stays
    EXPECT_EQ(loading->iconName(), before);
}

TEST_F(LoadingScreenTest, HideResetsTheBarAndFinishOnAHiddenScreenDoesNothing) {
    loading->show("Tutorial", Script::Game::Fields::SceneKind::Battle);
    loading->updateLoadingBar(60);
    loading->hide();
    EXPECT_NEAR(loading->barPercent(), 0.01, 1e-9);
    bool called = false;
    // A hidden screen drops the callback instead of calling it, and the finish is not counted.
    loading->finishLoading([&] { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(loading->interstitialCounter, 0);
    loading->show("Tutorial", Script::Game::Fields::SceneKind::Battle);
    EXPECT_NEAR(loading->barPercent(), 0.01, 1e-9); // until the first step
    loading->finishLoading([&] { called = true; });
    // No frame has run since finishLoading, so the callback is called within it.
    EXPECT_TRUE(called);
    EXPECT_FALSE(loading->isShown());
    EXPECT_EQ(loading->interstitialCounter, 1);
}

// The line of text under the bar, in each language, and the face it is set in.
TEST_F(LoadingScreenTest, TextsComeFromTheDictionaryInTheFaceTheFontLookupGives) {
    struct Case {
        const char* lang;
        const char* font;
        const char* loading;
        const char* step;
        const char* download;
    } cases[] = {
        {"0", "Humanist521BT-Bold", "Memuat", "Memuat 3%", "Mengunduh 42% (2/7)"},
        {"1", "Humanist521BT-Bold", "Loading", "Loading 3%", "Downloading 42% (2/7)"},
        {"2", "Mplus-1p-Bold", "読み込み中", "読み込み中 3%", "ダウンロード中 42%（2/7）"},
    };
    for (const auto& c : cases) {
        Script::lang = c.lang;
        // The selectors are reset after the language changes and before the screen is loaded, so
        // that its font and texts are chosen for this language.
        Text::resetTextSelectors();
        scene.LoadingScreen.reset();
        auto screen = Script::Game::LoadingScreen::load();
        const platform::Text* line = nullptr;
        for (auto& child : screen->children())
            if (auto* t = dynamic_cast<const platform::Text*>(child.get())) line = t;
        ASSERT_TRUE(line);
        EXPECT_NE(line->font.find(c.font), std::string::npos) << c.lang << ": " << line->font;
        screen->show("Tutorial", Script::Game::Fields::SceneKind::Battle);
        EXPECT_EQ(screen->text(), c.loading) << c.lang;
        screen->updateReadMap(2.2);
        EXPECT_EQ(screen->text(), c.step) << c.lang; // the percentage is rounded up
        // Unlike the map percentage, the download's is cut down: 2.2 reads as 3%, but 42.9 as 42%.
        screen->updateDownloadAsset(42.9, 2, 7);
        EXPECT_EQ(screen->text(), c.download) << c.lang;
        // Every other text is a whole sentence of the dictionary, never a marker.
        for (auto say : {&Script::Game::LoadingScreen::deletingFiles, &Script::Game::LoadingScreen::connectingToServer,
                         &Script::Game::LoadingScreen::startingTheGame, &Script::Game::LoadingScreen::extracting,
                         &Script::Game::LoadingScreen::failToAccessRemoteFile,
                         &Script::Game::LoadingScreen::failToDownloadFile, &Script::Game::LoadingScreen::failExtract}) {
            ((*screen).*say)();
            EXPECT_FALSE(screen->text().empty()) << c.lang;
            EXPECT_EQ(screen->text().find('#'), std::string::npos) << c.lang << ": " << screen->text();
        }
        // Lets the release scheduled by updateReadMap run before this pass's screen goes out of
        // scope.
        frames(2);
    }
    // The language is global and outlives the test, so it is put back for those that follow.
    Script::lang = "1";
    Text::resetTextSelectors();
}

TEST(PlaceRow, SectionSettingsLieOverTheRowsAll) {
    Text::TownList::instance().reload();
    auto config = Text::TownList::instance().getFieldObjectConfig("Tutorial", "2");
    EXPECT_EQ(config["sand-wind"], true);
    EXPECT_EQ(config["cloud"], nlohmann::ordered_json::array({"cloud"}));
    // Asked after section 2, this also shows that laying one section's settings over the shared
    // ones leaves nothing behind for another.
    EXPECT_FALSE(Text::TownList::instance().getFieldObjectConfig("Tutorial", "1").contains("cloud"));
    // An unknown place gives an empty config, not an error.
    EXPECT_TRUE(Text::TownList::instance().getFieldObjectConfig("no-such-place", "1").empty());
    const Text::PlaceRow* row = Text::TownList::instance().row("Tutorial");
    ASSERT_TRUE(row);
    EXPECT_NE(row->displayName, "$TOWNLIST$"); // the name comes from the language's place texts
    EXPECT_FALSE(row->displayName.empty());
    EXPECT_TRUE(Text::TownList::isCity("tariq"));
    EXPECT_FALSE(Text::TownList::isCity("Tutorial"));
}

} // namespace
