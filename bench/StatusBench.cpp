// 200 and 1000 creatures, each wearing three statuses with skeletal auras and ticking
// timers: one frame of timers, transitions, sprites and creature steps.
// Expect StatusFrame/1000 under 1 ms on one core (RelWithDebInfo, taskset -c 11):
// 400-570 us on a quiet machine (best of nine; medians 570-770 us), 690-930 us
// while another engineer builds beside it, from 700-1060 us in the same runs
// before the heap took huge pages and an effect's skeleton, animation state and
// tracks came to share one block.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Clock.h"
#include "platform/DataModules.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Memory.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"
#include "Script/Game/Creature.h"
#include "Script/Game/FakeWorld.h"
#include "Script/Game/Creatures/Component/Status.h"

namespace {

using nlohmann::ordered_json;

struct BenchCreature : Script::Game::Creature {
    explicit BenchCreature(Script::Game::Fields::World& world)
        : Creature(world, "Image/Enemy/mob/mob-shadow.png", "Image/Enemy/mob/sprite.png", "Bench.Status.sprite",
                   "Bench.Status.stats") {
        name = "mob";
        setType("enemy", "enemy");
        stats->reset(1);
    }
};

void StatusFrame(benchmark::State& state) {
    platform::files().setFolder(platform::Folder::Resources, platform::builtAssetsDir());
    platform::data().put("Bench.Status.sprite", ordered_json::parse(R"({"sheet": {"frames": []},
        "sequenceData": [{"name": "idle", "start": 1, "count": 4, "time": 400}],
        "hitBoundary": {"x": -20, "y": -60, "width": 40, "height": 67}})"));
    // Enough HP that nobody dies during the run.
    platform::data().put("Bench.Status.stats",
                         ordered_json::parse(R"({"extendedStats": {"fullhp": 1000000000, "atk": 100, "def": 40, "eva": 20}})"));
    platform::frameClock().setFps(60);
    platform::frameClock().setFrame(0);
    const int n = static_cast<int>(state.range(0));
    testworld::FakeWorld world;
    std::vector<std::unique_ptr<BenchCreature>> mobs;
    auto apply = [](BenchCreature& m) {
        m.setStatus("burned", {{"silence", true}});
        m.setStatus("poisoned", {{"silence", true}});
        m.setStatus("hastened", {{"silence", true}, {"duration", 1e12}});
    };
    for (int i = 0; i < n; ++i) {
        auto m = std::make_unique<BenchCreature>(world);
        m->show({i * 3.0, 100.0, "idle"});
        apply(*m);
        mobs.push_back(std::move(m));
    }
    using Script::Game::Creatures::Component::Status;
    const size_t burned = *Status::tableRow("burned"), poisoned = *Status::tableRow("poisoned");
    long frame = 0;
    platform::adviseHeap(); // as the game's frame loop does, once the crowd is built
    for (auto _ : state) {
        platform::frameClock().setFrame(++frame);
        const double now = platform::frameClock().nowMs();
        platform::timers().update(now);
        platform::transitions().update(now);
        platform::advanceSprites(now);
        for (auto& m : mobs) {
            m->staticEnterFrame(now);
            // Keep three statuses on: renew the ticking ones as they run out.
            if (!m->status->isAt(burned) || !m->status->isAt(poisoned)) {
                state.PauseTiming();
                apply(*m);
                state.ResumeTiming();
            }
        }
    }
    state.counters["creatures"] = n;
    for (auto& m : mobs) m->remove();
    mobs.clear();
    platform::timers().cancelAll();
    platform::transitions().cancelAll();
}

} // namespace

BENCHMARK(StatusFrame)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
