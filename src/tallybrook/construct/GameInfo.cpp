/*
 * Converts loosely typed server values into a typed game record and back into a map. Numbers pass
 * through one tolerant reader that yields 0 for anything unusable, and missing or null text
 * becomes empty, so a record with gaps still gives a complete GameInfo. Icon dates stay as text
 * and are compared by digit position.
 */
#include "src/tallybrook/construct/GameInfo.h"

#include <cmath>
#include <cstdlib>

namespace {

std::int64_t intOf(const engine::Value* v) {
    if (!v) return 0;
    if (v->isInt()) return v->asInt();
    if (v->isBool()) return v->asBool() ? 1 : 0;
    double d = 0;
    if (v->isDouble()) {
        d = v->asDouble();
    } else if (v->isText()) {
        const std::string& s = v->asText();
        char* end = nullptr;
        d = std::strtod(s.c_str(), &end);
        // The whole text has to be numeric: "12" gives 12, while "12px" stops at the p and gives
        // 0.
        if (s.empty() || end == s.c_str() || *end != '\0') return 0;
    } else {
        return 0;
    }
    // strtod also accepts "inf" and "nan", and casting a double outside the integer's range is
    // undefined, so both are stopped before the cast. The cast then drops the fraction: 3.9
    // becomes 3.
    if (!std::isfinite(d) || std::fabs(d) > 9.0e15) return 0;
    return static_cast<std::int64_t>(d);
}

std::string textOf(const engine::Value* v) {
    if (!v || v->isNull()) return {};
    return v->toText();
}

int digit(const std::string& s, std::size_t i) {
    if (i >= s.size()) return 0;
    const char c = s[i];
    return (c >= '0' && c <= '9') ? c - '0' : 0;
}

}  // namespace

GameInfo GameInfo::fromValue(const engine::Value& v) {
    GameInfo g;
    if (!v.isMap()) return g;
    g.campaign_id = intOf(v.find("campaign_id"));
    g.id_game = intOf(v.find("id_game"));
    g.title = textOf(v.find("title"));
    g.icon_url = textOf(v.find("icon_url"));
    g.icon_last_update = textOf(v.find("icon_last_update"));
    g.market_url = textOf(v.find("market_url"));
    g.featured = intOf(v.find("featured"));
    g.priority = intOf(v.find("priority"));
    const engine::Value* loaded = v.find("icon_loaded");
    // Only a real boolean true counts; the number 1 or the text "true" leaves the flag false.
    g.icon_loaded = loaded && loaded->isBool() && loaded->asBool();
    return g;
}

engine::Value GameInfo::toValue() const {
    engine::ValueMap m;
    m["icon_loaded"] = icon_loaded;
    m["icon_load_try"] = icon_load_try;
    m["icon_load_timer"] = icon_load_timer;
    m["campaign_id"] = static_cast<long long>(campaign_id);
    m["id_game"] = static_cast<long long>(id_game);
    m["title"] = title;
    m["icon_url"] = icon_url;
    m["icon_last_update"] = icon_last_update;
    m["market_url"] = market_url;
    m["featured"] = static_cast<long long>(featured);
    m["priority"] = static_cast<long long>(priority);
    m["icon_bmp"] = engine::Value();
    return engine::Value(std::move(m));
}

std::string GameInfo::key() const { return std::to_string(campaign_id) + "_" + std::to_string(id_game); }

std::int64_t GameInfo::toInt(const engine::Value* v) { return intOf(v); }

bool GameInfo::isNewer(const std::string& fresh, const std::string& old) {
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        const int a = digit(fresh, i);
        const int b = digit(old, i);
        // "0510" against "0430" differs first at index 1, 5 over 4, so it is newer. Both texts
        // need the same zero-padded layout, since "10" against "9" compares 1 with 9 and loses.
        if (a != b) return a > b;
    }
    return false;
}
