#pragma once
// Registers the colour machine's library classes (popup, body, tubes, mixer, sparkle, hints).

namespace engine {
class Library;
}

void registerMachineClasses(engine::Library& library);
