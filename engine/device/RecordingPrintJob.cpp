/*
 * Fixes each job's answer when it is submitted, from the mode set at that moment, and holds it
 * until pump() delivers it. Changing the mode later does not affect waiting jobs.
 */
#include "engine/device/RecordingPrintJob.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {

void RecordingPrintJob::printPage(ImageBuffer image, std::string jobName, Callback callback) {
    PrintResult result;
    switch (mode_) {
        case Mode::Printed:
            result.printed = true;
            result.printer = "recorded";
            // Only printed jobs use up a number.
            result.jobId = nextJob_++;
            break;
        case Mode::Cancelled:
            result.cancelled = true;
            break;
        case Mode::Error:
            result.error = error_;
            break;
    }
    pages_.push_back({std::move(image), std::move(jobName)});
    pending_.push_back({std::move(result), std::move(callback)});
}

void RecordingPrintJob::pump() {
    if (pending_.empty()) return;
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& p : due) {
        // Recorded before the callback runs, and also when there is none.
        answers_.push_back(p.result);
        if (!p.callback) continue;
        try {
            p.callback(p.result);
        } catch (const std::exception& e) {
            log(std::string("[PrintJob] callback failed: ") + e.what());
        }
    }
}

// Waiting callbacks are dropped uncalled. The mode, error text and job counter are kept.
void RecordingPrintJob::clear() {
    pages_.clear();
    pending_.clear();
    answers_.clear();
}

}  // namespace engine
