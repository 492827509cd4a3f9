#pragma once
// The desktop's print job: the picture is laid out on one page as a PDF and
// sent to the system's default printer through CUPS. With no default printer,
// or when the print system does not take the job, the PDF is kept in the user's
// documents folder as "<jobName>.pdf" (numbered rather than replacing a file)
// and its path reported.
//
// Rendering and every CUPS call run on a worker thread (CUPS blocks on its
// server); answers are delivered from pump().

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/device/BackgroundWorker.h"
#include "engine/device/PdfPage.h"
#include "engine/device/PrintJob.h"
#include "engine/device/UserFolders.h"

namespace engine {

class DesktopPrintJob : public PrintJob {
public:
    // What the printer side did with a PDF file. Runs on the worker thread.
    struct SpoolAnswer {
        bool printed = false;
        std::string printer;
        int jobId = 0;
        std::string problem;  // when not printed: no default printer, server unreachable, refused
    };
    using Spooler = std::function<SpoolAnswer(const std::filesystem::path& pdf, const std::string& title)>;

    struct Options {
        // Empty: the system's default printer through CUPS.
        Spooler spooler;
        // False: never ask the print system; every page is kept as a PDF.
        bool usePrinter = true;
        UserFolderPlaces places;
        // Empty: by the locale.
        std::optional<Paper> paper;
    };

    DesktopPrintJob();
    explicit DesktopPrintJob(Options options);
    ~DesktopPrintJob() override;

    using PrintJob::printPage;
    void printPage(ImageBuffer image, std::string jobName, Callback callback) override;
    void pump() override;

    // Blocks until every job has been rendered and spooled or kept; answers
    // still wait for pump(). For shutdown and tests, never for a frame.
    void waitIdle() { worker_.waitIdle(); }

    // The default destination of CUPS, with its own options.
    static SpoolAnswer spoolWithCups(const std::filesystem::path& pdf, const std::string& title);

private:
    Options options_;
    BackgroundWorker worker_;
};

}  // namespace engine
