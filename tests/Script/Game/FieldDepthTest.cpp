// What stands on the ground is drawn by its feet: a hero whose feet are below a
// house's, a tent's or a gate's foot stands in front of it, one whose feet are
// above it stands behind.
#include "FieldFixture.h"

#include <optional>

#include "Script/Game/Creatures/Player.h"

using namespace fieldtest;

namespace {

// Where an object is drawn among everything of the field: later is in front.
std::optional<size_t> drawnAt(const Script::Game::Field& f, const platform::DisplayObject* obj) {
    size_t at = 0;
    for (const auto& n : Script::Game::Field::layerNames())
        for (const auto& c : f.layers.at(n)->children()) {
            if (c.get() == obj) return at;
            ++at;
        }
    return std::nullopt;
}

class FieldDepth : public FieldTest {
protected:
    const Script::Game::Building* building(const std::string& name) const {
        for (const auto& [img, b] : field->BuildingManager->buildings)
            if (b->name == name) return b.get();
        return nullptr;
    }
    // Whether the hero standing with his feet at (x, y) is drawn in front of the picture.
    bool heroInFront(const Script::Game::Building& b, double x, double y) {
        field->Player->placeAt(x, y);
        field->Sorter->sort();
        auto hero = drawnAt(*field, field->Player->group.get());
        auto piece = drawnAt(*field, b.img.get());
        EXPECT_TRUE(hero && piece);
        return hero && piece && *hero > *piece;
    }
};

TEST_F(FieldDepth, TheHeroIsInFrontOfWhatStandsOnTheGroundBelowItsFootAndBehindItAbove) {
    struct Case {
        const char *what, *map, *type, *section, *picture;
    } cases[] = {
        {"the house by the first fight", "Tutorial", "Battle", "2", "tutorial3-gedung4"},
        {"a tent of Tariq's market", "tariq-market", "City", "1", "tariq2-tenda2"},
        {"a house of Tariq's market", "tariq-market", "City", "1", "tariq2-rumah3"},
        {"the restaurant's kitchen by its door", "restaurant", "City", "1", "resto-dapur"},
        {"Zuhal's gate", "zuhal", "City", "1", "zuhal-gapura"},
        {"Zuhal's restaurant", "zuhal", "City", "1", "zuhal-resto"},
        {"a shop of Zuhal's market", "zuhal-market", "City", "1", "zuhal-market-toko1"},
        {"a cupboard of the hideout", "hideout", "City", "8", "hide8-Cupboard"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(enter(c.map, c.type, c.section));
        ASSERT_EQ(Script::scene.current, c.map);
        ASSERT_EQ(Script::scene.section, c.section);
        frame();
        const auto* b = building(c.picture);
        ASSERT_TRUE(b) << c.picture << " is not on the section";
        EXPECT_EQ(b->order, "sorted");
        // The box's bottom: its picture's foot lies a few units above it.
        const double x = b->img->x, bottom = b->img->y + b->img->height() / 2;
        EXPECT_TRUE(heroInFront(*b, x, bottom + 6)) << "feet just below its foot";
        EXPECT_FALSE(heroInFront(*b, x, bottom - 24)) << "feet just above its foot";
        EXPECT_FALSE(heroInFront(*b, x, bottom - b->img->height() / 2)) << "feet at its middle";
    }
}

} // namespace
