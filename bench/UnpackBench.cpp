// Unpacking a package a step a frame, as the runtime assets do: the longest
// step is what one frame pays. Packages: one that unpacks to 500 MiB from
// about half a megabyte, 100,000 small entries (the most allowed), and
// 200,000 empty ones (refused). The goal is no step over 50 ms.
// 30 Dec 2026, evening (taskset -c 12, 15 cores under a load of 40 to 55, a
// busy machine; min / median of three), the longest step:
//   500 MiB from 8 entries     17.1 / 19.7 ms in 128 steps (was one 1.9 s frame)
//   200,000 empty entries      0.05 / 0.07 ms, refused from the end record
//                              (was one 5.8 s frame before the refusal)
//   100,000 small entries      640 / 667 ms: libzip's opening of the archive
//                              (its entry table, 870 ms alone in a test of
//                              its own, 520 ms without the consistency check),
//                              which cannot be cut into steps; the rest of it
//                              goes 400 files or 4,000 names a step.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zip.h>

#include "platform/Zip.h"

namespace fs = std::filesystem;

namespace {

fs::path benchFolder() {
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    return base / ("mirage-bench-unpack-" + std::to_string(::getpid()));
}

// `count` entries of `size` bytes each (zeros), all from one buffer.
bool makePackage(const fs::path& path, int count, std::size_t size) {
    static std::vector<char> zeros;
    if (zeros.size() < size) zeros.assign(size, 0);
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return false;
    for (int i = 0; i < count; ++i) {
        zip_source_t* src = zip_source_buffer(z, zeros.data(), size, 0);
        const std::string name = "Image/p" + std::to_string(i / 1000) + "/" + std::to_string(i) + ".png";
        if (!src || zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8) < 0) {
            if (src) zip_source_free(src);
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

void unpackSteps(benchmark::State& state, int count, std::size_t size, bool refused) {
    const fs::path dir = benchFolder(), package = dir / "package.zip", target = dir / "docs";
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (!makePackage(package, count, size)) {
        state.SkipWithError("cannot make the package");
        return;
    }
    double worst = 0, steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(target);
        fs::create_directories(target);
        state.ResumeTiming();
        platform::ZipLimits limits;
        limits.maxTotalBytes = 512ull * 1024 * 1024;
        platform::ZipExtraction x(package, target, limits);
        for (bool more = true; more;) {
            const auto from = std::chrono::steady_clock::now();
            more = x.step();
            worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count());
            ++steps;
        }
        if (x.result().ok == refused) state.SkipWithError(x.result().error.c_str());
    }
    state.counters["worstStepMs"] = worst;
    state.counters["steps"] = steps / static_cast<double>(state.iterations());
    fs::remove_all(dir);
}

void BM_UnpackFiveHundredMiB(benchmark::State& state) { unpackSteps(state, 8, 500ull * 1024 * 1024 / 8, false); }
BENCHMARK(BM_UnpackFiveHundredMiB)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UnpackHundredThousandEntries(benchmark::State& state) { unpackSteps(state, 100000, 16, false); }
BENCHMARK(BM_UnpackHundredThousandEntries)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UnpackTwoHundredThousandEmptyEntries(benchmark::State& state) { unpackSteps(state, 200000, 0, true); }
BENCHMARK(BM_UnpackTwoHundredThousandEmptyEntries)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
