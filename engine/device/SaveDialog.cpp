/*
 * Keeps the one installed save dialog for the program and, while there is none, hands out a
 * default that queues each callback in save() and refuses it in a later pump().
 */
#include "engine/device/SaveDialog.h"

#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/device/UserFolders.h"

namespace engine {

namespace {

// Answers every request with an error, from pump() like any dialog.
class NoSaveDialog : public SaveDialog {
public:
    void save(std::vector<std::uint8_t>, std::string suggestedName, Callback callback) override {
        pending_.push_back(std::move(callback));
    }
    void pump() override {
        if (pending_.empty()) return;
        // The queue is emptied before the first callback runs, so a callback that calls save()
        // again adds to a fresh queue and is answered by the next pump().
        auto answers = std::move(pending_);
        pending_.clear();
        for (auto& callback : answers) {
            log("[SaveDialog] not saved: no save dialog installed");
            if (!callback) continue;
            SaveResult result;
            result.error = "no save dialog installed";
            try {
                callback(result);
            } catch (const std::exception& e) {
                log(std::string("[SaveDialog] callback failed: ") + e.what());
            }
        }
    }

private:
    std::vector<Callback> pending_;
};

NoSaveDialog& noSaveDialog() {
    static NoSaveDialog dialog;
    return dialog;
}

SaveDialog* installed = nullptr;

}  // namespace

std::string SaveDialog::suggestedFileName(std::string_view suggested) {
    return UserFolders::safeFileName(suggested, "picture.jpg");
}

SaveDialog& SaveDialog::current() { return installed ? *installed : noSaveDialog(); }

// Only the pointer is kept, so the dialog must stay alive for as long as it is installed.
void SaveDialog::setCurrent(SaveDialog* dialog) { installed = dialog; }

}  // namespace engine
