/*
 * Settles each save's outcome inside save(), including the file write when a folder is set, and
 * holds the result until pump() delivers it. The offer is recorded at once, the answer only on
 * delivery.
 */
#include "engine/device/RecordingSaveDialog.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"

namespace engine {

void RecordingSaveDialog::save(std::vector<std::uint8_t> bytes, std::string suggestedName, Callback callback) {
    Offer offer{std::move(bytes), std::move(suggestedName), {}};
    // Reads the name from offer, since the parameter has been moved from.
    offer.offeredName = suggestedFileName(offer.suggestedName);
    SaveResult result;
    switch (mode_) {
        case Mode::Saved:
            if (folder_.empty()) {
                result.saved = true;
                result.path = offer.offeredName;
            } else {
                const auto path = folder_ / offer.offeredName;
                // Written here and now, so the file exists before the callback runs. A path is
                // reported only on success.
                result.saved = AtomicFile::write(path, offer.bytes, &result.error);
                if (result.saved) result.path = path.string();
            }
            break;
        case Mode::Cancelled:
            result.cancelled = true;
            break;
        case Mode::Error:
            result.error = error_;
            break;
    }
    // Moved last, because the cases above still use its bytes and name.
    offers_.push_back(std::move(offer));
    pending_.push_back({std::move(result), std::move(callback)});
}

void RecordingSaveDialog::pump() {
    if (pending_.empty()) return;
    // Emptied before any callback runs, so a save() made from one waits for the next pump.
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& p : due) {
        answers_.push_back(p.result);
        if (!p.callback) continue;
        try {
            p.callback(p.result);
        } catch (const std::exception& e) {
            log(std::string("[SaveDialog] callback failed: ") + e.what());
        }
    }
}

void RecordingSaveDialog::answerSaved(std::filesystem::path folder) {
    mode_ = Mode::Saved;
    // Calling without a folder clears an earlier one, after which save() writes nothing.
    folder_ = std::move(folder);
}

void RecordingSaveDialog::answerCancelled() { mode_ = Mode::Cancelled; }

void RecordingSaveDialog::answerError(std::string message) {
    mode_ = Mode::Error;
    error_ = std::move(message);
}

// Drops waiting callbacks uncalled; the mode, folder and error text stay.
void RecordingSaveDialog::clear() {
    offers_.clear();
    pending_.clear();
    answers_.clear();
}

}  // namespace engine
