#pragma once
// The foot spa's other timer: as Symbol58_206, ending the step 2000 ms after its last frame.

#include "src/spa/Symbol58_206.h"

class cover_copy_127 : public Symbol58_206 {
public:
    static constexpr const char* CLASS_NAME = "cover_copy_127";
    cover_copy_127() : Symbol58_206(2000) {}
};
