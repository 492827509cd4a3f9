#pragma once
// Whole-file replacement that never leaves a half-written file behind: the new
// content goes to a temporary file beside the target, is synced, and is then
// renamed over it. A crash before the rename leaves the old file as it was.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace engine {

class AtomicFile {
public:
    // Creates missing parent folders. On failure `error` (when given) says why.
    static bool write(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                      std::string* error = nullptr);

    // The temporary file used for `target`; a stray one is simply overwritten.
    static std::filesystem::path tempPathFor(const std::filesystem::path& target);

    // Test seam: make the next writes stop as if the process died after the
    // temporary file was written and before the rename (the temp file stays).
    static void simulateCrashBeforeRename(bool on);
};

}  // namespace engine
