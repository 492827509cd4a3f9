#pragma once
// A sticker clip "Stuff" + item id. On the item panel it is the item `btid` + id (frame 1 the
// locked look, frame 2 the open look); on the feet it is a sticker named "stuff" in its open
// look. The slot page saves and restores a sticker by `id`, className(), x, y, scaleX and
// rotation.

#include <string>
#include <string_view>

#include "engine/display/MovieClip.h"

class Stuff : public engine::MovieClip {
public:
    static constexpr const char* PREFIX = "Stuff";
    static constexpr const char* ITEM_PREFIX = "btid";
    static constexpr const char* STICKER_NAME = "stuff";
    static constexpr int LOCKED = 1;
    static constexpr int OPEN = 2;
    static constexpr int MAX_ID = 98;

    Stuff();

    // The item id as text ("7", "42").
    std::string id;

    // Whether a library clip exists for this id (1 to 98 without 3, 5, 81, 82 and 83).
    static bool exists(int itemId);
    // The id text of an item's name: up to two characters after "btid"; empty otherwise.
    static std::string idOfItem(std::string_view itemName);
    // The library class of an id.
    static std::string classOf(std::string_view itemId) { return PREFIX + std::string(itemId); }
};
