#include "engine/device/DesktopPrintJob.h"

#include <cups/cups.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/core/LateLibrary.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// A private temporary file for the spooler; removed once CUPS has read it.
std::optional<std::filesystem::path> writeTemporaryPdf(const std::vector<std::uint8_t>& bytes, std::string* error) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vayrelle-print-XXXXXX.pdf").string();
    // The 4 is the length of the ".pdf" suffix that mkstemps must leave alone while it replaces
    // the X's before it. The chosen name is written back into pattern.
    const int fd = ::mkstemps(pattern.data(), 4);
    if (fd < 0) {
        *error = std::string("cannot create a temporary file: ") + std::strerror(errno);
        return std::nullopt;
    }
    const std::uint8_t* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // write() may take fewer bytes than asked, so the loop advances by w until nothing is
        // left: if 6 of 10 bytes go out, the next round writes 4. An interrupted call is repeated.
        const ssize_t w = ::write(fd, p, left);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) {
            *error = std::string("cannot write a temporary file: ") + std::strerror(errno);
            ::close(fd);
            ::unlink(pattern.c_str());
            return std::nullopt;
        }
        p += w;
        left -= static_cast<std::size_t>(w);
    }
    ::close(fd);
    return std::filesystem::path(pattern);
}

// libcups (and the network and security libraries it brings) is loaded when a page is first
// printed rather than with the program, so the window's first frame does not wait for it.
struct CupsLibrary {
    decltype(&cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&cupsLastErrorString) lastErrorString = nullptr;
    decltype(&cupsAddOption) addOption = nullptr;
    decltype(&cupsPrintFile) printFile = nullptr;
    decltype(&cupsFreeOptions) freeOptions = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
};

// Null (and a log line) when the library cannot be loaded.
const CupsLibrary* cupsLibrary() {
    return lateTable<CupsLibrary>("libcups.so.2", "[print]", [](LateLibrary& library, CupsLibrary& table) {
        library.bind(table.getNamedDest, "cupsGetNamedDest");
        library.bind(table.lastErrorString, "cupsLastErrorString");
        library.bind(table.addOption, "cupsAddOption");
        library.bind(table.printFile, "cupsPrintFile");
        library.bind(table.freeOptions, "cupsFreeOptions");
        library.bind(table.freeDests, "cupsFreeDests");
    });
}

}  // namespace

DesktopPrintJob::DesktopPrintJob() : DesktopPrintJob(Options{}) {}

DesktopPrintJob::DesktopPrintJob(Options options) : options_(std::move(options)) {
    // From here on the spooler is set, so the task can call it without a check.
    if (!options_.spooler) options_.spooler = &DesktopPrintJob::spoolWithCups;
}

DesktopPrintJob::~DesktopPrintJob() = default;

DesktopPrintJob::SpoolAnswer DesktopPrintJob::spoolWithCups(const std::filesystem::path& pdf,
                                                            const std::string& title) {
    SpoolAnswer answer;
    const CupsLibrary* cups = cupsLibrary();
    if (!cups) {
        answer.problem = "no printing service (libcups could not be loaded)";
        return answer;
    }
    cups_dest_t* dest = cups->getNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest) {
        const char* why = cups->lastErrorString();
        answer.problem = std::string("no default printer") + (why && *why ? std::string(" (") + why + ")" : "");
        return answer;
    }
    // The destination's own options (an lpoptions instance) come with it.
    cups_option_t* options = nullptr;
    int count = 0;
    for (int i = 0; i < dest->num_options; ++i) {
        count = cups->addOption(dest->options[i].name, dest->options[i].value, count, &options);
    }
    const int job = cups->printFile(dest->name, pdf.c_str(), title.c_str(), count, options);
    answer.printer = dest->name;
    cups->freeOptions(count, options);
    cups->freeDests(1, dest);
    if (job <= 0) {
        const char* why = cups->lastErrorString();
        answer.problem =
            "printer " + answer.printer + " refused the job" + (why && *why ? std::string(": ") + why : "");
        return answer;
    }
    answer.printed = true;
    answer.jobId = job;
    return answer;
}

void DesktopPrintJob::printPage(ImageBuffer image, std::string jobName, Callback callback) {
    const Paper paper = options_.paper ? *options_.paper : PdfPage::paperFromEnvironment();
    const auto documents = UserFolders::documents(options_.places);
    auto shared = std::make_shared<Callback>(std::move(callback));
    // A std::function must be copyable; sharing the picture lets the task be copied without
    // copying pixels.
    auto picture = std::make_shared<ImageBuffer>(std::move(image));
    worker_.post(
        [this, shared, picture, paper, documents, jobName = std::move(jobName)]() -> BackgroundWorker::Completion {
            PrintResult result;
            auto bytes = PdfPage::render(*picture, paper, jobName, &result.error);
            if (!bytes.empty()) {
                if (options_.usePrinter) {
                    if (auto temp = writeTemporaryPdf(bytes, &result.detail)) {
                        SpoolAnswer spooled = options_.spooler(*temp, jobName);
                        std::error_code ec;
                        // The temporary file goes whether or not the page was printed. The
                        // error_code form matters: a throw here would end the task, and the
                        // callback would never be called.
                        std::filesystem::remove(*temp, ec);
                        result.printed = spooled.printed;
                        result.printer = spooled.printer;
                        result.jobId = spooled.jobId;
                        if (!spooled.printed) result.detail = spooled.problem;
                    }
                } else {
                    result.detail = "printing is off";
                }
                // Three cases arrive here: printing is off, the temporary file failed, or the
                // spooler didn't print. In each, detail holds the reason, and error is left for a
                // failure to keep the PDF.
                if (!result.printed) {
                    const auto name = UserFolders::safeFileName(jobName + ".pdf", "print.pdf");
                    if (auto path = UserFolders::writeNewFile(documents, name, bytes, &result.error)) {
                        result.savedPdf = true;
                        result.path = path->string();
                    }
                }
            }
            return [shared, result] {
                if (result.printed) {
                    log("[PrintJob] sent to " + result.printer + " as job " + std::to_string(result.jobId));
                } else if (result.savedPdf) {
                    log("[PrintJob] not printed (" + result.detail + "); kept as " + result.path);
                } else {
                    log("[PrintJob] not printed: " + result.error);
                }
                if (*shared) (*shared)(result);
            };
        });
}

void DesktopPrintJob::pump() { worker_.pump(); }

}  // namespace engine
