/*
 * Registers the root clip as "main" and leaves the caption names to CaptionClip.
 */
#include "src/shell/RegisterShell.h"

#include "engine/library/Library.h"
#include "src/shell/CaptionClip.h"
#include "src/shell/main.h"

void registerShellClasses(engine::Library& library) {
    library.registerClass<main>("main");
    CaptionClip::registerCaptions(library);
}
