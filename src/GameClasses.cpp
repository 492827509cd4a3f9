#include "GameClasses.h"

#include "engine/library/Library.h"

void registerGameClasses(engine::Library& library) {
    (void)library;
}
