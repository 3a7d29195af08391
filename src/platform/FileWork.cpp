/*
 * Queues closures for one worker thread and later runs their callbacks on the thread that calls
 * deliver. post appends a job to jobs_ and starts the worker when none is there, run takes jobs by
 * the index next_, and deliver pops the finished ones from the front. mutex_ guards the queue,
 * stopping_ and the figures of the jobs run; wake_ tells the worker of work, ran_ tells a waiting
 * caller of progress.
 */
#include "platform/FileWork.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <vector>

#include <time.h>

#include "platform/Log.h"

namespace platform {

// The worker fills lines without the lock; deliver reads them only after seeing ran set under
// mutex_, which hands the list from one thread to the other.
struct FileWork::Job {
    std::function<void()> work, done;
    std::vector<Log::Held> lines;
    bool ran = false;
};

FileWork& FileWork::instance() {
    static FileWork work;
    return work;
}

FileWork::~FileWork() {
    {
        std::unique_lock lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void FileWork::setBeside(bool on) {
    // Queued jobs finish first, so a job that runs at once afterwards cannot overtake them.
    if (!on) finish();
    beside_ = on;
}

namespace {
// An exception leaving the thread function would end the process, so it becomes a held line. Both
// handlers fall through to the call that takes the list back from Log.
void runHolding(std::function<void()>& work, std::vector<Log::Held>& lines) {
    Log::holdOnThisThread(&lines);
    try {
        work();
    } catch (const std::exception& e) {
        lines.push_back({LogLevel::Warning, "", std::string("A file job failed: ") + e.what()});
    } catch (...) {
        lines.push_back({LogLevel::Warning, "", "A file job failed"});
    }
    Log::holdOnThisThread(nullptr);
}
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}
} // namespace

void FileWork::post(std::function<void()> work, std::function<void()> done) {
    ++posted_;
    if (!beside_) {
        if (work) work();
        if (done) done();
        return;
    }
    auto job = std::make_shared<Job>();
    job->work = std::move(work);
    job->done = std::move(done);
    {
        std::unique_lock lock(mutex_);
        jobs_.push_back(std::move(job));
        if (!worker_.joinable()) {
            // finish leaves this set, and a new worker would then stop as soon as the queue is
            // empty. The new thread first waits for mutex_, held here, so workerId_ is set before
            // a job runs.
            stopping_ = false;
            worker_ = std::thread([this] { run(); });
            workerId_ = worker_.get_id();
        }
    }
    wake_.notify_one();
}

void FileWork::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || next_ < jobs_.size(); });
        if (next_ >= jobs_.size()) return; // stopping with nothing left
        auto job = jobs_[next_++];
        lock.unlock();
        const double from = threadCpuMs();
        if (job->work) runHolding(job->work, job->lines);
        const double cpu = threadCpuMs() - from;
        lock.lock();
        ++jobsRun_;
        cpuMs_ += cpu;
        worstCpuMs_ = std::max(worstCpuMs_, cpu);
        job->ran = true;
        ran_.notify_all();
    }
}

void FileWork::drain(std::unique_lock<std::mutex>& lock) {
    // One worker runs the jobs in order, so once the last has run, those before it have too.
    ran_.wait(lock, [&] { return jobs_.empty() || jobs_.back()->ran; });
}

void FileWork::wait() {
    // The worker's own job never waits for itself.
    if (std::this_thread::get_id() == workerId_) return;
    std::unique_lock lock(mutex_);
    drain(lock);
}

void FileWork::deliver(bool waitForAll) {
    waitedMs_ = 0;
    if (std::this_thread::get_id() == workerId_) return;
    // Empty, it takes nothing from the heap: most frames finish no job.
    std::vector<std::shared_ptr<Job>> finished;
    {
        std::unique_lock lock(mutex_);
        if (waitForAll) {
            const auto from = std::chrono::steady_clock::now();
            drain(lock);
            waitedMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
        }
        while (!jobs_.empty() && jobs_.front()->ran) {
            finished.push_back(std::move(jobs_.front()));
            jobs_.pop_front();
            // Popping the front shifts the queue: with two jobs taken and one popped, next_ goes
            // from 2 to 1 and still names the same job.
            --next_;
        }
    }
    // A result may ask for more work; that is the next frame's.
    for (auto& job : finished) {
        log().writeHeld(job->lines);
        if (job->done) job->done();
    }
}

// A done callback may post again, so delivery repeats until the queue is empty, and only then is
// the worker stopped.
void FileWork::finish() {
    while (!idle()) deliver();
    {
        std::unique_lock lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    workerId_ = {};
}

nlohmann::json FileWork::probe() const {
    std::unique_lock lock(mutex_);
    return {{"jobs", jobsRun_}, {"cpuMs", cpuMs_}, {"worstCpuMs", worstCpuMs_}};
}

bool FileWork::idle() const {
    std::unique_lock lock(mutex_);
    return jobs_.empty();
}

void removeBeside(const std::filesystem::path& file, std::function<void(bool removed, std::error_code error)> done) {
    auto outcome = std::make_shared<std::pair<bool, std::error_code>>();
    fileWork().post([file, outcome] { outcome->first = std::filesystem::remove(file, outcome->second); },
                    [outcome, done = std::move(done)] {
                        if (done) done(outcome->first, outcome->second);
                    });
}

} // namespace platform
