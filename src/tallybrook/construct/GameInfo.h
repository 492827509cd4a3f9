#pragma once
// One entry of the more-games list: what the server said about a game, and where its icon is.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Value.h"
#include "engine/net/WebResult.h"

namespace engine {
class BitmapData;
}

struct GameInfo {
    std::int64_t campaign_id = 0;
    std::int64_t id_game = 0;
    std::string title;
    std::string icon_url;
    std::string icon_last_update;
    std::string market_url;
    std::int64_t featured = 0;
    std::int64_t priority = 0;
    bool icon_loaded = false;
    int icon_load_try = 0;
    int icon_load_timer = 0;
    std::shared_ptr<engine::BitmapData> icon_bmp;
    // The running icon download, 0 when none.
    engine::WebHandle loader = 0;

    // From a server entry or a cached info file (whose try, timer and picture are ignored).
    static GameInfo fromValue(const engine::Value& v);
    // The record as the info file and the click report take it (icon_bmp always null).
    engine::Value toValue() const;
    // campaign_id + "_" + id_game.
    std::string key() const;

    // A server value as an integer: numbers truncate, numeric texts parse, else 0.
    static std::int64_t toInt(const engine::Value* v);

    // Whether `fresh` is a newer icon date than `old`: digit by digit over fresh's length, a
    // non-digit or a missing position counting as 0; the first difference decides.
    static bool isNewer(const std::string& fresh, const std::string& old);
};
