#pragma once
// The studio's calls into the root object (main.instanse), each doing nothing while there is
// no root, so the screens also run inside a bare test stage.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class DisplayObject;
}

class StudioRoot {
public:
    static void addGameContent(const std::string& name);
    static void choosepagefun();
    // A placed child of the root by instance name; null when absent.
    static std::shared_ptr<engine::DisplayObject> child(std::string_view name);
    // Fills a button's caption field `txt` with a key of the root's localizer, fitted and in
    // upper case like the shell's captions; the field keeps its built-in text without a root.
    static void caption(const engine::DisplayObject* button, std::string_view key);
    // Opens the root's slot page `slotMc2` in load mode with a hand cursor.
    static void openSlotLoad();

    // The slot page's load call; until the slot page exists the load button opens nothing.
    static std::function<void(engine::DisplayObject& slotPage)> slotLoad;
};
