#include "engine/device/DesktopServices.h"

#include <memory>

#include "engine/device/DesktopPrintJob.h"
#include "engine/device/DesktopSaveDialog.h"
#include "engine/device/NetworkState.h"
#ifdef VAY_HAVE_GIO
#include "engine/device/GioNetworkState.h"
#endif

namespace engine {

namespace {

// Waits for the writes in flight before delivering, so an answer comes with the first
// frame after its request, however slow the disk.
template <class Service>
class Settled final : public Service {
public:
    using Service::Service;
    void pump() override {
        this->waitIdle();
        Service::pump();
    }
};

std::unique_ptr<Settled<DesktopSaveDialog>>& fileSaveDialog() {
    static std::unique_ptr<Settled<DesktopSaveDialog>> dialog;
    return dialog;
}

std::unique_ptr<Settled<DesktopPrintJob>>& filePrintJob() {
    static std::unique_ptr<Settled<DesktopPrintJob>> job;
    return job;
}

}  // namespace

void DesktopServices::pump() {
    SaveDialog::current().pump();
    PrintJob::current().pump();
    NetworkState::pumpCurrent();
}

std::shared_ptr<NetworkState> openDesktopNetworkState() {
#ifdef VAY_HAVE_GIO
    return GioNetworkState::open();
#else
    return nullptr;
#endif
}

void installDesktopServices() {
    static DesktopSaveDialog saveDialog;
    static DesktopPrintJob printJob;
    SaveDialog::setCurrent(&saveDialog);
    PrintJob::setCurrent(&printJob);
    NetworkState::install(openDesktopNetworkState());
}

void installFileServices(const std::filesystem::path& pictures, const std::filesystem::path& documents) {
    DesktopSaveDialog::Options saveOptions;
    saveOptions.choosers.clear();
    saveOptions.places.pictures = pictures;
    DesktopPrintJob::Options printOptions;
    printOptions.usePrinter = false;
    printOptions.places.documents = documents;
    // The old ones finish what they were given before they go.
    uninstallDesktopServices();
    fileSaveDialog() = std::make_unique<Settled<DesktopSaveDialog>>(std::move(saveOptions));
    filePrintJob() = std::make_unique<Settled<DesktopPrintJob>>(std::move(printOptions));
    SaveDialog::setCurrent(fileSaveDialog().get());
    PrintJob::setCurrent(filePrintJob().get());
}

void settleFileServices() {
    if (fileSaveDialog()) fileSaveDialog()->pump();
    if (filePrintJob()) filePrintJob()->pump();
}

RecordingServices installRecordingServices() {
    // Static, so the pointers given to setCurrent() and the references returned outlive this call.
    // A later call gets the same objects back.
    static RecordingSaveDialog saveDialog;
    static RecordingPrintJob printJob;
    saveDialog.clear();
    printJob.clear();
    // Needed besides clear(), which leaves the answer mode alone; the default argument also drops
    // a folder set earlier.
    saveDialog.answerSaved();
    printJob.answerPrinted();
    SaveDialog::setCurrent(&saveDialog);
    PrintJob::setCurrent(&printJob);
    return {saveDialog, printJob};
}

void uninstallDesktopServices() {
    SaveDialog::setCurrent(nullptr);
    PrintJob::setCurrent(nullptr);
    NetworkState::install(nullptr);
}

}  // namespace engine
