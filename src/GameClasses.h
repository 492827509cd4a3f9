#pragma once
// Registers every library class of the game (screens, clips with behaviour, the root).

namespace engine {
class Library;
}

void registerGameClasses(engine::Library& library);
