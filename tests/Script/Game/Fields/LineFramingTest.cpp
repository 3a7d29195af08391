// While a story scene's line is up, its speaker stands whole on the screen above the
// dialog box, wherever the scene's camera left him; the camera's own place is kept,
// and once the scene is over the view is where the camera puts it.
#include "../Places/WorldMapFixture.h"

#include "Script/Game/Creatures/Enemy.h"
#include "Script/Game/Creatures/NPC.h"
#include "Script/Game/Fields/LineFraming.h"
#include "Script/Game/HUD/Dialog.h"
#include "Script/Game/HUD/WorldSide.h"
#include "Script/Game/Fields/FieldWorld.h"
#include "Text/EnemyList.h"

namespace {

using Script::scene;
using Script::Game::Fields::LineFraming;
using Script::Game::Fields::SceneKind;

platform::Bounds box(double xMin, double yMin, double xMax, double yMax) { return {xMin, yMin, xMax, yMax, false}; }

TEST(LineFramingShift, PutsTheSpeakerWholeInsideTheClearRectangle) {
    const auto clear = box(0, 0, 568, 216);
    const double m = LineFraming::MARGIN;
    const struct {
        const char* what;
        platform::Bounds speaker;
        double dx, dy;
    } cases[] = {
        {"inside already", box(200, 60, 240, 150), 0, 0},
        {"his head off the top", box(200, -40, 240, 50), 0, 40 + m},
        {"his feet behind the box", box(200, 170, 240, 260), 0, 216 - m - 260},
        {"off the right edge", box(540, 60, 590, 150), 568 - m - 590, 0},
        {"off the left edge, low", box(-30, 180, 20, 270), 30 + m, 216 - m - 270},
        {"taller than the clear space: his head in view", box(200, -100, 240, 300), 0, 100 + m},
        {"nobody drawn", platform::Bounds{}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [dx, dy] = LineFraming::shiftFor(c.speaker, clear);
        EXPECT_DOUBLE_EQ(dx, c.dx);
        EXPECT_DOUBLE_EQ(dy, c.dy);
    }
}

class LineFramingTest : public worldmaptest::WorldMapTest {
protected:
    platform::Bounds drawnAt(const Script::Game::Creature& c) const { return c.animated->contentBounds(); }
    platform::Bounds boxOnScreen() const { return hud->Dialog->frame->contentBounds(); }
    // A scene's line of `talker`, up long enough for the view to ease to its speaker.
    void say(const std::string& talker, const std::string& text) {
        Script::Game::HUDParts::WorldSide world(*hud);
        Script::Game::Fields::DialogLine said;
        said.text = text;
        world.showDialog(talker, {said}, true, nullptr);
        frames(60);
    }
    // Dunia in Zuhal, in a scene whose camera puts her at the top edge of the view, her head cut off.
    Script::Game::Creature* duniaAtTheTopEdge() {
        if (!enter("zuhal", "City", "1")) return nullptr;
        frames(3);
        auto* dunia = field->NPCManager->addNPC(
            "dunia-city", nlohmann::json{{"alias", "Dunia"}, {"x", 1200}, {"y", 600}, {"heading", {"right", "front"}}, {"flip", "return"}});
        scene.type = SceneKind::Event;
        field->Camera->setPosition(1200, 740);
        return dunia;
    }
};

class LineFramingZoomed : public LineFramingTest, public ::testing::WithParamInterface<double> {};

// At the scene's zoom too (a close-up draws the field larger).
TEST_P(LineFramingZoomed, ASpeakerAtTheViewsEdgeIsBroughtAboveTheBoxAndTheViewComesBackAfterTheScene) {
    const double zoom = GetParam();
    auto* dunia = duniaAtTheTopEdge();
    ASSERT_TRUE(dunia);
    field->xScale = field->yScale = zoom;
    frames(2);
    const auto before = drawnAt(*dunia);
    ASSERT_TRUE(before.yMin < 0 || before.yMax > boxOnScreen().yMin) << "the set-up cuts her off";
    const auto camera = field->Camera->getPosition();

    Script::Game::HUDParts::WorldSide world(*hud);
    Script::Game::Fields::DialogLine said;
    said.text = "Phew... can we stop for a bit?";
    world.showDialog("/a[dunia]", {said}, true, nullptr);
    ASSERT_TRUE(hud->Dialog->isEventLine());
    frames(60);
    const auto shown = drawnAt(*dunia), lineBox = boxOnScreen();
    EXPECT_GE(shown.yMin, 0) << "her head in view";
    EXPECT_LE(shown.yMax, lineBox.yMin) << "her feet above the box";
    EXPECT_GE(shown.xMin, 0);
    EXPECT_LE(shown.xMax, 568);
    EXPECT_EQ(field->Camera->getPosition(), camera) << "the camera keeps its place and its pans their length";

    // A line of somebody the field does not hold leaves the view as it is.
    const double held = field->lineFraming.y;
    world.showDialog("Nobody Here", {said}, true, nullptr);
    frames(20);
    EXPECT_DOUBLE_EQ(field->lineFraming.y, held);

    // The scene over, back on the map: the view is the camera's again at once.
    hud->Dialog->hide();
    scene.type = SceneKind::City;
    frames(1);
    EXPECT_DOUBLE_EQ(field->lineFraming.x, 0);
    EXPECT_DOUBLE_EQ(field->lineFraming.y, 0);
    EXPECT_NEAR(drawnAt(*dunia).yMin, before.yMin, 1.5);
}

INSTANTIATE_TEST_SUITE_P(Zooms, LineFramingZoomed, ::testing::Values(1.0, 1.6));

// A speaker wholly out of sight as his line opens is cut to: he is seen on its first frames,
// not after a glide across the screen.
TEST_F(LineFramingTest, ASpeakerWhollyOutOfSightIsInViewAsHisLineOpens) {
    auto* dunia = duniaAtTheTopEdge();
    ASSERT_TRUE(dunia);
    field->Camera->setPosition(600, 600);
    frames(2);
    const auto before = drawnAt(*dunia);
    ASSERT_TRUE(before.yMax <= 0 || before.yMin >= boxOnScreen().yMin || before.xMax <= 0 || before.xMin >= 568)
        << "the set-up puts her out of sight";

    Script::Game::HUDParts::WorldSide world(*hud);
    Script::Game::Fields::DialogLine said;
    said.text = "Phew... can we stop for a bit?";
    world.showDialog("/a[dunia]", {said}, true, nullptr);
    frames(2);
    const auto shown = drawnAt(*dunia);
    EXPECT_GE(shown.xMin, 0);
    EXPECT_LE(shown.xMax, 568) << "in view";
    EXPECT_GE(shown.yMin, 0);
    EXPECT_LE(shown.yMax, boxOnScreen().yMin) << "above the box";
}

// A scene goes on to a new stage after a line that framed its speaker far off: the new stage is
// seen where the camera puts it, not shifted as the last line left the old one.
TEST_F(LineFramingTest, ANewStageOfTheSceneStartsWithoutTheLastLinesFraming) {
    ASSERT_TRUE(duniaAtTheTopEdge());
    frames(2);
    say("/a[dunia]", "Phew... can we stop for a bit?");
    hud->Dialog->hide();
    frames(2);
    ASSERT_NE(field->lineFraming.y, 0) << "between lines the view stays framed";

    ASSERT_TRUE(field->stageMap("meeting-point", SceneKind::City, std::string("1"), std::nullopt, std::nullopt, "noon"));
    field->Player->setPosition(450, 500);
    field->Camera->setPosition(450, 500);
    frames(2);
    EXPECT_DOUBLE_EQ(field->lineFraming.x, 0);
    EXPECT_DOUBLE_EQ(field->lineFraming.y, 0);
    const auto hero = drawnAt(*field->Player);
    EXPECT_NEAR((hero.xMin + hero.xMax) / 2, 284, 40) << "the hero where the camera looks";
}

// A foe of the scene speaks under the name his kind is shown by (the cardinal): he is framed
// as a person is.
TEST_F(LineFramingTest, AFoeSpeakingUnderHisKindsShownNameIsBroughtAboveTheBox) {
    ASSERT_TRUE(enter("zuhal", "City", "1"));
    frames(3);
    auto stage = Script::Game::Fields::makeFieldStage(*field);
    auto* cardinal = stage->addEnemy("1", "kardinal", 1200, 600, 5, 5);
    ASSERT_TRUE(cardinal);
    cardinal->isOnEvent = true;
    scene.type = SceneKind::Event;
    field->Camera->setPosition(1200, 760);
    frames(2);
    ASSERT_LT(drawnAt(*cardinal).yMin, 0) << "the set-up cuts his head off";

    const auto* row = Text::EnemyList::instance().row("kardinal");
    ASSERT_TRUE(row);
    say(row->displayName, "Come, Zima.");
    const auto shown = drawnAt(*cardinal);
    EXPECT_GE(shown.yMin, 0) << "his head in view";
    EXPECT_LE(shown.yMax, boxOnScreen().yMin) << "his feet above the box";
}

// The same for a scene that goes on to another section of its map: the new section is seen
// where the camera puts it.
TEST_F(LineFramingTest, ASceneGoingOnToAnotherSectionStartsWithoutTheLastLinesFraming) {
    ASSERT_TRUE(enter("hadjara-top", "City", "2"));
    frames(3);
    auto* lila = field->NPCManager->addNPC(
        "lila", nlohmann::json{{"alias", "Lila"}, {"x", 1530}, {"y", 900}, {"heading", {"left", "front"}}, {"flip", "freeze"}});
    ASSERT_TRUE(lila);
    scene.type = SceneKind::Event;
    field->Camera->setPosition(1530, 500);
    frames(2);
    say("/a[lila]", "The snow... it's stopped.");
    hud->Dialog->hide();
    frames(2);
    ASSERT_NE(field->lineFraming.y, 0) << "her line framed her far below the camera's view";

    ASSERT_TRUE(field->changeSection(nlohmann::json{{"target", "1"}, {"source", "2"}, {"portalID", "pintu1"}}));
    frames(10);
    EXPECT_DOUBLE_EQ(field->lineFraming.x, 0);
    EXPECT_DOUBLE_EQ(field->lineFraming.y, 0);
}

} // namespace
