#pragma once
// Stored consent state a test sets up before the game starts.

#include "engine/io/LocalStore.h"

namespace test_support {

// A returning player whose consent description showed the consent button, with the ad
// network's consent form as the consent step (skipped at start).
inline void storeConsentButtonLevel() {
    auto consent = engine::LocalStore::getLocal("talEU");
    consent->data()["level"] = engine::Value(engine::ValueMap{
        {"int_agree", 1}, {"int_btn_consent", 1}, {"int_fundingchoice", 1}, {"int_skip_fundingchoice", 1}});
}

}  // namespace test_support
