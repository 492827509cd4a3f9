#pragma once

namespace engine {
class Library;
}

// The ad folder's library classes (the pre-interstitial overlay "Loading").
void registerAdsClasses(engine::Library& library);
