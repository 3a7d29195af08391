#pragma once
// File work that runs beside the game: one worker takes the jobs in the order
// they were asked, so each file's write, sync and rename keep their order and
// one writer touches the documents. What a job says (its result, its log
// lines) reaches the game on the game's thread at the start of the next frame,
// however quick the worker was, so a headless run stays the same frame for
// frame. Off (the default, as in unit tests), a job runs at once.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

namespace platform {

class FileWork {
public:
    static FileWork& instance();
    ~FileWork();

    void setBeside(bool on);
    bool beside() const { return beside_; }

    // `work` runs on the worker (it must not touch the game); `done`, when
    // given, runs on the game's thread when the result is delivered.
    void post(std::function<void()> work, std::function<void()> done = {});
    // Waits until every job asked so far has run, so a read sees the files as
    // written; the results wait for `deliver`.
    void wait();
    // Waits as `wait` does, then hands over the results in the order asked.
    // Without `waitForAll`, hands over only the jobs that have run (up to the
    // first that has not), where no run has to repeat frame for frame.
    void deliver(bool waitForAll = true);
    // How long the last `deliver` waited for the worker.
    double waitedMs() const { return waitedMs_; }
    // Jobs asked so far, beside the game or not (a frame that asks one is a saving frame).
    unsigned long long posted() const { return posted_; }
    // The worker's CPU time on the jobs it ran, in all and the longest job:
    // what the file work takes from the next frames on a phone's few cores.
    // {jobs, cpuMs, worstCpuMs}
    nlohmann::json probe() const;
    // Delivers everything and stops the worker (at the app's exit).
    void finish();
    bool idle() const;

private:
    struct Job;
    void run();
    void drain(std::unique_lock<std::mutex>& lock);

    bool beside_ = false;
    std::thread worker_;
    std::thread::id workerId_{};
    mutable std::mutex mutex_;
    std::condition_variable wake_, ran_;
    std::deque<std::shared_ptr<Job>> jobs_; // asked, in order; done or not
    size_t next_ = 0;                       // the first job the worker has not taken
    bool stopping_ = false;
    double waitedMs_ = 0;
    unsigned long long posted_ = 0, jobsRun_ = 0; // jobsRun_ and the CPU figures under mutex_
    double cpuMs_ = 0, worstCpuMs_ = 0;
};

inline FileWork& fileWork() { return FileWork::instance(); }

// Removes a file on the worker (freeing a large one takes the file system a
// while); `done` gets whether it was there and any error, on the game's thread.
void removeBeside(const std::filesystem::path& file, std::function<void(bool removed, std::error_code error)> done);

} // namespace platform
