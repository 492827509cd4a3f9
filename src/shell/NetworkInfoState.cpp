#include "src/shell/NetworkInfoState.h"

#include "src/ads/AdMobAsV3.h"

NetworkInfoState::NetworkInfoState(std::shared_ptr<AdMobAsV3> adMob) : adMob_(adMob) {}
