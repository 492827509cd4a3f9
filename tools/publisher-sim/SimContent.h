#pragma once
// What the simulated publisher answers: the consent popup description, the
// privacy page and the cross-promotion replies, built on the simulator's own
// address so that every picture address points back at it.

#include <string>
#include <string_view>

namespace pubsim {

// The popup description for a platform code ("AND", "IOS", "WIN", "MAC", "LNX").
std::string consentDescription(std::string_view os);

// A plain HTML privacy page of a children's game, well over 3000 characters.
const std::string& privacyPage();

// Cross-promotion replies (JSON text). base is the simulator's address ending in "/".
// rotation moves the banner set and the interstitial game on, as the real
// service presents a fresh set at each request.
std::string authReply(std::string_view base, bool keyAccepted, int masterId, int rotation);
std::string moreAppsReply(std::string_view base);
std::string bannerSetReply(std::string_view base, int rotation);
std::string interstitialImpressionReply(std::string_view base, int rotation);
std::string reportReply();

// The game keys of the catalogue's games, joined by ",", as the description's str_keys.
std::string catalogueKeys();

}  // namespace pubsim
