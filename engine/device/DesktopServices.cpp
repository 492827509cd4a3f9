#include "engine/device/DesktopServices.h"

#include "engine/device/DesktopPrintJob.h"
#include "engine/device/DesktopSaveDialog.h"
#include "engine/device/NetworkState.h"
#ifdef VAY_HAVE_GIO
#include "engine/device/GioNetworkState.h"
#endif

namespace engine {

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

RecordingServices installRecordingServices() {
    static RecordingSaveDialog saveDialog;
    static RecordingPrintJob printJob;
    saveDialog.clear();
    printJob.clear();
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
