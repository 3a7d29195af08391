/*
 * Stands trap tests on the combat fixture's fight and lets them drive it by hand. A test adds an
 * object by type and name, places creatures, and runs frames up to a clock time. One trapFrame
 * runs the fight's frame, then the sprites, the physics and last the field objects, which so see
 * the contacts of that same step. Each test gets fresh managers.
 */
#pragma once
// Traps and interactive objects on a fake world: the field-object manager
// with the two families, the steering-obstacle registry, the fight of the
// combat fixture, and physics stepped every frame so sensors see creatures.
#include <memory>

#include "../DriftBody.h"
#include "../Fields/CombatFixture.h"
#include "Script/Game/FieldObjects/InteractiveObject.h"
#include "Script/Game/Fields/FieldObjectManager.h"
#include "Script/Game/Fields/FieldObstacleManager.h"

namespace traptest {

using Script::Game::Creature;

class TrapTest : public combattest::CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        objects = std::make_unique<Script::Game::Fields::FieldObjectManager>(sides, nullptr, nullptr);
        obstacles = std::make_unique<Script::Game::Fields::FieldObstacleManager>(sides);
        // Carries no field holds; the falling pillar's test builds its own context to pass them.
        Script::Game::FieldObjects::FamilyContext families{sides, *objects, *obstacles};
        objects->setClass("obstacle", Script::Game::FieldObjects::makeObstacleClass(families));
        objects->setClass("interactiveObject", Script::Game::FieldObjects::makeInteractiveObjectClass(families));
        giveBody(*player);
    }
    void TearDown() override {
        // Objects go before the obstacle registry their families were given, and the fight both
        // were built on goes last.
        objects->removeAll();
        obstacles->removeAll();
        objects.reset();
        obstacles.reset();
        CombatTest::TearDown();
    }
    // A sensor sees a creature through a body on its group.
    static void giveBody(Creature& c) {
        c.group->physicsBody = std::make_shared<testworld::DriftBody>();
        auto fixture = platform::FixtureDef::circle(8);
        platform::physics().addBody(c.group, platform::BodyKind::Dynamic, {fixture}, c.name);
    }
    static void moveTo(Creature& c, double x, double y) {
        c.setPosition(x, y);
        // Field position and body position are set apart; with only the first, sensors would still
        // see the creature at its old place.
        if (auto* b = platform::physics().bodyOf(c.group.get())) b->setPosition(x, y);
    }
    void trapFrame() {
        frame();
        platform::advanceSprites(now());
        platform::physics().step(1000.0 / 60);
        platform::FrameEvent e{now(), frameNo, 1000.0 / 60};
        objects->enterFrame(e);
    }
    void trapMs(double ms) {
        // Whole frames run, so the end can overrun by part of one.
        const double until = now() + ms;
        while (now() < until) trapFrame();
    }
    std::shared_ptr<Script::Game::FieldObject> add(const std::string& type, const std::string& name,
                                                   Script::Game::FieldObjectConfig config) {
        return objects->addFieldObject(type, name, config);
    }
    double hp(Creature& c) const { return c.stats->getHP(); }

    std::unique_ptr<Script::Game::Fields::FieldObjectManager> objects;
    std::unique_ptr<Script::Game::Fields::FieldObstacleManager> obstacles;
};

} // namespace traptest
