#pragma once

namespace engine {
class Library;
}

// The slot pages, the captions of their overwrite prompt, and the load and save calls of the
// polish, decoration and result screens into the root's slot page.
void registerSlotsClasses(engine::Library& library);
