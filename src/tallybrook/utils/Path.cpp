/*
 * Builds the service's addresses by appending to one base string, which is shared by the whole
 * process and which tests may replace. Picture ids of each accepted type are turned into text
 * first and then pass the same plain-name check, so a refused id yields no address.
 */
#include "src/tallybrook/utils/Path.h"

#include <cmath>

#include "engine/BuildSettings.h"
#include "engine/core/Value.h"
#include "src/tallybrook/utils/SafeName.h"

namespace {
std::string& baseSlot() {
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

std::optional<std::string> Path::icon(const engine::Value* uploadId) {
    if (!uploadId) return std::nullopt;
    if (uploadId->isText()) return icon(uploadId->asText());
    if (uploadId->isInt() && uploadId->asInt() >= 0) return icon(std::to_string(uploadId->asInt()));
    if (uploadId->isDouble()) {
        // JSON numbers may arrive as doubles: only a whole, non-negative one is an id.
        const double d = uploadId->asDouble();
        // Below 9.0e15, just under 2^53, a double still holds whole numbers exactly and the cast
        // cannot overflow: 42.0 becomes "42", while 42.5 gives nothing.
        if (std::isfinite(d) && d >= 0 && d < 9.0e15 && std::floor(d) == d)
            return icon(std::to_string(static_cast<long long>(d)));
    }
    return std::nullopt;
}
