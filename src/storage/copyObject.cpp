/*
 * Copies a value by handing it to engine::deepCopy, under two interchangeable names.
 */
#include "src/storage/copyObject.h"

#include "engine/io/ValueCodec.h"

engine::Value copyObject(const engine::Value& value) { return engine::deepCopy(value); }

engine::Value copyObject2(const engine::Value& value) { return engine::deepCopy(value); }
