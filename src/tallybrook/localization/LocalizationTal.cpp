/*
 * Hands the base localizer a fixed label along with the caller's layout values.
 */
#include "src/tallybrook/localization/LocalizationTal.h"

LocalizationTal::LocalizationTal(int columns, std::string alignment)
    : Localization("[LocalizationTal v1.73]", false, columns, std::move(alignment)) {}
