#pragma once
// Deep copies of plain values (records, lists, numbers, texts, flags, null), made through the
// value serialisation: the copy shares nothing with the original.

#include "engine/core/Value.h"

engine::Value copyObject(const engine::Value& value);
// The same operation under its second name.
engine::Value copyObject2(const engine::Value& value);
