#pragma once
// The cross-promotion client's parts (installed-games registry, more-games panel, banner,
// house interstitial) and its library classes.

namespace engine {
class Library;
}

void registerTallyBrookClasses(engine::Library& library);
