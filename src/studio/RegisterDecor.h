#pragma once
// Registers the decoration and result screens' library classes (screens, stickers, item
// panel, slots, chips, adjust bar).

namespace engine {
class Library;
}

void registerDecorClasses(engine::Library& library);
