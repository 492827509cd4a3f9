/*
 * Makes one save dialog and one print job the current pair for the whole process, either the
 * desktop ones or recording doubles, and passes the frame's pump on to whichever are current.
 */
#include "engine/device/DesktopServices.h"

#include "engine/device/DesktopPrintJob.h"
#include "engine/device/DesktopSaveDialog.h"

namespace engine {

void DesktopServices::pump() {
    SaveDialog::current().pump();
    PrintJob::current().pump();
}

void installDesktopServices() {
    static DesktopSaveDialog saveDialog;
    static DesktopPrintJob printJob;
    SaveDialog::setCurrent(&saveDialog);
    PrintJob::setCurrent(&printJob);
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
}

}  // namespace engine
