#pragma once
// The settings button's library classes: "BtnConfigMc" and its holder "privacyTxtMc_21".

namespace engine {
class Library;
}

void registerSettingsButton(engine::Library& library);
