// The combo counter, the area-name banner, the current-task panel and the captions.
#include <filesystem>
#include <fstream>

#include "HUDFixture.h"

#include "Script/Game/CreditRoll.h"
#include "Script/Game/HUD/AreaName.h"
#include "Script/Game/HUD/Caption.h"
#include "Script/Game/HUD/ComboInfo.h"
#include "Script/Game/HUD/PopUp.h"
#include "Script/Game/HUD/RecentTask.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Tools/TextArea.h"
#include "platform/Renderer.h"

namespace {

using hudtest::HUDTest;
using json = nlohmann::json;
using Script::scene;
namespace HP = Script::Game::HUDParts;

class OverlaysTest : public HUDTest {
public:
    HP::ComboInfo& combo() const { return *hud->ComboInfo; }
    HP::AreaName& banner() const { return *hud->AreaName; }
    HP::RecentTask& task() const { return *hud->RecentTask; }
    // The hits all come at one moment and 200 ms then pass, so any later timing must count those
    // 200 ms as already gone from the three seconds.
    void hit(int n = 1) {
        for (int i = 0; i < n; ++i) scene.dispatchEvent("displayComboInfo", json::object());
        wait(200); // the pops settle
    }
    // Read from the probe: a slot that shows no digit is null, as the second one is for a count
    // below 10.
    std::pair<json, json> digits() const { return {combo().probe()["number1"], combo().probe()["number2"]}; }
    // The quest stays the same and only the task's name and text change, so what the panel does
    // can be put down to the task.
    void notice(const std::string& task, const std::string& text) {
        scene.dispatchEvent("updateRecentTask", {{"questName", "main-1"}, {"questDisplayName", "The Sand Road"},
                                                 {"taskDescription", text}, {"taskName", task}});
    }
};

TEST_F(OverlaysTest, TheComboCountsHitsInTwoDigitsAndRunsOutAfterThreeSeconds) {
    struct Case {
        int hits;
        json first, second;
    };
    for (const Case& c : {Case{9, "9", nullptr}, Case{10, "1", "0"}, Case{23, "2", "3"}, Case{99, "9", "9"},
                          Case{140, "9", "9"}}) {
        // Starts each case from zero; otherwise the ten hits of the second case would follow the
        // first nine and show 19.
        scene.dispatchEvent("hideComboInfo", json::object());
        hit(c.hits);
        EXPECT_EQ(digits(), std::make_pair(c.first, c.second)) << c.hits << " hits";
        // Only the digits stop at 99: after 140 hits the panel shows 99 while the count is 140.
        EXPECT_EQ(combo().combo, c.hits) << "the count itself goes on";
        EXPECT_TRUE(combo().isVisible);
    }
    scene.dispatchEvent("hideComboInfo", json::object());
    hit(2);
    // Puts the next hit 2999 ms after the last one, a millisecond before the count would run out.
    // That hit starts the three seconds afresh.
    wait(2999 - 200);
    hit();
    EXPECT_EQ(combo().combo, 3) << "a hit within three seconds keeps the count";
    wait(3000);
    EXPECT_FALSE(combo().isVisible);
    EXPECT_EQ(combo().combo, 0);
    hit();
    EXPECT_EQ(digits(), std::make_pair(json("1"), json()));

    hit(14);
    scene.dispatchEvent("hideComboInfo", json::object());
    EXPECT_FALSE(combo().isVisible);
    hit();
    EXPECT_EQ(digits(), std::make_pair(json("1"), json())) << "after a miss the count starts again";
}

TEST_F(OverlaysTest, TheBannerSlidesInStaysAndFadesOutReleasingItsWaiterOnce) {
    int done = 0;
    banner().displayAreaName("Misty Dunes", "Outskirts", [&] { ++done; });
    EXPECT_EQ(banner().probe()["name"], "Misty Dunes");
    EXPECT_EQ(banner().probe()["subName"], "Outskirts");
    EXPECT_LT(banner().bg->x, 0);
    // The slide takes 1000 ms, the stay 4000 and the fade 1500, 6500 in all. The checks stand 20
    // ms to either side of those edges: 1020, then 6480 with the banner still up, then 6520 with
    // it gone.
    wait(1020);
    EXPECT_DOUBLE_EQ(banner().alpha, 1);
    EXPECT_NEAR(banner().bg->x, 0, 1e-9);
    EXPECT_TRUE(banner().isMoveFinished);
    wait(4000 + 1500 - 40);
    EXPECT_TRUE(banner().isVisible);
    EXPECT_EQ(done, 0);
    wait(40);
    EXPECT_FALSE(banner().isVisible) << "gone at 6500 ms";
    EXPECT_EQ(done, 1);

    // Skipped during the slide: the slide ends first, then the fade-out of 1500 ms.
    banner().displayAreaName("A", std::nullopt, [&] { ++done; });
    wait(300);
    banner().skip();
    // Brings the time to 980 ms, just before the slide's end. The banner must still be opaque,
    // since a skip does not cut the slide short. The fade then runs from 1000 to 2500, and the
    // last look is at 2520.
    wait(700 - 20);
    EXPECT_DOUBLE_EQ(banner().alpha, 1);
    wait(40 + 1500);
    EXPECT_FALSE(banner().isVisible);
    EXPECT_EQ(done, 2);

    // Replaced, or sent away by a map read: the waiter is released all the same.
    banner().displayAreaName("B", std::nullopt, [&] { ++done; });
    banner().displayAreaName("C", std::nullopt, [&] { ++done; });
    // Showing C releases B's waiter at once, without waiting for a timer. C's own waiter is
    // released by the hide event just below.
    EXPECT_EQ(done, 3);
    EXPECT_EQ(banner().probe()["name"], "C");
    scene.dispatchEvent("hideAreaName", json::object());
    EXPECT_EQ(done, 4);
    // Longer than a banner's whole 6500 ms, so a timer left over from B or C would have released a
    // waiter a second time.
    wait(7000);
    EXPECT_EQ(done, 4);
}

TEST_F(OverlaysTest, TheBannerStandsStillThroughAPause) {
    banner().displayAreaName("Misty Dunes", std::nullopt);
    wait(500);
    banner().pause();
    const double x = banner().bg->x;
    // Longer than the banner's whole life, so it would be gone if its clock ran on. After the
    // resume 6000 ms remain of the 6500, which the next wait covers.
    wait(8000);
    EXPECT_DOUBLE_EQ(banner().bg->x, x);
    EXPECT_TRUE(banner().isVisible);
    banner().resume();
    wait(6500);
    EXPECT_FALSE(banner().isVisible);
}

TEST_F(OverlaysTest, TheTaskPanelShowsANewTaskOnlyAndReopensForIt) {
    notice("t1", "Walk to the /c[5]oasis/c[0].");
    EXPECT_TRUE(task().isVisible);
    EXPECT_EQ(task().probe()["title"], "The Sand Road");
    // The colour marks in the text are markup and do not reach the description shown.
    EXPECT_EQ(task().probe()["description"], "Walk to the oasis.");
    task().toggle();
    // The panel slides when it is toggled or reopened, so its state is read only after the 600 ms.
    wait(600);
    EXPECT_TRUE(task().isHidden);
    notice("t1", "Walk to the /c[5]oasis/c[0].");
    wait(600);
    EXPECT_TRUE(task().isHidden) << "the same task does not reopen a panel the player minimised";
    notice("t2", "Talk to Akeem.");
    wait(600);
    EXPECT_FALSE(task().isHidden);
    EXPECT_EQ(task().probe()["description"], "Talk to Akeem.");

    // The scene's kind decides whether a notice is shown. The task is kept either way, and the
    // displayHUD event brings it up once the scene is a battle.
    scene.type = Script::Game::Fields::SceneKind::Event;
    notice("t3", "Run!");
    EXPECT_FALSE(task().isVisible) << "stored, not shown, during a story scene";
    EXPECT_EQ(task().taskName, "t3");
    scene.type = Script::Game::Fields::SceneKind::Battle;
    scene.dispatchEvent("displayHUD", {{"mode", "default"}});
    EXPECT_TRUE(task().isVisible);

    // The move lesson holds it hidden until the stats lesson.
    hud->startTutorial("move");
    EXPECT_FALSE(task().isVisible);
    // A new task would normally open the panel, but during the move lesson it must stay out of
    // sight.
    notice("t4", "Walk!");
    EXPECT_FALSE(task().isVisible);
    hud->startTutorial("stats");
    EXPECT_FALSE(task().isTutorial);

    task().clearTask();
    notice("t3", "Run!");
    EXPECT_EQ(task().probe()["description"], "Run!") << "after a load the same task refreshes";
    // A notice without any task fields means there is no current task, and the panel goes.
    scene.dispatchEvent("updateRecentTask", json::object());
    EXPECT_FALSE(task().isVisible);
}

TEST_F(OverlaysTest, TheTaskPanelSwipesAndItsTextOpensTheQuestPage) {
    std::vector<json> menus;
    scene.addEventListener("displayPauseMenu", [&](json& e) { menus.push_back(e); });
    notice("t1", "Walk to the oasis.");
    // Taken once, while the panel is open, and used for every touch below, also while the panel is
    // minimised.
    auto text = centreOf(*task().touchArea);
    touch("began", text.x, text.y);
    touch("ended", text.x + 1, text.y);
    wait(600);
    EXPECT_TRUE(task().isHidden) << "a swipe of one unit to the right minimises it";
    // The same distance to the left opens it again, so the direction of the swipe decides and not
    // just its size.
    touch("began", text.x, text.y);
    touch("ended", text.x - 1, text.y);
    wait(600);
    EXPECT_FALSE(task().isHidden);
    // A touch that does not move is a tap: it asks for the pause menu with the quest's name and
    // sends a single pause event.
    tap(text.x, text.y);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0]["questName"], "main-1");
    EXPECT_EQ(count("pause"), 1);

    // With no task the tab stays minimised.
    task().toggle();
    wait(600);
    scene.dispatchEvent("updateRecentTask", json::object());
    // This second toggle would open a panel that had a task.
    task().toggle();
    wait(600);
    EXPECT_TRUE(task().isHidden);

    // The new task opens the panel first, so that the swipe to the right below has something to
    // minimise.
    notice("t2", "Talk to Akeem.");
    wait(600);
    scene.frontScene = platform::newRect(nullptr, 0, 0, 10, 10);
    // Half-way through a fade. A swipe of 5 units is well over the one unit that was enough above,
    // so only the fade can be holding it back.
    scene.frontScene->alpha = 0.5;
    touch("began", text.x, text.y);
    touch("ended", text.x + 5, text.y);
    wait(600);
    EXPECT_FALSE(task().isHidden) << "no touch while the screen fades";
}

