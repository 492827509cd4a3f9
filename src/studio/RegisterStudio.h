#pragma once
// Registers the nail studio's library classes (screens, the feet, nails, swatch sheet, tint
// strip, tools).

namespace engine {
class Library;
}

void registerStudioClasses(engine::Library& library);
