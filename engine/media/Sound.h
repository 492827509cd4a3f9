#pragma once
// The app's one mixer. The host installs the real one (SdlMixer) or a
// RecordingMixer; until then a silent mixer that knows no sounds answers.

#include <memory>

#include "engine/media/SoundMixer.h"

namespace engine {

class Sound {
public:
    static SoundMixer& mixer();
    // Null restores the silent default.
    static void install(std::shared_ptr<SoundMixer> mixer);
};

}  // namespace engine
