// A house drawn over the hero turns see-through while he stands behind it and comes back
// once he has left; a house whose tag fades it by its own sensor is left to that.
#include "../FieldFixture.h"

#include "Script/Game/Building.h"
#include "Script/Game/Fields/BuildingManager.h"

using namespace fieldtest;

namespace {

TEST_F(FieldTest, AHouseOverTheHeroClearsWhileHeStandsBehindItAndComesBack) {
    ASSERT_TRUE(enter("Tutorial", "Battle", "1"));
    frames(2);
    const auto* s = Script::scene.sectionData.get();
    ASSERT_TRUE(s);
    auto house = [&](const std::string& name, const std::string& tag) {
        Script::Game::Fields::PictureRecord r;
        r.name = name;
        r.x = s->x + 100;
        r.y = s->y + 100;
        r.width = 300;
        r.height = 200;
        r.relativeY = 200; // its foot is below him: drawn after him
        r.tag = tag;
        r.section = Script::scene.section;
        return field->BuildingManager->addBuilding(r);
    };
    auto* plain = house("tutorial-rumah3", "");
    auto* tagged = house("tutorial-rumah1", "its-own-sensor");
    field->BuildingManager->placeBuildings();
    field->sortAll();
    auto& hero = *field->Player;
    hero.setPosition(s->x + 250, s->y + 200);
    field->Sorter->sort();
    frames(12);
    EXPECT_LE(plain->img->alpha, Script::Game::Fields::SeeThrough::ALPHA) << "the house over him clears";
    EXPECT_DOUBLE_EQ(tagged->img->alpha, 1) << "a tagged house waits for its sensor";
    hero.setPosition(s->x + 250, s->y + 600);
    field->Sorter->sort();
    frames(12);
    EXPECT_DOUBLE_EQ(plain->img->alpha, 1) << "it comes back once he has left";
}

} // namespace
