#pragma once
// The desktop services that answer between frames (the save dialog, the
// print job and the network state), installed together and pumped together. The host calls pump()
// once per frame from its loop; it costs next to nothing when nothing waits.

#include "engine/device/RecordingPrintJob.h"
#include "engine/device/RecordingSaveDialog.h"

namespace engine {

class DesktopServices {
public:
    // Delivers the answers of the current save dialog and print job.
    static void pump();
};

// The game binary: a real file chooser (or the pictures folder), the system printer and
// the system's network monitor.
void installDesktopServices();

struct RecordingServices {
    RecordingSaveDialog& saveDialog;
    RecordingPrintJob& printJob;
};
// Headless runs and tests: recording doubles, cleared on every call.
RecordingServices installRecordingServices();

// Back to the refusing defaults.
void uninstallDesktopServices();

}  // namespace engine
