#pragma once

namespace engine {
class Library;
}

// The pause overlay's panel clips, the no-network dialog and its owner "com.nnetwork.NNetwork",
// the widget clips, the loading cover and the rewarded-unlock clip. (The caption clips register
// with the shell's classes, CaptionClip::registerCaptions.)
void registerOverlayClasses(engine::Library& library);
