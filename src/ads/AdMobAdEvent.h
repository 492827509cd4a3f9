#pragma once
// An event of a full-screen ad: the error code of a failure, the amount and type of a reward.

#include <memory>
#include <string>

#include "engine/core/Event.h"

class AdMobAdEvent : public engine::Event {
public:
    explicit AdMobAdEvent(std::string type, int errorCode = 0, double rewardAmount = 0, std::string rewardType = "")
        : engine::Event(std::move(type)),
          errorCode(errorCode),
          rewardAmount(rewardAmount),
          rewardType(std::move(rewardType)) {}
    std::unique_ptr<engine::Event> clone() const override {
        return std::make_unique<AdMobAdEvent>(type(), errorCode, rewardAmount, rewardType);
    }

    int errorCode;
    double rewardAmount;
    std::string rewardType;
};
