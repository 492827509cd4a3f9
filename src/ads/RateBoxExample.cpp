#include "src/ads/RateBoxExample.h"

#include "engine/core/Log.h"

RateBoxExample::RateBoxExample(std::string, std::string, std::string, std::string, std::string, std::string, int, int,
                               int, int) {
    engine::log("[RateBox] RateBox is not supported on this platform (not android or ios!)");
}

RateBoxExample::~RateBoxExample() {
    if (ins == this) ins = nullptr;
}
