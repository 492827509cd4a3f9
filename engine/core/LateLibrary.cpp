#include "engine/core/LateLibrary.h"

#include <dlfcn.h>

#include "engine/core/Log.h"

namespace engine {

LateLibrary::LateLibrary(const char* soname, const char* tag) : soname_(soname), tag_(tag) {
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        log(tag_ + " can't load " + soname_ + ": " + (why ? why : "unknown error"));
    }
}

void* LateLibrary::symbol(const char* name) {
    if (!handle_) return nullptr;
    void* f = dlsym(handle_, name);
    if (!f) {
        log(tag_ + " " + soname_ + " has no " + name);
        complete_ = false;
    }
    return f;
}

}  // namespace engine
