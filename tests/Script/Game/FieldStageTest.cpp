#include "FieldFixture.h"

#include <algorithm>
#include <cmath>

#include "Script/Game/Creature.h"
#include "Script/Game/Fields/FieldWorld.h"

using namespace fieldtest;

namespace {

bool holds(const platform::Group& layer, const platform::DisplayObject* obj) {
    auto& c = layer.children();
    return std::any_of(c.begin(), c.end(), [&](auto& o) { return o.get() == obj; });
}

// A scene's soldiers stand among the map's people: in the depth-sorted layer
// and its sort list, their bodies below; drawn, not only counted.
TEST_F(FieldTest, AnEnemyASceneAddsIsDrawnInTheSortedLayer) {
    ASSERT_TRUE(enter("Tutorial-soul", "Battle", "2"));
    auto stage = Script::Game::Fields::makeFieldStage(*field);
    auto* soldier = stage->addEnemy("2", "swordman", 1100, 376, 1, 1);
    ASSERT_TRUE(soldier);
    ASSERT_TRUE(soldier->group);
    EXPECT_TRUE(holds(*field->layers.at("sorted"), soldier->group.get()));
    EXPECT_TRUE(field->Sorter->contains(soldier->group.get()));
    EXPECT_TRUE(holds(*field->layers.at("bottom"), soldier->body.get()));
    frames(2);
    EXPECT_TRUE(holds(*field->layers.at("sorted"), soldier->group.get()));
    EXPECT_TRUE(soldier->group->isVisible);
}

// A scene's camera on the creature it names goes with him as he walks off, the hero left
// behind; back on the hero when told; and a creature freed while followed (the map cleared)
// leaves the view where it was.
TEST_F(FieldTest, TheCameraOnACreatureASceneNamesFollowsHimNotTheHero) {
    ASSERT_TRUE(enter("tariq", "City", "1"));
    auto stage = Script::Game::Fields::makeFieldStage(*field);
    auto* mayor = stage->addEnemy("1", "mayor", 458, 709, 10, 10);
    ASSERT_TRUE(mayor);
    field->Player->setPosition(349, 817);
    stage->setSceneType(Script::Game::Fields::SceneKind::Event);
    stage->cameraSetPosition(349, 817);
    frames(2);
    auto near = [&](double x, double y) {
        const auto [cx, cy] = field->Camera->getPosition();
        return std::abs(cx - x) < 2 && std::abs(cy - y) < 2;
    };
    ASSERT_TRUE(near(349, 817));

    stage->cameraChase(mayor);
    mayor->setPosition(831, 785);
    frames(400);
    EXPECT_TRUE(near(831, 785)) << "on the mayor where he walked";

    stage->cameraChase(nullptr);
    frames(400);
    EXPECT_TRUE(near(349, 817)) << "back on the hero";

    stage->cameraChase(mayor);
    frames(400);
    ASSERT_TRUE(near(831, 785));
    stage->reset();
    frames(30);
    EXPECT_TRUE(near(831, 785)) << "the view stays where the freed creature left it";
}

} // namespace
