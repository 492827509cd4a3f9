#pragma once
// Library classes of the shell: the root clip and the caption clips its screens place.

namespace engine {
class Library;
}

void registerShellClasses(engine::Library& library);
