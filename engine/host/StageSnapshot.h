#pragma once
// Screenshots of the stage at design size, for scripts and tests.

#include <string>

namespace engine {

class Renderer;
class Stage;

// The renderer shared by the window and screenshots (rendering must be initialised).
Renderer& stageRenderer();
// Draws the stage at its design size and writes a PNG; false when it cannot be written.
bool writeStagePng(const Stage& stage, const std::string& file);

}  // namespace engine
