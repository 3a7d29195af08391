#pragma once
// The valley of death's steam puzzle: a valve handle picked up where it lies,
// or a valve turned at its vent in the vent room, which blows the hero up the
// steam and drops him in another hall. The six scenes differ only in their spots.
#include <string>

#include "Script/Game/Events/HadjaraScene.h"
#include "Script/Scene.h"

namespace Script::Game::Events {

struct Spot {
    double x, y;
};

class DeathValveScene : public HadjaraScene {
public:
    using HadjaraScene::HadjaraScene;

protected:
    // The hero on his spot in the valley, in his town clothes, the camera on him.
    void stageValley(const std::string& section, Spot hero, const std::string& heading) {
        useSection("Hadjara-Gas");
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        setBackground("DungeonDeath", Fields::SceneKind::Battle, section);
        changeSprite(player(), "City");
        setPosition(player(), hero.x, hero.y);
        setHeading(player(), heading);
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(hero.x, hero.y);
        wait(1000);
        stage.cameraChase(player());
        Event::initializeEvent();
    }
};

// A handle lying in the rubble, picked up.
struct PickSpots {
    const char* section;
    Spot hero;
    const char* heading;
    const char* valve; // the lying handle's picture
    const char* layer;
    Spot valveAt;
    const char* endSection;
    Spot end;
    const char* endHeading; // empty: as he stands
};

template <const PickSpots& S>
class DeathPickEvent final : public DeathValveScene {
public:
    using DeathValveScene::DeathValveScene;

    void initializeEvent() override { stageValley(S.section, S.hero, S.heading); }

    void onEvent() override {
        setBeat(1, "the handle");
        stage.showObject({{"name", S.valve}, {"kind", "random-object"}, {"folder", "temple"}, {"layer", S.layer},
                          {"x", S.valveAt.x}, {"y", S.valveAt.y}, {"width", 40}, {"height", 25}});
        armed("zared0");
        Event::onEvent();
    }

    void finishEvent() override {
        rebuildAt("DungeonDeath", Fields::SceneKind::Battle, S.endSection, S.end.x, S.end.y);
        if (*S.endHeading) setHeading(player(), S.endHeading);
        Event::finishEvent();
    }
};

// A valve turned at its vent: the steam's ride up, and where it drops him.
struct VentSpots {
    Spot hero, mouth;
    const char* landSection;
    Spot land;
    const char* option; // of the landing hall's rebuild
};

class DeathVentScene : public DeathValveScene {
public:
    using DeathValveScene::DeathValveScene;

protected:
    void stageVent(const VentSpots& s) {
        scene.dispatchEvent("displayHUD", {{"mode", "hide"}});
        stageValley("7", s.hero, "upright");
    }

    // Down to the vent's mouth, the valve turned and the steam throwing him up out of sight.
    void ride(const VentSpots& s) {
        setBeat(1, "the valve turns");
        wait(3000);
        const double dy = s.mouth.y - s.hero.y;
        setHeading(player(), "downleft");
        walkTo(player(), s.hero.x - 40, s.hero.y + dy / 3);
        wait(10);
        setHeading(player(), "downright");
        walkTo(player(), s.mouth.x + 20, s.hero.y + 2 * dy / 3);
        wait(10);
        setHeading(player(), "downleft");
        walkTo(player(), s.mouth.x, s.mouth.y);

        setBeat(2, "the steam");
        stage.cameraShake(5000); // the ground shakes for the whole ride
        wait(500);
        heroShadow(false);
        changeSprite(player(), "Event-NewRabab");
        setHeading(player(), "down");
        loops(player(), "steam1");
        wait(1200);
        wait(500);
        loops(player(), "steam2");
        dragTo(player(), s.mouth.x, 1500, 2000, false);
        wait(1000);
        loops(player(), "steam3");
        wait(1000);
        stage.fadeOut("white", 800, true);
    }

    // The hall read afresh behind the white, the same map read once elsewhere first.
    void readAfresh(const std::string& section) {
        setBackground("open-gate", Fields::SceneKind::City, "1");
        wait(1000);
        setBackground("DungeonDeath", Fields::SceneKind::Battle, section);
        wait(1000);
    }

    // The fall into the landing hall, and the bounce or the slides after it.
    void fall(const VentSpots& s, Spot first, Spot second) {
        setBeat(3, "the fall");
        readAfresh(s.landSection);
        changeSprite(player(), "Event-NewRabab");
        setHeading(player(), "left");
        wait(100);
        setHeading(player(), "down");
        loops(player(), "steam-fall1");
        setPosition(player(), s.land.x + 500, s.land.y - 400);
        stage.cameraSetPosition(s.land.x, s.land.y);
        stage.fadeIn("white", 1000, false);
        dragTo(player(), s.land.x + 10, s.land.y, 1000);
        loops(player(), "steam-fall2");
        wait(10);
        dragTo(player(), first.x, first.y, 300);
        wait(10);
        dragTo(player(), second.x, second.y, 300);
        wait(1200);
    }

    void land(const VentSpots& s) {
        rebuildAt("DungeonDeath", Fields::SceneKind::Battle, s.landSection, s.land.x, s.land.y, s.option);
        heroShadow(true);
        Event::finishEvent();
    }
};

// The first two vents: up the steam and down into an earlier hall.
struct FallSpots {
    VentSpots vent;
    Spot first, second; // the bounce or the slides after the landing
};

template <const FallSpots& S>
class DeathFallEvent final : public DeathVentScene {
public:
    using DeathVentScene::DeathVentScene;

    void initializeEvent() override { stageVent(S.vent); }
    void onEvent() override {
        ride(S.vent);
        fall(S.vent, S.first, S.second);
        Event::onEvent();
    }
    void finishEvent() override { land(S.vent); }
};

} // namespace Script::Game::Events
