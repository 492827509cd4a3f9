#pragma once

namespace engine {
class Library;
}

// The foot spa's library classes: the scene, its feet layer, spots, timers and tool looks.
void registerSpaClasses(engine::Library& library);
