// The rooms a run counts when a scene sets the hero down further on in the dungeon.
#include "../FieldFixture.h"
#include "Script/Game/Fields/DungeonManager.h"

namespace fieldtest {
namespace {

TEST_F(FieldTest, ARoomTheStoryCarriesTheHeroPastCountsAsVisitedAndNoRoomAfterIt) {
    ASSERT_TRUE(enter("DungeonDillo", "Battle", "1"));
    auto& dm = *field->DungeonManager;
    ASSERT_TRUE(dm.isActive);
    dm.rooms = {{"1", true}, {"2", true}, {"3", true}};
    dm.setOnEvent(true);
    // The scene leaves the hero in the fifth room, the fourth never offered.
    Script::scene.section = "5";
    dm.setOnEvent(false);
    std::map<std::string, bool> counted = dm.rooms;
    EXPECT_EQ(counted, (std::map<std::string, bool>{{"1", true}, {"2", true}, {"3", true}, {"4", true}, {"5", true}}));
}

} // namespace
} // namespace fieldtest
