#pragma once
// A zoomed foot of steps 8 to 10 (`left_leg`, `right_leg`) with its own spots; its picture
// `zoomtool` lets the pointer through to the tool.

#include "engine/display/MovieClip.h"

class Symbol17copy3_205 : public engine::MovieClip {
public:
    static constexpr const char* CLASS_NAME = "Symbol17copy3_205";
    Symbol17copy3_205();
};
