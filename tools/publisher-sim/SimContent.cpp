/*
 * Builds the JSON texts of the cross-promotion service from one fixed table of games. Small
 * helpers return json values for the list of games, the banner set and the interstitial, and the
 * functions at the end nest these and dump them to text. Nothing here changes between calls: the
 * caller passes the rotation in, so equal arguments give equal text and calls from several threads
 * do not disturb each other. The picture names written here must keep the shapes that imageFor in
 * SimPictures.cpp recognises, so change both together.
 */
#include "SimContent.h"

#include <nlohmann/json.hpp>

#include <array>

namespace pubsim {

namespace {

using nlohmann::json;

// One row of the catalogue. The order of the rows matters: bannerSet cuts its sets by position and
// gameById falls back on the first row.
struct Game {
    int gameId;
    int campaignId;
    const char* title;
    const char* package;
    const char* key;  // the game key the game gives the service
    int featured;
    int priority;
    const char* iconUpdate;
};

// The publisher's other games; invented for the simulator.
constexpr std::array<Game, 9> kCatalogue{{
    {101, 7, "Pet Vet Clinic", "air.com.quorvane.petvet", "3f9a1c2e7b4d4e0f9a8b6c5d4e3f2a1b", 1, 1, "21-05-01"},
    {102, 7, "Cupcake Bakery", "air.com.quorvane.cupcakes", "8c1d2e3f4a5b6c7d8e9f0a1b2c3d4e5f", 0, 2, "21-04-30"},
    {103, 8, "Hair Salon Star", "air.com.quorvane.hairsalon", "0a1b2c3d4e5f60718293a4b5c6d7e8f9", 1, 3, "21-06-12"},
    {104, 9, "Tooth Fairy Dentist", "air.com.quorvane.dentist", "f0e1d2c3b4a5968778695a4b3c2d1e0f", 0, 4, "20-11-03"},
    {105, 9, "Pony Stable Care", "air.com.quorvane.ponystable", "1234abcd5678ef901234abcd5678ef90", 0, 5, "21-02-14"},
    {106, 10, "Ice Cream Truck", "air.com.quorvane.icecream", "9e8d7c6b5a4f3e2d1c0b9a8f7e6d5c4b", 1, 6, "21-07-01"},
    {107, 10, "Princess Makeover", "air.com.quorvane.princess", "5a5b5c5d5e5f50515253545556575859", 0, 7, "21-03-22"},
    {108, 11, "Pizza Chef Kids", "air.com.quorvane.pizzachef", "abcdef0123456789abcdef0123456789", 0, 8, "21-01-09"},
    {109, 11, "Baby Care Day", "air.com.quorvane.babycare", "0f1e2d3c4b5a69788796a5b4c3d2e1f0", 0, 9, "20-12-24"},
}};

// The interstitial promotes these in turn.
constexpr std::array<int, 2> kInterstitialGames{104, 107};

// Joins without adding a separator, so base must already end in "/".
std::string upload(std::string_view base, const std::string& name) {
    return std::string(base) + "images/uploads/" + name;
}

// The "icon_" head and ".png" tail are what imageFor matches. Game 104 gives "icon_104.png".
std::string iconName(const Game& g) { return "icon_" + std::to_string(g.gameId) + ".png"; }

// Ids come as texts, the way the service's database hands them out.
json moreAppsEntry(std::string_view base, const Game& g) {
    // Priority and featured go out as texts too, while the total in moreAppsList stays a number.
    return json{{"campaign_id", std::to_string(g.campaignId)},
                {"id_game", std::to_string(g.gameId)},
                {"title", g.title},
                {"icon_url", upload(base, iconName(g))},
                {"icon_last_update", g.iconUpdate},
                {"market_url", std::string("market://details?id=") + g.package},
                {"priority", std::to_string(g.priority)},
                {"featured", std::to_string(g.featured)}};
}

json moreAppsList(std::string_view base) {
    json games = json::array();
    for (const Game& g : kCatalogue) games.push_back(moreAppsEntry(base, g));
    return json{{"total", static_cast<int>(kCatalogue.size())}, {"games", games}};
}

// Three neighbouring games starting at rotation * 3, wrapping at the end of the catalogue.
// Rotation must not be negative, because the remainder becomes an array index.
json bannerSet(int rotation) {
    json games = json::array();
    for (int i = 0; i < 3; ++i) {
        // With nine games, rotation 0 gives rows 0 to 2, rotation 2 gives rows 6 to 8, and
        // rotation 3 starts again at row 0.
        const Game& g = kCatalogue[static_cast<std::size_t>((rotation * 3 + i) % static_cast<int>(kCatalogue.size()))];
        // Unlike moreAppsEntry, the icon is a bare file name and the market address is a web one.
        games.push_back(json{{"game_id", std::to_string(g.gameId)},
                             {"icon", iconName(g)},
                             {"campaign_id", std::to_string(g.campaignId)},
                             {"market_url", std::string("https://play.google.com/store/apps/details?id=") + g.package},
                             {"name", g.title}});
    }
    return json{{"total", 3}, {"games", games}};
}

// The reference points into the static catalogue, so it stays valid after the call. An unknown id
// yields the first game rather than an error.
const Game& gameById(int id) {
    for (const Game& g : kCatalogue)
        if (g.gameId == id) return g;
    return kCatalogue[0];
}

json interstitialData(std::string_view base, int rotation) {
    // Even rotations promote game 104 and odd ones game 107.
    const Game& g = gameById(kInterstitialGames[static_cast<std::size_t>(rotation) % kInterstitialGames.size()]);
    const std::string id = std::to_string(g.gameId);
    json creatives = json::array();
    // Each creative carries its ratio as a field and in its file name, as in
    // "creative_104_133.jpg", where ratioOf reads it back.
    for (const char* ratio : {"100", "133", "150"}) {
        creatives.push_back(
            json{{"ratio", ratio}, {"creative_url", upload(base, "creative_" + id + "_" + ratio + ".jpg")}});
    }
    // Frames and close buttons carry no ratio field, so their position tells it: both lists must
    // keep the order 100, 133, 150. They are shared by all games.
    json frames = json::array();
    json closes = json::array();
    for (const char* ratio : {"100", "133", "150"}) {
        frames.push_back(upload(base, std::string("frame_") + ratio + ".png"));
        closes.push_back(upload(base, std::string("close_") + ratio + ".png"));
    }
    // The creative id is derived from the game id: 104 gives 30 + 4 = 34, and 107 gives 37.
    json game{{"campaign_id", std::to_string(g.campaignId)},
              {"interstitial_creative_id", std::to_string(30 + g.gameId % 100)},
              {"game_id", id},
              {"market_url", std::string("market://details?id=") + g.package},
              {"name", g.title},
              {"creative_set", creatives}};
    // Elements laid over the creative: a text with glow and shadow filters, then the game's icon.
    // Colours are written in hex here but reach the client as decimal numbers, so 0xFFFFFF arrives
    // as 16777215.
    json elements = json::array();
    elements.push_back(
        json{{"type", "txt"},
             {"text", "NEW GAME!"},
             {"x", 24},
             {"y", 18},
             {"width", 320},
             {"height", 60},
             {"font", "_sans"},
             {"size", 40},
             {"color", 0xFFFFFF},
             {"bold", true},
             {"italic", false},
             {"underline", false},
             {"align", "left"},
             {"xi", 0},
             {"yi", 0},
             {"filtersArr",
              json::array({json{{"type", "glow"}, {"color", 0xFF9715}, {"blurX", 8}, {"blurY", 8}, {"strength", 3}},
                           json{{"type", "shadow"}, {"distance", 3}, {"alpha", 0.6}}})}});
    // The same icon file that the list of games uses, here with its full address.
    elements.push_back(json{{"type", "bmp"},
                            {"bmd", upload(base, iconName(g))},
                            {"x", -64},
                            {"y", -150},
                            {"width", 128},
                            {"height", 128},
                            {"xi", 50},
                            {"yi", 100}});
    json frame{{"fill_width", 90},       {"fill_height", 90},
               {"x_offset", 0},          {"y_offset", 0},
               {"x_align", "center"},    {"y_align", "center"},
               {"bg_color", 0x1B0F2E},   {"bg_alpha", 70},
               {"pic_frame", frames},    {"pic_btn_close", closes},
               {"btn_close_x", 97},      {"btn_close_y", 3},
               {"btn_close_scale", 100}, {"additional_elements", elements}};
    // The explicit json::array keeps games a list even though it holds a single game.
    return json{{"games", json::array({game})}, {"frame_template", frame}};
}

}  // namespace

// The comma goes in before every key but the first, so the text has no comma at either end.
std::string catalogueKeys() {
    std::string keys;
    for (const Game& g : kCatalogue) {
        if (!keys.empty()) keys += ",";
        keys += g.key;
    }
    return keys;
}

// The caller decides whether the key is accepted. One rotation drives both the banners and the
// interstitial: 1 gives games 104 to 106 as banners and 107 as the interstitial.
std::string authReply(std::string_view base, bool keyAccepted, int masterId, int rotation) {
    // A refusal is still a JSON object with a numeric master_id, but it carries no banners, games
    // or interstitials.
    if (!keyAccepted) return json{{"success", false}, {"master_id", 0}, {"error", "unknown game key"}}.dump();
    json reply{{"success", true},
               {"master_id", masterId},
               {"image_h", "banner_bg_h.jpg"},
               {"image_v", "banner_bg_v.jpg"},
               {"banner_version", 2},
               {"banner_align", 0},
               {"banners", bannerSet(rotation)},
               {"moreapps", moreAppsList(base)},
               {"interstitials", interstitialData(base, rotation)}};
    return reply.dump();
}

std::string moreAppsReply(std::string_view base) { return moreAppsList(base).dump(); }

// The base goes unused because bannerSet writes bare icon names.
std::string bannerSetReply(std::string_view /*base*/, int rotation) { return bannerSet(rotation).dump(); }

// Carries the next interstitial along with the result, in the same form as in authReply.
std::string interstitialImpressionReply(std::string_view base, int rotation) {
    return json{{"result", "ok"}, {"interstitials", interstitialData(base, rotation)}}.dump();
}

std::string reportReply() { return json{{"result", "ok"}}.dump(); }

}  // namespace pubsim
