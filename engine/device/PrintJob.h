#pragma once
// Printing one page showing a picture.
//
// printPage() returns at once; the answer comes through the callback from
// pump(), which the host calls once per frame (DesktopServices::pump), never
// inside printPage() itself. The game prints through PrintJob::current(); the
// host installs the desktop job, tests a RecordingPrintJob. Until one is
// installed, every job is answered with an error and nothing is printed.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/media/ImageBuffer.h"

namespace engine {

struct PrintResult {
    bool printed = false;  // handed to a printer
    std::string printer;
    int jobId = 0;
    bool savedPdf = false;  // no printer took it: the page was kept as a PDF at path
    std::string path;
    bool cancelled = false;
    std::string error;   // why nothing was printed or kept, when that is the outcome
    std::string detail;  // what the printer side said when it did not take the page
};

class PrintJob {
public:
    using Callback = std::function<void(const PrintResult&)>;

    virtual ~PrintJob() = default;

    // image is premultiplied ARGB32 (as Cairo and ImageBuffer keep it) and is
    // printed whole on one page. jobName names the job (and the PDF kept when
    // there is no printer). The callback may be empty.
    virtual void printPage(ImageBuffer image, std::string jobName, Callback callback) = 0;
    // A raw buffer of premultiplied ARGB32 rows, copied before the call returns.
    void printPage(int width, int height, const std::uint32_t* argb, int strideBytes, std::string jobName,
                   Callback callback);
    // Delivers finished answers. Cheap when nothing is pending.
    virtual void pump() {}

    static PrintJob& current();
    static void setCurrent(PrintJob* job);  // nullptr restores the refusing default
};

}  // namespace engine
