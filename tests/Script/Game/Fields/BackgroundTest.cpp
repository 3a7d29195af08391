/*
 * Checks how the ground is built from tiles, how shadows and tint are drawn, when the walls are
 * solid, and which layers a story scene or normal play reads from the same map. The first tests
 * add layers to the Background by hand; the later ones fill it through the wall update, the
 * MapReader or a full entry. Adding a layer draws nothing yet: changeSection makes the tiles of
 * the section it names and frees those of the others, so it has to come before any look at the
 * tiles.
 */
#include "../FieldFixture.h"

using namespace fieldtest;
using Script::scene;

namespace {

TEST_F(FieldTest, ALayerIsTiledInSquaresOfTheMatrix) {
    auto& bg = *field->Background;
    bg.w = 4000;
    bg.h = 4000;
    auto layer = bg.addBackground("cave-01", 0, 0, 2000, 1500, "noon", "1");
    bg.changeSection("1");
    // Tiles are 1024 squares, so 2000 by 1500 needs two columns and two rows. The letters run a to
    // d, and the fourth tile begins at 1024, 1024.
    ASSERT_EQ(layer->tiles.size(), 4u);
    std::vector<std::string> paths;
    for (auto& t : layer->tiles) paths.push_back(t->path);
    EXPECT_EQ(paths, (std::vector<std::string>{"Image/Background/tile/cave-01a.png", "Image/Background/tile/cave-01b.png",
                                               "Image/Background/tile/cave-01c.png", "Image/Background/tile/cave-01d.png"}));
    EXPECT_DOUBLE_EQ(layer->tiles[3]->x, 1024);
    EXPECT_DOUBLE_EQ(layer->tiles[3]->y, 1024);
    // Another section frees them.
    bg.changeSection("2");
    EXPECT_TRUE(layer->tiles.empty());
    EXPECT_FALSE(layer->isVisible);
}

// Where the view is drawn past a section's edge, the ground's edge tiles go on mirrored.
TEST_F(FieldTest, TheGroundGoesOnMirroredAroundALayer) {
    auto& bg = *field->Background;
    bg.w = bg.h = 4000;
    auto layer = bg.addBackground("cave-01", 0, 0, 2000, 1500, "noon", "1");
    bg.changeSection("1");
    // A grid of four by four minus the two by two in the middle leaves 12.
    ASSERT_EQ(layer->apron.size(), 12u); // the ring around two by two
    struct Case {
        double x, y; // a point beside the grid, in the layer
        const char* tile;
        double xScale, yScale;
    };
    // The grid ends at 2048, not at the layer's own 2000 by 1500, so 2058 lies ten past its edge.
    // A scale of -1 mirrors that axis, and a corner is mirrored on both.
    const Case cases[] = {{-10, 10, "cave-01a", -1, 1},    // left of the first column
                          {10, -10, "cave-01a", 1, -1},    // above the first row
                          {-10, -10, "cave-01a", -1, -1},  // the corner
                          {2058, 1100, "cave-01d", -1, 1}, // right of the last column
                          {1100, 2058, "cave-01d", 1, -1}};
    for (const auto& c : cases) {
        const platform::Image* found = nullptr;
        for (auto& t : layer->apron) {
            const auto b = t->contentBounds();
            // The point is turned from layer to content coordinates because the bounds are given
            // in those.
            const auto o = layer->localToContent(c.x, c.y);
            if (o.x > b.xMin && o.x < b.xMax && o.y > b.yMin && o.y < b.yMax) found = t.get();
        }
        ASSERT_TRUE(found) << "nothing drawn at " << c.x << ", " << c.y;
        EXPECT_EQ(found->path, std::string("Image/Background/tile/") + c.tile + ".png") << c.x << ", " << c.y;
        EXPECT_EQ(found->xScale, c.xScale) << c.x << ", " << c.y;
        EXPECT_EQ(found->yScale, c.yScale) << c.x << ", " << c.y;
    }
    bg.changeSection("2");
    EXPECT_TRUE(layer->apron.empty());
}

TEST_F(FieldTest, ShadowLayersMultiplyAndTheTintKeepsItsAlpha) {
    auto& bg = *field->Background;
    bg.w = bg.h = 500;
    field->lastPeriod = "night";
    auto nr = bg.addBackground("shadow-nr", 0, 0, {}, {}, "night", "1");
    bg.changeSection("1");
    ASSERT_EQ(nr->tiles.size(), 1u);
    EXPECT_EQ(nr->tiles[0]->blendMode, platform::BlendMode::Multiply);
    EXPECT_DOUBLE_EQ(nr->tiles[0]->alpha, 0.6);
    bg.setColorOverlay(0.5, 0.5, 0.5, 0.7);
    // Without a fourth argument the call changes the colour only, so the 0.7 set before must
    // remain. The tile already drawn takes the new colour too.
    bg.setColorOverlay(0.2, 0.3, 0.4);
    EXPECT_DOUBLE_EQ(bg.overlay[3], 0.7);
    EXPECT_DOUBLE_EQ(nr->tiles[0]->fill.g, 0.3);
}

TEST_F(FieldTest, StoryScenesWalkThroughTheWalls) {
    // The kind of scene is set before the walls are made, since it decides whether the body is
    // active. The body still exists and is only switched off.
    scene.type = Script::Game::Fields::SceneKind::Event;
    field->Background->updatePhysic("Tutorial", 3713, 1725);
    frame();
    ASSERT_TRUE(field->Background->physicBody);
    EXPECT_FALSE(field->Background->physicBody->isActive());
    field->Background->removePhysic();
    EXPECT_FALSE(field->Background->physicBody);
}

TEST_F(FieldTest, AStorySceneReadsEveryLayerWithItsMask) {
    scene.type = Script::Game::Fields::SceneKind::Event;
    ASSERT_TRUE(field->MapReader->readEventMap("Tutorial", Script::Game::Fields::SceneKind::Battle, std::string("5"), "night"));
    // Name and mask are joined by a bar, so a layer without a mask ends in the bare bar.
    std::vector<std::string> inFive;
    for (auto& l : field->Background->layer)
        if (l->section == "5") inFive.push_back(l->tileName + "|" + l->maskName);
    // Unsubstituted names; the second layer masked by the first mask.
    EXPECT_EQ(inFive, (std::vector<std::string>{"desert|", "light-grass|tutorial-5-grass"}));
    // The doors are built for the scene as well, but their bodies are off, so nobody can leave
    // through them during the story.
    for (auto& p : field->BuildingManager->portals) EXPECT_FALSE(p->body->isActive());
    EXPECT_TRUE(field->EnemyManager->conditionTriggers.empty());
}

TEST_F(FieldTest, PlayReadsOnlyTheSecondLayerUnderItsPlayName) {
    ASSERT_TRUE(enter("Tutorial"));
    std::vector<std::string> inFive;
    for (auto& l : field->Background->layer)
        if (l->section == "5") inFive.push_back(l->tileName);
    // The same section gives two layers in a story scene. In play the desert layer is left out and
    // the remaining one carries its substituted name.
    EXPECT_EQ(inFive, (std::vector<std::string>{"light-grass-01"}));
}

} // namespace
