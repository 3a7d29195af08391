#include "FieldFixture.h"

#include <algorithm>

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

} // namespace
