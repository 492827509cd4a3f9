#pragma once
// The desktop services that answer between frames (the save dialog, the
// print job and the network state), installed together and pumped together. The host calls pump()
// once per frame from its loop; it costs next to nothing when nothing waits.

#include <filesystem>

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

// Headless runs of the game binary: files, no chooser and no printer. A saved
// picture goes into `pictures`, a printed page as a PDF into `documents` (empty:
// the user's own folders), under the name the game suggests, never replacing a
// file. Each answer comes with the first frame after its request, however slow
// the disk, so a run's frames never depend on it.
void installFileServices(const std::filesystem::path& pictures, const std::filesystem::path& documents);
// Waits until every file asked for has been written, and delivers the answers
// (at the end of a run, before the process exits).
void settleFileServices();

struct RecordingServices {
    RecordingSaveDialog& saveDialog;
    RecordingPrintJob& printJob;
};
// Tests: recording doubles, cleared on every call.
RecordingServices installRecordingServices();

// Back to the refusing defaults.
void uninstallDesktopServices();

}  // namespace engine
