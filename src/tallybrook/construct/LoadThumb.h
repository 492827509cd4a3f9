#pragma once
// Loads a banner picture (an icon or a background) into a clip.

#include <memory>
#include <string>

namespace engine {
class DisplayObjectContainer;
class DisplayObject;
}  // namespace engine

class LoadThumb {
public:
    static void load(const std::string& url, const std::shared_ptr<engine::DisplayObjectContainer>& target,
                     bool background = false, bool horizontal = false, double size = 192,
                     const std::shared_ptr<engine::DisplayObject>& icon = nullptr);
};
