#include "GameClasses.h"

#include "engine/library/Library.h"
#include "src/shell/RegisterShell.h"
#include "src/shell/RegisterShellParts.h"

void registerGameClasses(engine::Library& library) {
    registerShellClasses(library);
    registerShellPartsClasses(library);
}
