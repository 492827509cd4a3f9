/*
 * Ties RateUsBtn and RateDialog to their library names; ScriptedRatingExtension creates its dialog
 * through the second.
 */
#include "src/ads/RegisterEngagement.h"

#include "engine/library/Library.h"
#include "src/ads/RateDialog.h"
#include "src/ads/RateUsBtn.h"

void registerEngagementClasses(engine::Library& library) {
    library.registerClass<RateUsBtn>(RateUsBtn::LIBRARY_NAME);
    library.registerClass<RateDialog>(RateDialog::LIBRARY_NAME);
}
