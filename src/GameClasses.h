#pragma once
// Registers every library class of the game (screens, clips with behaviour, the root).

namespace engine {
class Library;
}

void registerGameClasses(engine::Library& library);

// Ends, before the program returns from main, the game's long-lived state that holds display
// objects, timers or listeners (the cross-promotion client, the privacy service, …), while the
// engine they use still stands: what static destruction finds afterwards no longer points
// into the engine.
void shutdownGame();
