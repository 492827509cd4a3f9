#pragma once
// One worker thread for slow desktop calls (disk syncs, the print system) whose
// answers must reach the game between frames. A task runs on the worker and
// returns the completion to run on the main thread; pump() runs the finished
// completions, so no callback ever fires inside the call that caused it.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class BackgroundWorker {
public:
    using Completion = std::function<void()>;
    using Task = std::function<Completion()>;

    BackgroundWorker() = default;
    ~BackgroundWorker();
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    // Tasks run one at a time, in the order posted. The thread starts on first use.
    void post(Task task);
    // Main thread: runs the completions of finished tasks. An exception in one is
    // logged and does not stop the others.
    void pump();
    // Blocks until every posted task has finished (not until its completion ran).
    // For orderly shutdown and tests; never called from a frame.
    void waitIdle();
    bool busy() const;

private:
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Task> tasks_;
    std::vector<Completion> done_;
    bool running_ = false;  // a task is executing
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace engine
