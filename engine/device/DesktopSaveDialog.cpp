/*
 * Saves bytes to a path picked in an external chooser program, or to the pictures folder when no
 * chooser can run. Requests wait in queue_ and move one at a time into request_, with active_ set
 * until the choice is settled. openChooser spawns the program, pump() polls its pipe and exit
 * status, and chooserExited turns the result into a write, a cancellation or a try with the next
 * chooser. Every outcome passes through worker_, so callbacks run only from pump().
 */
#include "engine/device/DesktopSaveDialog.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"

extern char** environ;

namespace engine {

namespace {

constexpr std::size_t kMaxChooserOutput = 64 * 1024;

std::string describeStatus(int status) {
    if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

}  // namespace

DesktopSaveDialog::DesktopSaveDialog() : DesktopSaveDialog(Options{}) {}

DesktopSaveDialog::DesktopSaveDialog(Options options) : options_(std::move(options)) {}

DesktopSaveDialog::~DesktopSaveDialog() {
    // A chooser left open would outlive the game; it is ours, so end it.
    if (child_ > 0) {
        ::kill(child_, SIGTERM);
        int status = 0;
        // Blocks until the chooser has ended, so that no zombie process remains; a wait
        // interrupted by a signal is repeated.
        while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (output_ >= 0) ::close(output_);
}

std::vector<std::string> DesktopSaveDialog::chooserArguments(const Chooser& chooser, const std::string& startPath,
                                                             const std::string& title) {
    // Each entry becomes one argument with no shell in between, so spaces and quotes in the path
    // or title need no escaping.
    std::vector<std::string> args{chooser.program};
    switch (chooser.kind) {
        case Chooser::Kind::Zenity:
            args.insert(args.end(), {"--file-selection", "--save", "--confirm-overwrite", "--filename=" + startPath});
            if (!title.empty()) args.push_back("--title=" + title);
            break;
        case Chooser::Kind::Kdialog:
            if (!title.empty()) args.insert(args.end(), {"--title", title});
            args.insert(args.end(), {"--getsavefilename", startPath});
            break;
    }
    return args;
}

void DesktopSaveDialog::save(std::vector<std::uint8_t> bytes, std::string suggestedName, Callback callback) {
    queue_.push_back({std::move(bytes), suggestedFileName(suggestedName), std::move(callback)});
    if (!active_) startNext();
}

bool DesktopSaveDialog::chooserAllowed() const {
    if (options_.choosers.empty()) return false;
    if (!options_.needDisplay) return true;
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

void DesktopSaveDialog::startNext() {
    // saveToPictures clears active_ at once, so with no chooser allowed this loop hands the whole
    // queue to the worker. A chooser that opens leaves active_ set and ends the loop.
    while (!active_ && !queue_.empty()) {
        request_ = std::move(queue_.front());
        queue_.pop_front();
        active_ = true;
        if (chooserAllowed()) {
            openChooser(0);
        } else {
            saveToPictures();
        }
    }
}

void DesktopSaveDialog::openChooser(std::size_t from) {
    // Start in the pictures folder when there is one; the chooser would refuse a missing folder.
    std::error_code ec;
    auto folder = UserFolders::pictures(options_.places);
    if (!std::filesystem::is_directory(folder, ec)) folder = UserFolders::home(options_.places);
    const std::string startPath = (folder / request_.name).string();

    for (std::size_t i = from; i < options_.choosers.size(); ++i) {
        const Chooser& chooser = options_.choosers[i];
        auto args = chooserArguments(chooser, startPath, options_.title);
        // These pointers refer into the strings of args, which must stay unchanged until the
        // spawn. The closing null marks the end of the list.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);

        int fds[2];
        // O_CLOEXEC keeps the pipe's own descriptors out of the child, which gets just the copy
        // placed on its standard output. Without a pipe the loop ends and the file goes to the
        // pictures folder.
        if (::pipe2(fds, O_CLOEXEC) != 0) break;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        // Toolkit warnings stay out of the game's terminal.
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int err = ::posix_spawnp(&pid, chooser.program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (err != 0) {
            ::close(fds[0]);
            // ENOENT means the program isn't installed, which is an ordinary case, so it passes
            // without a log line.
            if (err != ENOENT) log("[SaveDialog] could not start " + chooser.program + ": " + std::strerror(err));
            continue;
        }
        ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
        child_ = pid;
        output_ = fds[0];
        chooserIndex_ = i;
        chosen_.clear();
        return;
    }
    saveToPictures();
}

void DesktopSaveDialog::drainOutput() {
    if (output_ < 0) return;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(output_, buffer, sizeof buffer);
        if (n > 0) {
            // The limit is tested before the append, so chosen_ can end up to 4095 bytes above it.
            // Later output is still read but dropped, which keeps the chooser from blocking on a
            // full pipe.
            if (chosen_.size() < kMaxChooserOutput) chosen_.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return;  // EOF or nothing more for now
    }
}

void DesktopSaveDialog::finishChooser() {
    if (output_ >= 0) ::close(output_);
    output_ = -1;
    child_ = -1;
}

void DesktopSaveDialog::pump() {
    if (child_ > 0) {
        drainOutput();
        int status = 0;
        const pid_t done = ::waitpid(child_, &status, WNOHANG);
        if (done == child_) {
            // The chooser may have written between the first drain and its exit, so the pipe is
            // read once more before it is closed.
            drainOutput();
            // Must come before chooserExited, which may open another chooser and set child_ and
            // output_ anew.
            finishChooser();
            chooserExited(status);
        } else if (done < 0 && errno != EINTR) {
            // Someone else reaped it (SIGCHLD set to be ignored): nothing more will come.
            finishChooser();
            chooserExited(-1);
        }
        // Does nothing if chooserExited opened another chooser, since active_ is then still set.
        startNext();
    }
    worker_.pump();
}

void DesktopSaveDialog::waitIdle() {
    while (child_ > 0) {
        int status = 0;
        pid_t done = 0;
        do {
            done = ::waitpid(child_, &status, 0);
        } while (done < 0 && errno == EINTR);
        drainOutput();
        finishChooser();
        chooserExited(done < 0 ? -1 : status);
        // May open a chooser for the next queued request, in which case the loop waits for that
        // one too.
        startNext();
    }
    worker_.waitIdle();
}

void DesktopSaveDialog::chooserExited(int status) {
    const Chooser& chooser = options_.choosers[chooserIndex_];
    // A lost chooser arrives as status -1. Like one ended by a signal it gets code -1, which leads
    // to the next chooser.
    const bool exited = status >= 0 && WIFEXITED(status);
    const int code = exited ? WEXITSTATUS(status) : -1;
    // Choosers print the chosen path and a newline.
    while (!chosen_.empty() && (chosen_.back() == '\n' || chosen_.back() == '\r')) chosen_.pop_back();

    if (code == 0 && !chosen_.empty()) {
        // A relative path would depend on the game's working directory, and a zero byte would cut
        // the name short in system calls.
        if (chosen_.front() != '/' || chosen_.find('\0') != std::string::npos) {
            SaveResult result;
            result.error = chooser.program + " gave an unusable path";
            answer(std::move(result));
        } else {
            writeChosen(std::move(chosen_));
        }
    } else if (code == 0 || code == 1) {
        // Exit code 1, or code 0 without a path, counts as the user cancelling.
        SaveResult result;
        result.cancelled = true;
        answer(std::move(result));
    } else {
        // The chooser could not run here (no usable display, missing libraries): try the next one.
        log("[SaveDialog] " + chooser.program + " failed (" + (status < 0 ? "lost" : describeStatus(status)) + ")");
        // request_ is still intact, so the next chooser serves the same request. With two
        // choosers, a failure of index 1 passes 2, the loop there has nothing to try, and the file
        // goes to the pictures folder.
        openChooser(chooserIndex_ + 1);
    }
}

namespace {

BackgroundWorker::Completion deliver(std::shared_ptr<DesktopSaveDialog::Callback> callback, SaveResult result) {
    return [callback = std::move(callback), result = std::move(result)] {
        if (result.saved) {
            log("[SaveDialog] saved " + result.path);
        } else if (!result.cancelled) {
            log("[SaveDialog] not saved: " + result.error);
        }
        if (*callback) (*callback)(result);
    };
}

}  // namespace

void DesktopSaveDialog::saveToPictures() {
    auto folder = UserFolders::pictures(options_.places);
    auto callback = std::make_shared<Callback>(std::move(request_.callback));
    // Cleared before the file is written, so the next request's chooser can open while the worker
    // is still busy with this one.
    active_ = false;
    worker_.post([callback, folder, name = std::move(request_.name),
                  bytes = std::move(request_.bytes)]() -> BackgroundWorker::Completion {
        SaveResult result;
        if (auto path = UserFolders::writeNewFile(folder, name, bytes, &result.error)) {
            result.saved = true;
            result.path = path->string();
        }
        return deliver(callback, std::move(result));
    });
}

void DesktopSaveDialog::writeChosen(std::string path) {
    auto callback = std::make_shared<Callback>(std::move(request_.callback));
    active_ = false;
    worker_.post(
        [callback, path = std::move(path), bytes = std::move(request_.bytes)]() -> BackgroundWorker::Completion {
            SaveResult result;
            // The user chose this path and confirmed replacing what is there.
            if (AtomicFile::write(path, bytes, &result.error)) {
                result.saved = true;
                result.path = path;
            }
            return deliver(callback, std::move(result));
        });
}

void DesktopSaveDialog::answer(SaveResult result) {
    auto callback = std::make_shared<Callback>(std::move(request_.callback));
    active_ = false;
    // The worker has nothing to do for this answer, but going through it keeps the callback out of
    // the current call and behind the answers of earlier requests.
    worker_.post(
        [callback, result = std::move(result)]() -> BackgroundWorker::Completion { return deliver(callback, result); });
}

}  // namespace engine
