/*
 * Drives the one shared file worker through post, wait and deliver, and checks at which of those
 * steps, and on which thread, a job, its result and its log lines show up. Jobs run on the worker,
 * while results and the jobs' log lines stay back until deliver is called. The fixture empties the
 * log and turns the worker on before each test, then turns it off again. Jobs write into the
 * test's own locals by reference, so those are read only once wait, deliver or a post run in place
 * has finished with them.
 */
#include "platform/FileWork.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/Log.h"

namespace {

struct FileWorkTest : ::testing::Test {
    platform::FileWork& work = platform::fileWork();
    void SetUp() override {
        platform::log().clear();
        work.setBeside(true);
    }
    // This runs when the test body's locals are already gone, and turning the worker off delivers
    // what is left, so a test whose jobs hold references must deliver them itself before it ends.
    void TearDown() override { work.setBeside(false); }
    // Counts whole messages that are equal, so a line told twice (2) fails as surely as one not
    // told at all (0).
    int logged(const std::string& text) const {
        int n = 0;
        for (auto& l : platform::log().lines()) n += l.message == text;
        return n;
    }
};

TEST_F(FileWorkTest, JobsRunInOrderOffTheCallersThreadAndTheirResultsWaitForTheNextDelivery) {
    const auto game = std::this_thread::get_id();
    std::vector<int> ran, told;
    std::atomic<bool> offThread{true};
    // Holds the first job back until all three are posted and the caller has looked at the
    // results. Were a job run inside post, the loop would never end, as the flag is set only
    // further down.
    std::atomic<bool> release{false};
    for (int i = 0; i < 3; ++i)
        work.post(
            [&, i] {
                while (i == 0 && !release) std::this_thread::yield(); // the first job is slow
                // Once false it stays false, so a single job on the caller's thread is enough to
                // fail the check at the end.
                offThread = offThread && std::this_thread::get_id() != game;
                ran.push_back(i);
                platform::log().info("wrote " + std::to_string(i));
            },
            [&, i] { told.push_back(i); });
    // The caller was not held up by the slow job.
    EXPECT_TRUE(told.empty());
    release = true;
    work.wait();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    // The files are there, but nothing was told and nothing logged yet.
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(logged("wrote 0"), 0);
    work.deliver();
    EXPECT_EQ(told, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(offThread);
    ASSERT_EQ(platform::log().lines().size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(platform::log().lines()[i].message, "wrote " + std::to_string(i));
    EXPECT_TRUE(work.idle());
}

TEST_F(FileWorkTest, WorkAskedByAResultIsTheNextDeliverysAndAFailedJobIsLogged) {
    int second = 0;
    // The failing job's result runs all the same, and it posts an empty job with a result of its
    // own. The first delivery leaves that one waiting (second is 0, not idle); the second delivery
    // runs it.
    work.post([] { throw std::runtime_error("disk gone"); }, [&] { work.post({}, [&] { ++second; }); });
    // With no wait before it, the delivery itself has to see the posted job through, or the
    // failure would not be in the log yet.
    work.deliver();
    EXPECT_EQ(logged("A file job failed: disk gone"), 1);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(work.idle());
    work.deliver();
    EXPECT_EQ(second, 1);
}

TEST_F(FileWorkTest, OnceLinesFromTheWorkerAreToldOnce) {
    for (int i = 0; i < 2; ++i)
        work.post([] { platform::log().once(platform::LogLevel::Warning, "full", "the folder is full"); });
    work.deliver();
    EXPECT_EQ(logged("the folder is full"), 1);
}

TEST_F(FileWorkTest, NotBesideTheGameAJobAndItsResultRunAtOnceAndFinishingDeliversWhatWasLeft) {
    bool told = false;
    work.post([] {}, [&] { told = true; });
    work.setBeside(false); // finishes: the result is delivered
    EXPECT_TRUE(told);
    told = false;
    std::thread::id at;
    // Neither wait nor deliver follows: both lambdas must have run, job before result, by the time
    // post returns.
    work.post([&] { at = std::this_thread::get_id(); }, [&] { told = true; });
    EXPECT_TRUE(told);
    EXPECT_EQ(at, std::this_thread::get_id());
}

} // namespace

namespace {

// A large package is freed on the worker: the game hears of it at the next delivery;
// a file that was not there is told so, with no error. The worker's CPU is counted.
TEST_F(FileWorkTest, AFileRemovedBesideTheGameIsToldAtTheNextDelivery) {
    const auto dir = std::filesystem::temp_directory_path() / ("mirage-filework-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    { std::ofstream(dir / "package.zip") << "zip"; }
    // The worker is shared by the whole process and its count may already stand above zero, so
    // only the difference is compared: two removals, two jobs, the missing file's included.
    const auto jobsBefore = work.probe()["jobs"].get<long>();
    std::vector<std::pair<bool, bool>> told; // removed, error
    for (const char* name : {"package.zip", "never-there.zip"})
        platform::removeBeside(dir / name, [&](bool removed, std::error_code ec) { told.push_back({removed, bool(ec)}); });
    EXPECT_TRUE(told.empty());
    work.wait();
    EXPECT_FALSE(std::filesystem::exists(dir / "package.zip"));
    EXPECT_TRUE(told.empty());
    work.deliver();
    EXPECT_EQ(told, (std::vector<std::pair<bool, bool>>{{true, false}, {false, false}}));
    EXPECT_EQ(work.probe()["jobs"].get<long>() - jobsBefore, 2);
    std::filesystem::remove_all(dir);
}

} // namespace
