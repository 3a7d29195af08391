#pragma once
// The field on the world map "Dulshara", with the HUD built (its place panel
// and day dial) and a clock moved by hand.
#include <cmath>

#include "../FieldFixture.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/PlaceHUD.h"
#include "Script/Game/Places/IndicatorHandler.h"
#include "Script/Game/Places/PlaceEnemyManager.h"
#include "Script/Game/Places/PlacePlayer.h"
#include "platform/Random.h"

namespace worldmaptest {

using Script::scene;
namespace Places = Script::Game::Places;

class WorldMapTest : public fieldtest::FieldTest {
protected:
    void SetUp() override {
        fieldtest::FieldTest::SetUp();
        hud = Script::Game::HUD::load();
        hud->initialize();
        // No road encounters unless a test asks: every roll draws 100.
        platform::rng().setSequence(std::vector<double>(4000, 0.999));
    }
    void TearDown() override {
        platform::rng().clearSequence();
        hud.reset();
        fieldtest::FieldTest::TearDown();
    }
    Script::Game::Fields::PlaceManager& pm() { return *field->PlaceManager; }
    Places::PlacePlayer& marker() { return *pm().placePlayer; }
    Script::Game::HUDParts::PlaceHUD& placeHUD() { return *hud->PlaceHUD; }
    bool enterWorldMap(const std::string& from = "tariq") {
        Script::Game::MapEntry e;
        e.name = "Dulshara";
        e.type = Script::Game::Fields::SceneKind::Places;
        e.lastScene = from;
        e.isLoading = false;
        return field->initialize(e);
    }
    void runMs(double ms) { frames(static_cast<int>(std::ceil(ms * 60 / 1000))); }
    size_t roadLength(const std::string& a, const std::string& b) { return pm().adjacentList.at(a).at(b).size(); }
    std::shared_ptr<Script::Game::HUD> hud;
};

} // namespace worldmaptest
