/*
 * Keeps the one mixer in a function-local static and answers with a RecordingMixer while none is
 * installed; a reference from mixer() doesn't keep a replaced mixer alive.
 */
#include "engine/media/Sound.h"

#include "engine/media/RecordingMixer.h"

namespace engine {
namespace {

std::shared_ptr<SoundMixer>& installed() {
    static std::shared_ptr<SoundMixer> mixer;
    return mixer;
}

SoundMixer& silent() {
    static RecordingMixer mixer;
    return mixer;
}

}  // namespace

SoundMixer& Sound::mixer() {
    auto& m = installed();
    return m ? *m : silent();
}

void Sound::install(std::shared_ptr<SoundMixer> mixer) { installed() = std::move(mixer); }

}  // namespace engine
