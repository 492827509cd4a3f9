/*
 * Takes a snapshot of the consent state and turns it into the tags and rating of one ad request.
 * fromBootUp() is the part that reads the start-up object; apply() works on its arguments alone.
 * The caller keeps the rating string, which carries over from one request to the next.
 */
#include "src/ads/AdRequestSettings.h"

#include <exception>

#include "src/consent/BootUp.h"

namespace {
MaxAdContentRating ratingOf(const std::string& text) {
    if (text == "T") return MaxAdContentRating::T;
    if (text == "PG") return MaxAdContentRating::PG;
    if (text == "G") return MaxAdContentRating::G;
    if (text == "MA") return MaxAdContentRating::MA;
    return MaxAdContentRating::Unspecified;
}
}  // namespace

AdConsent AdRequestSettings::fromBootUp() {
    AdConsent c;
    std::shared_ptr<BootUp> boot;
    try {
        boot = BootUp::instance();
    } catch (const std::exception&) {
        return c;
    }
    c.coppaEU = boot->isCoppaEU();
    c.coppa = boot->isCoppa();
    c.coppaWR = boot->isCoppaWR();
    c.iba = boot->isIBA();
    c.fundingChoice = boot->isFundingChoice();
    c.skipFundingChoice = boot->isSkipFundingChoice();
    c.contentRating = boot->getContentRating();
    return c;
}

std::string AdRequestSettings::apply(const AdConsent& consent, std::string& lastRating,
                                     AdMobRequestConfiguration& configuration, AdMobRequest& request) {
    if (!consent.contentRating.empty() && consent.contentRating != lastRating) lastRating = consent.contentRating;
    configuration.maxAdContentRating = ratingOf(lastRating);
    // Text that ratingOf() does not know leaves "" here, so a later request without a consent
    // rating is unspecified too.
    lastRating = contentRatingText(configuration.maxAdContentRating);

    // The configuration may still hold the last request's tags, so clear them before choosing one.
    configuration.tagForUnderAgeOfConsent = false;
    configuration.tagForChildDirectedTreatment = false;
    request.nonPersonalizedAds = false;
    // The first match wins: with coppaEU and coppa both set, only the under-age tag is applied.
    if (consent.coppaEU) {
        configuration.tagForUnderAgeOfConsent = true;
        return "tag for under age for consent ads served";
    }
    if (consent.coppa) {
        configuration.tagForChildDirectedTreatment = true;
        return "child directed ads served for USA";
    }
    if (consent.coppaWR) {
        request.nonPersonalizedAds = true;
        return "NPA served for world";
    }
    // Without interest-based consent, only a consent form that ran may allow personalised ads.
    if (!consent.iba && (!consent.fundingChoice || consent.skipFundingChoice)) {
        request.nonPersonalizedAds = true;
        return "NPA Old Consent Setup";
    }
    return "normal ads served";
}
