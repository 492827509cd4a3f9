#pragma once
// The desktop's save dialog: a file chooser program (zenity, else kdialog)
// started with an argument vector, never through a shell, and watched from
// pump() without blocking. Where no chooser runs (none installed, no display,
// or it fails to start) the bytes go straight into the user's pictures folder
// under the suggested name, numbered rather than replacing a file.
//
// One chooser is open at a time; further requests wait their turn. File writes
// happen on a worker thread, and every answer is delivered from pump().

#include <deque>
#include <string>
#include <vector>

#include <sys/types.h>

#include "engine/device/BackgroundWorker.h"
#include "engine/device/SaveDialog.h"
#include "engine/device/UserFolders.h"

namespace engine {

class DesktopSaveDialog : public SaveDialog {
public:
    struct Chooser {
        enum class Kind { Zenity, Kdialog };
        std::string program;  // looked up on PATH unless it holds a "/"
        Kind kind = Kind::Zenity;
    };

    struct Options {
        // Tried in order; empty means always save into the pictures folder.
        std::vector<Chooser> choosers = {{"zenity", Chooser::Kind::Zenity}, {"kdialog", Chooser::Kind::Kdialog}};
        // Start a chooser only when DISPLAY or WAYLAND_DISPLAY is set.
        bool needDisplay = true;
        UserFolderPlaces places;
        std::string title;  // the chooser's window title; empty leaves the program's own
    };

    DesktopSaveDialog();
    explicit DesktopSaveDialog(Options options);
    ~DesktopSaveDialog() override;

    void save(std::vector<std::uint8_t> bytes, std::string suggestedName, Callback callback) override;
    void pump() override;

    // Blocks until no chooser is open and no write is in flight; answers still
    // wait for pump(). For shutdown and tests, never for a frame.
    void waitIdle();
    bool chooserOpen() const { return child_ > 0; }

    // The chooser's arguments for a start folder and name (argv[0] included).
    static std::vector<std::string> chooserArguments(const Chooser& chooser, const std::string& startPath,
                                                     const std::string& title);

private:
    struct Request {
        std::vector<std::uint8_t> bytes;
        std::string name;
        Callback callback;
    };

    void startNext();
    // Tries the choosers from index `from`; falls back when none starts.
    void openChooser(std::size_t from);
    bool chooserAllowed() const;
    void drainOutput();
    void chooserExited(int status);
    void finishChooser();
    void saveToPictures();
    void writeChosen(std::string path);
    void answer(SaveResult result);

    Options options_;
    BackgroundWorker worker_;
    std::deque<Request> queue_;
    bool active_ = false;  // request_ is being served
    Request request_;
    std::size_t chooserIndex_ = 0;
    pid_t child_ = -1;
    int output_ = -1;
    std::string chosen_;
};

}  // namespace engine
