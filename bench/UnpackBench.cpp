// Unpacking a package as the runtime assets do: its steps run on the file
// worker beside the game, and a frame only delivers the last step and sends
// the next (ZipBeside). worstFrameMs is the longest a frame paid for it,
// worstStepMs the longest step the worker took. Packages: one that unpacks to
// 500 MiB from about half a megabyte, 100,000 small entries (the most
// allowed), and 200,000 empty ones (refused). The goal is no frame over 50 ms.
// 30 Dec 2026, evening (taskset -c 12, 15 cores under a load of 40 to 55, a
// busy machine; min / median of three), the longest step, which a frame then
// paid itself:
//   500 MiB from 8 entries     17.1 / 19.7 ms in 128 steps (was one 1.9 s frame)
//   200,000 empty entries      0.05 / 0.07 ms, refused from the end record
//                              (was one 5.8 s frame before the refusal)
//   100,000 small entries      640 / 667 ms: libzip's opening of the archive
//                              (its entry table), which cannot be cut into steps.
// 31 Dec 2026, 08:45, the steps beside the game (taskset -c 11,12, load 3 to 6):
//   500 MiB from 8 entries     worst frame 0.13 ms; the worker's longest step 15.8 ms
//   100,000 small entries      worst frame 0.11 ms; the worker's longest step (the opening) 771 ms
//   200,000 empty entries      worst frame 0.10 ms, refused in the first step
// 1 Jan 2027 (taskset -c 3, load 8 to 11): the end as the game ends a package,
// the package removed on the worker, is measured too (endFrameMs). 500 MiB of
// random entries (the zip as large, on the disk): unpacked with the longest
// frame 0.11 ms and the worker's longest step 7.2 ms; the longest frame of the
// end 0.006 ms. Removed on the frame, as before, the same package cost that
// frame 27 to 37 ms on this disk (130 ms in the window run of the issue).
#include <chrono>
#include <random>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zip.h>

#include "platform/FileWork.h"
#include "platform/ZipBeside.h"

namespace fs = std::filesystem;

namespace {

fs::path benchFolder() {
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    return base / ("mirage-bench-unpack-" + std::to_string(::getpid()));
}

// `count` entries of `size` bytes each, all from one buffer: zeros, or random
// bytes stored as they are (a package as large as what it unpacks to).
bool makePackage(const fs::path& path, int count, std::size_t size, bool random = false) {
    static std::vector<char> zeros, noise;
    if (zeros.size() < size) zeros.assign(size, 0);
    if (random && noise.size() < size) {
        std::mt19937_64 gen(7);
        noise.resize(size);
        for (auto& c : noise) c = static_cast<char>(gen());
    }
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return false;
    for (int i = 0; i < count; ++i) {
        zip_source_t* src = zip_source_buffer(z, random ? noise.data() : zeros.data(), size, 0);
        const std::string name = "Image/p" + std::to_string(i / 1000) + "/" + std::to_string(i) + ".png";
        zip_int64_t at = src ? zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (at >= 0 && random) zip_set_file_compression(z, static_cast<zip_uint64_t>(at), ZIP_CM_STORE, 0);
        if (at < 0) {
            if (src) zip_source_free(src);
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

void unpackSteps(benchmark::State& state, int count, std::size_t size, bool refused, bool random = false) {
    // A package of random entries is as large as what it unpacks to: on the disk, whose
    // freeing of it is what the end pays.
    const fs::path dir = random ? fs::temp_directory_path() / ("mirage-bench-unpack-disk-" + std::to_string(::getpid())) : benchFolder();
    const fs::path package = dir / "package.zip", target = dir / "docs";
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (!makePackage(package, count, size, random)) {
        state.SkipWithError("cannot make the package");
        return;
    }
    double worstFrame = 0, worstStep = 0, frames = 0, endFrame = 0;
    platform::fileWork().setBeside(true);
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(target);
        fs::create_directories(target);
        state.ResumeTiming();
        platform::ZipLimits limits;
        limits.maxTotalBytes = 512ull * 1024 * 1024;
        platform::ZipStep budget;
        platform::ZipBeside x(package, target, limits);
        auto stepFrom = std::chrono::steady_clock::now();
        for (bool more = true; more;) {
            // A frame: what the worker finished is delivered, the next step is sent.
            const auto from = std::chrono::steady_clock::now();
            const bool onItsWay = !platform::fileWork().idle();
            platform::fileWork().deliver(false);
            const bool delivered = onItsWay && platform::fileWork().idle();
            more = x.poll(budget);
            const auto to = std::chrono::steady_clock::now();
            worstFrame = std::max(worstFrame, std::chrono::duration<double, std::milli>(to - from).count());
            if (delivered || !more) {
                worstStep = std::max(worstStep, std::chrono::duration<double, std::milli>(from - stepFrom).count());
                stepFrom = to;
            }
            ++frames;
            std::this_thread::sleep_for(std::chrono::microseconds(500)); // the rest of the frame
        }
        if (x.result().ok == refused) state.SkipWithError(x.result().error.c_str());
        // The end, as the game's runtime assets end a package: the package removed on the
        // worker (platform::removeBeside), the frames going on until it is gone.
        bool gone = false;
        {
            const auto from = std::chrono::steady_clock::now();
            platform::removeBeside(package, [&](bool, std::error_code) { gone = true; });
            endFrame = std::max(endFrame, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count());
        }
        while (!gone) {
            const auto from = std::chrono::steady_clock::now();
            platform::fileWork().deliver(false);
            endFrame = std::max(endFrame, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count());
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        state.PauseTiming();
        if (!makePackage(package, count, size, random)) state.SkipWithError("cannot make the package again");
        state.ResumeTiming();
    }
    platform::fileWork().setBeside(false);
    state.counters["worstFrameMs"] = worstFrame;
    state.counters["worstStepMs"] = worstStep;
    state.counters["endFrameMs"] = endFrame; // the longest frame while the package is removed
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
    fs::remove_all(dir);
}

void BM_UnpackFiveHundredMiB(benchmark::State& state) { unpackSteps(state, 8, 500ull * 1024 * 1024 / 8, false); }
BENCHMARK(BM_UnpackFiveHundredMiB)->Unit(benchmark::kMillisecond)->Iterations(1);

// The package of the window run: 500 MiB of random entries, the zip as large.
void BM_UnpackFiveHundredMiBOfRandomEntries(benchmark::State& state) { unpackSteps(state, 64, 500ull * 1024 * 1024 / 64, false, true); }
BENCHMARK(BM_UnpackFiveHundredMiBOfRandomEntries)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UnpackHundredThousandEntries(benchmark::State& state) { unpackSteps(state, 100000, 16, false); }
BENCHMARK(BM_UnpackHundredThousandEntries)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UnpackTwoHundredThousandEmptyEntries(benchmark::State& state) { unpackSteps(state, 200000, 0, true); }
BENCHMARK(BM_UnpackTwoHundredThousandEmptyEntries)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
