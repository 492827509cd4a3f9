#pragma once
// Offering bytes to the user as a file under a suggested name.
//
// save() returns at once; the answer comes through the callback from pump(),
// which the host calls once per frame (DesktopServices::pump), never inside
// save() itself. The game saves through SaveDialog::current(); the window host
// installs the desktop dialog, a headless run one that writes files without a
// chooser, tests a RecordingSaveDialog. Until one is installed, every request is
// answered with an error and nothing opens a window.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SaveResult {
    bool saved = false;
    std::string path;  // where the bytes went, when saved
    bool cancelled = false;
    std::string error;  // why nothing was saved, when neither saved nor cancelled
};

class SaveDialog {
public:
    using Callback = std::function<void(const SaveResult&)>;

    virtual ~SaveDialog() = default;

    // suggestedName is a file name the user may change; it is made safe first
    // (see suggestedFileName). The callback may be empty.
    virtual void save(std::vector<std::uint8_t> bytes, std::string suggestedName, Callback callback) = 0;
    // Delivers finished answers. Cheap when nothing is pending.
    virtual void pump() {}

    // The suggested name as it will be offered: one safe file name, "picture.jpg"
    // when nothing usable is left.
    static std::string suggestedFileName(std::string_view suggested);

    static SaveDialog& current();
    static void setCurrent(SaveDialog* dialog);  // nullptr restores the refusing default
};

}  // namespace engine
