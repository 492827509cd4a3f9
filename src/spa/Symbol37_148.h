#pragma once
// A toenail spot of step 3 that leaves its hint alone at the end (the drop has hidden it).

#include "src/spa/SpotClip.h"

class Symbol37_148 : public SpotClip {
public:
    static constexpr const char* CLASS_NAME = "Symbol37_148";
    Symbol37_148();
};