TEST_F(OverlaysTest, CaptionsCentreTheirTextAndFade) {
    auto& pop = *hud->PopUp;
    const double h = HP::Screen::height();
    auto& tr = *pop.transitionText;
    // show gives back the height of the laid-out text, and the tolerance for the centring is a
    // fifth of it. Each /n in the string starts a new line.
    const double height = tr.show("one/ntwo/nthree");
    ASSERT_GT(height, 0);
    auto b = tr.area->contentBounds();
    EXPECT_NEAR((b.yMin + b.yMax) / 2, h / 2, 0.2 * height) << "three lines centred vertically";
    EXPECT_DOUBLE_EQ(tr.area->alpha, 0);
    wait(600);
    // The fade-in takes at most 1200 ms and is half done at 600.
    EXPECT_NEAR(tr.area->alpha, 0.5, 0.03);
    wait(600);
    EXPECT_DOUBLE_EQ(tr.area->alpha, 1);
    // Any pop-up closing fades it out too.
    pop.showInfo("x", [](const std::string&) { Script::Tools::Utils::checkSignal(HP::PopUp::INFO); });
    auto ok = centreOf(*pop.buttons.at("ok"));
    tap(ok.x, ok.y);
    wait(1000);
    EXPECT_DOUBLE_EQ(tr.area->alpha, 0);

    auto& body = *pop.endingText;
    body.show("Thanks");
    body.hide();
    // Lets the fade-out finish, so that an alpha above 0 afterwards could come only from the
    // measuring call. The 100 ms after that call would show a fade-in if it had started one.
    wait(2000);
    body.show("Thanks for playing", true);
    wait(100);
    EXPECT_DOUBLE_EQ(body.area->alpha, 0) << "measuring leaves it unseen";

    auto& title = *pop.titleText;
    title.showTitle("Mirage", 0);
    auto t = title.area->contentBounds();
    // The height runs from the area's own origin down to the lowest edge of the text, so adding
    // the origin back below gives that edge. With a screen 320 high and a title 40 high it should
    // stand near 160 - 4 = 156.
    const double th = t.yMax - title.area->localToContent(0, 0).y;
    EXPECT_NEAR(title.area->localToContent(0, 0).y + th, h / 2 - 0.1 * th, 1) << "its bottom 0.1 of its height above the centre";
}

