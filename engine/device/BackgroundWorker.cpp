/*
 * Runs posted tasks one by one on a single thread and hands their completions to the thread that
 * calls pump(). The worker takes a task from tasks_, and the completion it returns waits in done_
 * until pump() collects the batch. mutex_ guards both queues and the two flags, and is released
 * while a task or completion runs. The destructor lets queued tasks finish but drops completions
 * not yet pumped.
 */
#include "engine/device/BackgroundWorker.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine {

BackgroundWorker::~BackgroundWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void BackgroundWorker::post(Task task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        // Started under the lock, so two threads posting at once can't both create it.
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void BackgroundWorker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
        // Tasks already posted still run on shutdown: a half-done save is worse than a late exit.
        if (tasks_.empty()) return;
        Task task = std::move(tasks_.front());
        tasks_.pop_front();
        running_ = true;
        lock.unlock();
        Completion completion;
        try {
            completion = task();
        } catch (const std::exception& e) {
            std::string what = e.what();
            // The text is copied because the exception is gone by the time pump() logs it.
            completion = [what] { log("[Desktop] background task failed: " + what); };
        } catch (...) {
            completion = [] { log("[Desktop] background task failed"); };
        }
        lock.lock();
        running_ = false;
        if (completion) done_.push_back(std::move(completion));
        if (tasks_.empty()) idle_.notify_all();
    }
}

void BackgroundWorker::pump() {
    // Answers are rare; the common empty frame costs one uncontended lock.
    std::vector<Completion> delivering;
    {
        std::lock_guard lock(mutex_);
        if (done_.empty()) return;
        // Taking the batch out first lets a completion call post() without deadlock; completions
        // that arrive meanwhile wait for the next pump().
        delivering.swap(done_);
    }
    for (auto& completion : delivering) {
        try {
            completion();
        } catch (const std::exception& e) {
            log(std::string("[Desktop] callback failed: ") + e.what());
        } catch (...) {
            log("[Desktop] callback failed");
        }
    }
}

void BackgroundWorker::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return tasks_.empty() && !running_; });
}

bool BackgroundWorker::busy() const {
    std::lock_guard lock(mutex_);
    return running_ || !tasks_.empty() || !done_.empty();
}

}  // namespace engine
