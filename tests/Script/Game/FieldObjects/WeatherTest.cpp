// Clouds, fog, sand trails and sand wind on the Tutorial map: they come only
// where their section switches them on, drift or play as timed, and go back
// to their pools when done.
#include <gtest/gtest.h>

#include "Script/Game/Creatures/Player.h"
#include "Script/Game/FieldFixture.h"
#include "Script/Game/FieldObjects/Weather.h"
#include "Script/Game/Fields/FieldObjectManager.h"
#include "platform/Random.h"

namespace {

using namespace Script::Game;
using nlohmann::ordered_json;

class WeatherTest : public fieldtest::FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        ASSERT_TRUE(enter("Tutorial"));
        objects().removeAll();
        // What the map's section switched on is switched off: each test turns on its own.
        for (const char* type : {"cloud", "sand-trail", "sand-wind"}) objects().classOf(type)->reset();
    }
    Fields::FieldObjectManager& objects() { return *field->FieldObjectManager; }
    std::vector<std::shared_ptr<FieldObject>> live(const std::string& type) {
        std::vector<std::shared_ptr<FieldObject>> out;
        for (auto& o : objects().objects)
            if (o->type == type) out.push_back(o);
        return out;
    }
    // Frames with the sprite clock, so a trail's sequence plays out.
    void runMs(double ms) {
        for (int i = 0; i < static_cast<int>(std::ceil(ms * 60 / 1000)); ++i) {
            frame();
            platform::advanceSprites(platform::frameClock().nowMs());
        }
    }
};

TEST_F(WeatherTest, CloudsComeOneEveryFiveToTenSecondsAndDriftAThousandUnitsLeft) {
    auto* clouds = dynamic_cast<FieldObjects::CloudClass*>(objects().classOf("cloud"));
    ASSERT_TRUE(clouds);
    clouds->classEnterFrame(nullptr);
    EXPECT_TRUE(live("cloud").empty()) << "nothing while inactive";
    clouds->setActive(ordered_json::array({"cloud"}));
    for (int i = 0; i < 200 && live("cloud").empty(); ++i) clouds->classEnterFrame(nullptr);
    ASSERT_EQ(live("cloud").size(), 1u);
    for (int i = 0; i < 50; ++i) clouds->classEnterFrame(nullptr);
    EXPECT_EQ(live("cloud").size(), 1u) << "the next waits 5 to 10 s";
    auto c = std::dynamic_pointer_cast<FieldObjects::Cloud>(live("cloud")[0]);
    EXPECT_EQ(c->group->parent(), field->world().layer("top")) << "over the field";
    const double px = field->Player->getX();
    EXPECT_DOUBLE_EQ(c->getX(), px + 500);
    EXPECT_DOUBLE_EQ(c->targetX, px - 500);
    EXPECT_GE(c->time, 30000);
    EXPECT_LE(c->time, 40000);
    runMs(c->time + 1100);
    EXPECT_TRUE(std::find(objects().objects.begin(), objects().objects.end(), c) == objects().objects.end())
        << "back in its pool after the drift";
}

TEST_F(WeatherTest, FogIsLaidOnceAcrossTheSectionAndStays) {
    auto* clouds = dynamic_cast<FieldObjects::CloudClass*>(objects().classOf("cloud"));
    clouds->setActive(ordered_json::array({"fog"}));
    for (int i = 0; i < 200; ++i) clouds->classEnterFrame(nullptr);
    const auto fog = live("cloud");
    ASSERT_FALSE(fog.empty());
    const std::string period = field->world().noonOrNightPeriod();
    for (auto& f : fog) EXPECT_EQ(f->name.rfind(period + "-fog", 0), 0u) << f->name << " at " << period;
    runMs(60000);
    EXPECT_EQ(live("cloud").size(), fog.size()) << "fog never moves on";
}

