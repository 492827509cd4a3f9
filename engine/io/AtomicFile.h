#pragma once
// Whole-file replacement that never leaves a half-written file behind: the new
// content goes to a temporary file of its own beside the target ("<name>.XXXXXX.vaytmp",
// unique per write, so two writers never share one), is synced, and is then renamed
// over it. A crash before the rename leaves the old file as it was and a stray
// temporary file, which removeStaleTemps() cleans up at a later start.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace engine {

class AtomicFile {
public:
    static constexpr const char* kTempSuffix = ".vaytmp";
    // A temporary file this old is no longer being written by anyone.
    static constexpr std::chrono::seconds kStaleTempAge{60};

    // Creates missing parent folders. On failure `error` (when given) says why.
    static bool write(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                      std::string* error = nullptr);

    // Whether a file name is one of the temporary files write() makes.
    static bool isTempName(const std::string& fileName);
    // Removes the temporary files in `folder` last changed more than `age` ago; answers how many.
    static std::size_t removeStaleTemps(const std::filesystem::path& folder, std::chrono::seconds age = kStaleTempAge);

    // Test seam: make the next writes stop as if the process died after the
    // temporary file was written and before the rename (the temp file stays).
    static void simulateCrashBeforeRename(bool on);
};

}  // namespace engine
