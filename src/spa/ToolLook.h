#pragma once
// The in-use animation `ob` of a rub tool: idle at frame 1; set going from frame 2 by the
// scene, it plays its sound at frame 3 and returns to frame 1 by itself at `back`.
// Symbol1copy22_231 ("cleanso", back at 15) and sagedxg_261 ("dsound", back at 10).

#include <string>

#include "engine/display/MovieClip.h"

class ToolLook : public engine::MovieClip {
protected:
    ToolLook(std::string sound, int back);
};

class Symbol1copy22_231 : public ToolLook {
public:
    static constexpr const char* CLASS_NAME = "Symbol1copy22_231";
    Symbol1copy22_231() : ToolLook("cleanso", 15) {}
};

class sagedxg_261 : public ToolLook {
public:
    static constexpr const char* CLASS_NAME = "sagedxg_261";
    sagedxg_261() : ToolLook("dsound", 10) {}
};