TEST_F(WeatherTest, ATrailPlaysOnceOnlyWhereSwitchedOnAndAGustCrossesInThreeSeconds) {
    EXPECT_FALSE(objects().addFieldObject("sand-trail", "sand-trail", {{"x", 300}, {"y", 300}}));
    objects().classOf("sand-trail")->setActive(true);
    auto trail = objects().addFieldObject("sand-trail", "sand-trail", {{"x", 300}, {"y", 300}, {"sequence", "watertrail"}});
    ASSERT_TRUE(trail);
    EXPECT_DOUBLE_EQ(trail->group->alpha, 0.5);
    runMs(600);
    EXPECT_TRUE(live("sand-trail").empty()) << "back in its pool once played";

    auto* winds = objects().classOf("sand-wind");
    winds->setActive(true);
    for (int i = 0; i < 200 && live("sand-wind").empty(); ++i) winds->classEnterFrame(nullptr);
    const auto gusts = live("sand-wind");
    ASSERT_GE(gusts.size(), 1u);
    ASSERT_LE(gusts.size(), 3u);
    const double px = field->Player->getX();
    EXPECT_DOUBLE_EQ(gusts[0]->getX(), px + 500);
    runMs(2900);
    EXPECT_GT(gusts[0]->getX(), px - 500);
    runMs(700);
    EXPECT_LT(std::abs(gusts[0]->getX() - (px - 500)), 1e-6);
    runMs(300);
    EXPECT_TRUE(live("sand-wind").empty());
}

} // namespace

namespace {

TEST_F(WeatherTest, AMapClearReadiesAWaitingWindButNeverWakesAnInactiveOne) {
    auto* winds = dynamic_cast<FieldObjects::SandWindClass*>(objects().classOf("sand-wind"));
    ASSERT_TRUE(winds);
    winds->classRemove();
    EXPECT_FALSE(winds->isActive()) << "a map without wind (the world map) gets none after a clear";
    for (int i = 0; i < 200; ++i) winds->classEnterFrame(nullptr);
    EXPECT_TRUE(live("sand-wind").empty());
    winds->setActive(true);
    for (int i = 0; i < 200 && live("sand-wind").empty(); ++i) winds->classEnterFrame(nullptr);
    ASSERT_EQ(winds->delayed, std::optional<bool>(true));
    winds->classRemove();
    EXPECT_EQ(winds->delayed, std::optional<bool>(false));
}

} // namespace

namespace {

// A scene stages its map and the field's type reads "Event", which names no map:
// the clouds still cross the staged map's section and a gust its height, and
// nothing looks for a map module of that type.
TEST_F(WeatherTest, DuringAScenesStageCloudsAndGustsReadTheStagedMap) {
    field->clearMap();
    ASSERT_TRUE(field->stageMap("Tutorial", Fields::SceneKind::Battle, std::string("2"), std::nullopt, std::nullopt, "noon"));
    Script::scene.type = Fields::SceneKind::Event;
    platform::log().clear();
    const auto box = FieldObjects::CloudClass::sectionBox();
    ASSERT_TRUE(box) << "no section box during the scene";
    const auto* section = Script::scene.mapTable->sectionRecord("2");
    ASSERT_TRUE(section);
    EXPECT_DOUBLE_EQ(box->y, section->y);
    EXPECT_DOUBLE_EQ(box->height, section->height);

    // A gust is laid across the map's whole height, not within its own image's.
    auto* winds = objects().classOf("sand-wind");
    winds->setActive(true);
    double lowest = 0;
    for (int i = 0; i < 40; ++i) {
        auto gust = objects().addFieldObject("sand-wind", "sand-wind", FieldObjectConfig::object());
        ASSERT_TRUE(gust);
        lowest = std::max(lowest, gust->getY());
        objects().removeFieldObject(gust->group.get());
    }
    EXPECT_GT(lowest, 200) << "the gusts kept to the image's height, as on no map";
    EXPECT_FALSE(logged("Image.Event.")) << "a map looked up by the scene's type";
}

// A scene lasts as many frames as its lines take in the language played: the clouds
// that come during it must leave the game's draws as they were, or the drops and
// fights after the scene would differ by language.
TEST_F(WeatherTest, CloudsDuringASceneLeaveTheGamesDrawsAsTheyWere) {
    auto* clouds = dynamic_cast<FieldObjects::CloudClass*>(objects().classOf("cloud"));
    ASSERT_TRUE(clouds);
    clouds->setActive(ordered_json::array({"cloud"}));
    Script::scene.type = Fields::SceneKind::Event;
    platform::rng().setSequence({0.25, 0.5});
    for (int i = 0; i < 200 && live("cloud").empty(); ++i) clouds->classEnterFrame(nullptr);
    EXPECT_EQ(live("cloud").size(), 1u) << "clouds come during scenes too";
    EXPECT_DOUBLE_EQ(platform::rng().random(), 0.25) << "a cloud drew from the game's stream";
    platform::rng().clearSequence();
}

} // namespace
