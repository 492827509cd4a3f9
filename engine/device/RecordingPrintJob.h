#pragma once
// A print job for tests: records every page and answers as
// told (printed on "recorded", cancelled, or an error), from pump() like the
// desktop one. Nothing reaches a printer.

#include <string>
#include <vector>

#include "engine/device/PrintJob.h"

namespace engine {

class RecordingPrintJob : public PrintJob {
public:
    struct Page {
        ImageBuffer image;
        std::string jobName;
    };

    using PrintJob::printPage;
    void printPage(ImageBuffer image, std::string jobName, Callback callback) override;
    void pump() override;

    void answerPrinted() { mode_ = Mode::Printed; }
    void answerCancelled() { mode_ = Mode::Cancelled; }
    void answerError(std::string message) {
        mode_ = Mode::Error;
        error_ = std::move(message);
    }

    const std::vector<Page>& pages() const { return pages_; }
    const std::vector<PrintResult>& answers() const { return answers_; }  // in the order delivered
    std::size_t pending() const { return pending_.size(); }
    void clear();

private:
    enum class Mode { Printed, Cancelled, Error };
    struct Pending {
        PrintResult result;
        Callback callback;
    };

    Mode mode_ = Mode::Printed;
    std::string error_;
    int nextJob_ = 1;
    std::vector<Page> pages_;
    std::vector<Pending> pending_;
    std::vector<PrintResult> answers_;
};

}  // namespace engine
