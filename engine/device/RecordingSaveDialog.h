#pragma once
// A save dialog for tests: records what was offered and
// answers as told, from pump() like the desktop one. Nothing opens on screen.
//
// Answers: saved (the default; with a folder set the bytes are written there
// under the offered name, replacing a file, and its path reported; without one
// nothing is written and the path is the bare name), cancelled, or an error.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/device/SaveDialog.h"

namespace engine {

class RecordingSaveDialog : public SaveDialog {
public:
    struct Offer {
        std::vector<std::uint8_t> bytes;
        std::string suggestedName;  // as the game gave it
        std::string offeredName;    // as the dialog showed it (made safe)
    };

    void save(std::vector<std::uint8_t> bytes, std::string suggestedName, Callback callback) override;
    void pump() override;

    void answerSaved(std::filesystem::path folder = {});
    void answerCancelled();
    void answerError(std::string message);

    const std::vector<Offer>& offers() const { return offers_; }
    const std::vector<SaveResult>& answers() const { return answers_; }  // in the order delivered
    std::size_t pending() const { return pending_.size(); }
    void clear();

private:
    enum class Mode { Saved, Cancelled, Error };
    struct Pending {
        SaveResult result;
        Callback callback;
    };

    Mode mode_ = Mode::Saved;
    std::filesystem::path folder_;
    std::string error_;
    std::vector<Offer> offers_;
    std::vector<Pending> pending_;
    std::vector<SaveResult> answers_;
};

}  // namespace engine
