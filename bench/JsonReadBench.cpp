// The checked JSON reader on its own: an object of many keys (the parse must
// stay linear in its size: the time per key at 100,000 keys is the time per
// key at 10,000), and the biggest map file of the game.
#include <string>

#include <benchmark/benchmark.h>

#include "platform/BuildPaths.h"
#include "platform/Files.h"
#include "platform/JsonReader.h"

namespace {

std::string manyKeys(long n) {
    std::string text = "{";
    for (long i = 0; i < n; ++i) text += (i ? ",\"Event-" : "\"Event-") + std::to_string(i) + "\":true";
    return text + "}";
}

// Keys a second: the same figure at both sizes is a linear parse.
void BM_ParseManyKeys(benchmark::State& state) {
    const std::string text = manyKeys(state.range(0));
    for (auto _ : state) {
        std::string error;
        auto v = platform::parseJson(text, error);
        if (!v) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(v);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseManyKeys)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ParseDulshara(benchmark::State& state) {
    auto text = platform::readFile(std::string(platform::builtDataDir()) + "/Image/Places/Maps/Dulshara.json");
    if (!text) {
        state.SkipWithError("Dulshara.json is missing");
        return;
    }
    for (auto _ : state) {
        std::string error;
        auto v = platform::parseJson(*text, error);
        if (!v) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long>(text->size()));
}
BENCHMARK(BM_ParseDulshara)->Unit(benchmark::kMillisecond);

} // namespace
