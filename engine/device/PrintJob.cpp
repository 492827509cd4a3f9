/*
 * Keeps the process-wide current print job and supplies a refusing fallback while none is
 * installed. The raw-buffer printPage() packs its rows into an ImageBuffer and passes it to the
 * virtual one; the fallback drops the picture, queues the callback and answers it from pump().
 */
#include "engine/device/PrintJob.h"

#include <cstring>
#include <exception>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

class NoPrintJob : public PrintJob {
public:
    using PrintJob::printPage;
    void printPage(ImageBuffer, std::string, Callback callback) override { pending_.push_back(std::move(callback)); }
    void pump() override {
        if (pending_.empty()) return;
        // Taken out first, so a callback that prints again is queued for the next pump and does
        // not disturb this loop.
        auto answers = std::move(pending_);
        pending_.clear();
        for (auto& callback : answers) {
            log("[PrintJob] not printed: no print service installed");
            if (!callback) continue;
            PrintResult result;
            result.error = "no print service installed";
            try {
                callback(result);
            } catch (const std::exception& e) {
                log(std::string("[PrintJob] callback failed: ") + e.what());
            }
        }
    }

private:
    std::vector<Callback> pending_;
};

NoPrintJob& noPrintJob() {
    static NoPrintJob job;
    return job;
}

PrintJob* installed = nullptr;

}  // namespace

void PrintJob::printPage(int width, int height, const std::uint32_t* argb, int strideBytes, std::string jobName,
                         Callback callback) {
    ImageBuffer image;
    // Bad input leaves the image empty, but the job is still passed on so that its callback is not
    // lost.
    if (width > 0 && height > 0 && argb && strideBytes >= width * 4) {
        image = ImageBuffer(width, height);
        const auto* row = reinterpret_cast<const std::uint8_t*>(argb);
        // The stride is in bytes, hence the byte pointer. With width 3 and stride 16, 12 bytes are
        // copied and 4 skipped.
        for (int y = 0; y < height; ++y, row += strideBytes) {
            std::memcpy(&image.at(0, y), row, std::size_t(width) * 4);
        }
    }
    printPage(std::move(image), std::move(jobName), std::move(callback));
}

PrintJob& PrintJob::current() { return installed ? *installed : noPrintJob(); }

// The job is not owned: it must stay alive until another one, or null, is set.
void PrintJob::setCurrent(PrintJob* job) { installed = job; }

}  // namespace engine
