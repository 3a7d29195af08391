// A drag across the world map pans the view by the finger's way, from where the
// view stands, wherever the drag begins.
#include "WorldMapFixture.h"

#include "Script/Game/HUD/Screen.h"
#include "platform/Runtime.h"

namespace worldmaptest {
namespace {

class MapDragTest : public WorldMapTest {
protected:
    // A finger put down on the map at (x, y) and moved by (dx, dy) in five steps, then lifted.
    void drag(double x, double y, double dx, double dy) {
        platform::TouchEvent t{"began", x, y};
        t.xStart = x;
        t.yStart = y;
        platform::runtime().touch(*scene.view, t);
        t.phase = "moved";
        for (int i = 1; i <= 5; ++i) {
            t.x = x + dx * i / 5;
            t.y = y + dy * i / 5;
            platform::runtime().touch(*scene.view, t);
            runMs(50);
        }
        t.phase = "ended";
        platform::runtime().touch(*scene.view, t);
    }
    std::pair<double, double> view() { return pm().host.cameraPosition(); }
};

// The marker rests at a place near the map's edge, where the camera stops short
// of centring it: the first stretch of a drag away from the edge must pan too.
TEST_F(MapDragTest, ADragFromTheCentredViewAtAnEdgePansByTheFingersWay) {
    struct Case {
        const char* place;
        double dx, dy;
    };
    for (const Case& c : {Case{"DungeonToad", -60, 0}, Case{"DungeonWall", 0, -40}, Case{"zuhal", 50, 30}}) {
        SCOPED_TRACE(c.place);
        for (const char* p : {"DungeonToad", "DungeonLetter", "DungeonWall", "zuhal", "hadjara", "new-rabab", "DungeonBigSwarm"})
            pm().openPlace(p);
        ASSERT_TRUE(enterWorldMap(c.place));
        runMs(1000);
        ASSERT_TRUE(placeHUD().isCentered());
        const auto [x0, y0] = view();
        drag(300, 150, c.dx, c.dy); // an empty part of the map
        EXPECT_FALSE(placeHUD().isCentered());
        const auto [x1, y1] = view();
        EXPECT_DOUBLE_EQ(x1, x0 - c.dx);
        EXPECT_DOUBLE_EQ(y1, y0 - c.dy);
        field->clearMap();
    }
}

// A finger put on a road balloon that vanishes before it is lifted: the balloon
// no longer takes the lift, and the next drag must still pan the map.
TEST_F(MapDragTest, ADragAfterAFingerLiftedFromAVanishedBalloonPansTheMap) {
    for (const char* p : {"DungeonToad", "DungeonLetter", "DungeonWall", "zuhal"}) pm().openPlace(p);
    ASSERT_TRUE(enterWorldMap("zuhal"));
    auto& ind = *marker().indicatorHandler;
    Places::Encounter gold;
    gold.type = "treasure";
    gold.subType = "gold";
    gold.quantity = 5;
    ind.showIndicatorImmediately(gold);
    ASSERT_TRUE(ind.isShowing());
    const auto at = ind.probe();
    platform::TouchEvent t{"began", at["screenX"].get<double>(), at["screenY"].get<double>()};
    t.xStart = t.x;
    t.yStart = t.y;
    platform::runtime().touch(*scene.view, t);
    ASSERT_NE(platform::runtime().focus(), nullptr); // the balloon follows the finger
    runMs(Places::IndicatorHandler::INDICATOR_DURATION + 200);
    ASSERT_FALSE(ind.isShowing());
    t.phase = "ended";
    platform::runtime().touch(*scene.view, t);
    const auto [x0, y0] = view();
    drag(300, 150, 50, 30);
    const auto [x1, y1] = view();
    EXPECT_DOUBLE_EQ(x1, x0 - 50);
    EXPECT_DOUBLE_EQ(y1, y0 - 30);
}

// A drag to look at a far place, then a tap on it: the journey takes the view along, so the
// marker stays on screen the whole way (the view does not wait where the drag left it).
TEST_F(MapDragTest, AJourneyStartedFromADraggedViewTakesTheViewAlong) {
    for (const char* p : {"new-rabab", "DungeonFlies", "zuhal", "DungeonSnake", "tariq", "DungeonToad", "DungeonLetter"})
        pm().openPlace(p);
    ASSERT_TRUE(enterWorldMap("new-rabab"));
    runMs(1000);
    drag(500, 160, 440, 0); // west, towards the cave
    drag(500, 160, 440, 0);
    auto onScreen = [&] {
        const auto at = marker().group()->localToContent(0, 0);
        return at.x >= 0 && at.x <= Script::Game::HUDParts::Screen::width() && at.y >= 0 &&
               at.y <= Script::Game::HUDParts::Screen::height();
    };
    ASSERT_FALSE(onScreen()) << "the drag was to leave the marker out of view";
    const auto icon = pm().places.at("DungeonLetter")->probe();
    platform::TouchEvent t{"began", icon["screenX"].get<double>(), icon["screenY"].get<double>()};
    t.xStart = t.x;
    t.yStart = t.y;
    platform::runtime().touch(*scene.view, t);
    t.phase = "ended";
    platform::runtime().touch(*scene.view, t);
    ASSERT_TRUE(marker().onJourney) << "the tap on the cave's icon sends the marker";
    for (int second = 1; second <= 6; ++second) {
        runMs(1000);
        EXPECT_TRUE(onScreen()) << "the marker is out of view " << second << " s into the journey";
    }
    EXPECT_TRUE(placeHUD().isCentered());
}

} // namespace
} // namespace worldmaptest
