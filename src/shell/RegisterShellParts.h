#pragma once
// Library classes of the sound toggles, the game chooser and the store dialog.

namespace engine {
class Library;
}

void registerShellPartsClasses(engine::Library& library);
