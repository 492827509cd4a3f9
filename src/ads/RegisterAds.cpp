/*
 * Makes Loading creatable by its library name in the given library.
 */
#include "src/ads/RegisterAds.h"

#include "engine/library/Library.h"
#include "src/ads/Loading.h"

void registerAdsClasses(engine::Library& library) { library.registerClass<Loading>(Loading::LIBRARY_NAME); }