// Every credit, its title and its body, in each language, laid out where the credits show
// them beside the sketches: inside the screen, clear of its right edge and of the sketches' window.
TEST_F(OverlaysTest, EveryCreditStaysInsideTheScreenAndOutOfTheSketchesWindowInEachLanguage) {
    auto& pop = *hud->PopUp;
    // The game's own screen, 1136 by 640 pixels.
    platform::renderer().setContent(568, 320);
    // Read after the screen size is set, because the right limit follows from it: 0.98 x 568 is
    // about 556.6.
    const double w = HP::Screen::width();
    for (auto [folder, suffix] : {std::pair{"ID", "id"}, {"EN", "en"}, {"JP", "jp"}}) {
        std::ifstream in(std::filesystem::path(MIRAGE_DATA_DIR) / "Text" / folder / (std::string("Chapter3-") + suffix + ".json"));
        const auto credit = nlohmann::json::parse(in)["credit"];
        ASSERT_TRUE(credit.is_object()) << folder;
        for (auto it = credit.begin(); it != credit.end(); ++it) {
            // Only strings are credits to lay out; an entry of another kind is passed over.
            if (!it->is_string()) continue;
            const std::string text = it->get<std::string>();
            // Each string is tried in both captions, as the body and the title may lay out the
            // same text at different widths.
            for (auto* caption : {pop.endingText.get(), pop.titleText.get()}) {
                // The second argument asks for measuring only, so the text is laid out for its
                // bounds without being faded in.
                caption->show(text, true);
                const auto b = caption->area->contentBounds();
                // Text that draws nothing has no edges to compare.
                if (b.empty) continue;
                EXPECT_GE(b.xMin, Script::Game::CreditRoll::kWindowRight) << folder << " " << it.key() << ": " << text;
                EXPECT_LE(b.xMax, 0.98 * w) << folder << " " << it.key() << ": " << text;
            }
        }
    }
    // The renderer is shared by the whole process, so the usual size is put back for the tests
    // that follow.
    platform::renderer().setContent(480, 320);
}

} // namespace
