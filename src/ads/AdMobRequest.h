#pragma once
// What an ad request carries: the request itself (personalised or not) and the extension-wide
// request configuration (content rating, the child tags, the test devices), applied together.

#include <string>
#include <vector>

enum class MaxAdContentRating { G, PG, T, MA, Unspecified };

// The rating's text as the extension names it ("" for unspecified).
inline const char* contentRatingText(MaxAdContentRating rating) {
    switch (rating) {
        case MaxAdContentRating::G:
            return "G";
        case MaxAdContentRating::PG:
            return "PG";
        case MaxAdContentRating::T:
            return "T";
        case MaxAdContentRating::MA:
            return "MA";
        case MaxAdContentRating::Unspecified:
            break;
    }
    return "";
}

struct AdMobRequestConfiguration {
    MaxAdContentRating maxAdContentRating = MaxAdContentRating::Unspecified;
    bool tagForUnderAgeOfConsent = false;
    bool tagForChildDirectedTreatment = false;
    std::vector<std::string> testDeviceIds;
};

struct AdMobRequest {
    bool nonPersonalizedAds = false;
};
