/*
 * Joins fixed suffixes to one base string kept for the whole run, so a base set by a test shows in
 * the addresses built after it.
 */
#include "src/tallybrook/utils/Path.h"

#include "engine/BuildSettings.h"
#include "src/tallybrook/utils/SafeName.h"

namespace {
std::string& baseSlot() {
    // Handed out by reference, so base() reads the very string that setBaseForTests() replaces.
    static std::string base = buildsettings::kTallyBrookBase;
    return base;
}
}  // namespace

const std::string& Path::base() { return baseSlot(); }

void Path::setBaseForTests(std::string base) {
    baseSlot() = base.empty() ? std::string(buildsettings::kTallyBrookBase) : std::move(base);
}

std::string Path::url() { return base() + "index.php?r="; }

std::optional<std::string> Path::icon(std::string_view uploadId) {
    if (!SafeName::isPlainName(uploadId)) return std::nullopt;
    return base() + "images/uploads/" + std::string(uploadId);
}
