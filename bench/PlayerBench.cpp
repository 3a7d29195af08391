// One frame of the hero walking on a battle map with a heal pending: the
// per-frame fill, the handlers, the creature step and the sprite clock.
// Compare with the per-creature figure of the creature benchmark (200).
#include <benchmark/benchmark.h>

#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Random.h"
#include "platform/Timers.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/DriftBody.h"
#include "Script/Game/FakeWorld.h"

using namespace Script::Game;

namespace {

void BM_PlayerFrame(benchmark::State& state) {
    platform::rng().seed(7);
    platform::frameClock().setFps(30);
    platform::frameClock().setFrame(0);
    testworld::FakeWorld world;
    world.kind = Fields::SceneKind::Battle;
    Creatures::Player hero(world);
    world.thePlayer = &hero;
    hero.resume();
    auto body = std::make_shared<testworld::DriftBody>();
    hero.group->physicsBody = body;
    hero.show(500, 500);
    hero.drawWeapon();
    int64_t frame = 0;
    auto step = [&] {
        platform::frameClock().setFrame(++frame);
        const double now = platform::frameClock().nowMs();
        platform::timers().update(now);
        platform::advanceSprites(now);
        platform::FrameEvent e;
        e.time = now;
        e.frame = frame;
        hero.enterFrame(e);
    };
    for (int i = 0; i < 60; ++i) step(); // the weapon drawn
    const double dt = 1.0 / 30;
    for (auto _ : state) {
        // Walk in a slow circle, with a heal always pouring in.
        double a = static_cast<double>(frame) * 0.05;
        hero.movePlayer({{"deltaX", std::cos(a)}, {"deltaY", std::sin(a)}, {"run", true}, {"heading", "left"}});
        if (hero.remainingHp <= 0) {
            hero.stats->variableStats["hp"] = 1;
            hero.updateStats({{"category", "var"}, {"value", {{"hp", {{"add", 1000}}}}}});
        }
        step();
        hero.group->x += body->v.x * dt;
        hero.group->y += body->v.y * dt;
    }
    state.SetLabel("the hero");
    platform::timers().cancelAll();
    platform::frameClock().setFps(60);
}

} // namespace

BENCHMARK(BM_PlayerFrame)->Unit(benchmark::kMicrosecond);
