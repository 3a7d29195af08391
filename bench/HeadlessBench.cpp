// Wall time of a headless run of the whole game, through the real binary.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Each iteration launches the binary through the shell and waits for its exit, so process start
// and loading count in the time.
static void BM_Headless3600Frames(benchmark::State& state) {
    auto docs = std::filesystem::temp_directory_path() / "mirage-bench-docs";
    std::filesystem::create_directories(docs);
    std::string cmd = std::string(MIRAGE_BINARY) + " --headless --frames 3600 --documents " + docs.string() +
                      " --set isSplashScreen=true >/dev/null 2>&1";
    for (auto _ : state) {
        int rc = std::system(cmd.c_str());
        // With the output discarded, only the exit status tells of a failed run.
        if (rc != 0) state.SkipWithError("mirage failed");
    }
    state.SetLabel("3600 frames (60 s of game time)");
}
// A fixed three runs, instead of the library choosing the count.
BENCHMARK(BM_Headless3600Frames)->Unit(benchmark::kMillisecond)->Iterations(3);
