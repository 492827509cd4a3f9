#pragma once
// One banner icon: a game of a banner set with its picture, tapped to follow the game out.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Value.h"
#include "engine/display/Sprite.h"

class Frame1 : public engine::Sprite {
public:
    Frame1(const engine::Value& game, double size);
    void startLoading();

    const std::string& game_id() const { return gameId_; }
    const std::string& campaign_id() const { return campaignId_; }
    const engine::Value& game() const { return game_; }
    // Sizes the arrived picture to size × size.
    void setPictureSize(double size);
    std::shared_ptr<engine::Sprite> holder() const { return holder_; }

private:
    void onRelease(engine::Event& event);

    engine::Value game_;
    std::string gameId_, campaignId_;
    std::int64_t masterId_ = 0;
    double size_ = 140;
    std::shared_ptr<engine::Sprite> holder_;
};
