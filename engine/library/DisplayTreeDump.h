#pragma once
// A JSON picture of what is on the stage, for scenario tests and debugging:
// {"frame": N, "label": "…", "objects": [{"path": "…", "class": "…", "frame": N, "label": "…",
//   "visible": true, "bounds": [x, y, w, h]}, …]}
// The root clip is the stage's lowest MovieClip child; the top "frame"/"label" are its own.
// Paths are dot-separated instance names: the root clip is "root" and its descendants start
// below it ("bar_content.loadbar.bar"); other children of the stage start with "stage."
// ("stage.overlay.panel"). An unnamed child is "#INDEX" (its index in its parent).
// "frame"/"label" appear for clips only; "visible" means visible on screen (the object and
// all its ancestors); bounds are stage-space.

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class DisplayObject;
class Stage;

std::string dumpDisplayTree(const Stage& stage, bool pretty = false);

// The object at a dumped path: "bar_content.loadbar" from the root clip, "stage.…" from the
// stage, "root" and "stage" themselves; null when nothing is there.
std::shared_ptr<DisplayObject> resolveDisplayPath(Stage& stage, std::string_view path);

}  // namespace engine
