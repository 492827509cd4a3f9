#pragma once
// Widget clips without a caption that only set, at their first frame, how they take pointer input:
// letting taps pass through them, keeping taps off their children, or showing a hand cursor.

#include <string>
#include <utility>
#include <vector>

#include "engine/display/MovieClip.h"

namespace engine {
class Library;
}

class PointerWidget : public engine::MovieClip {
public:
    struct Spec {
        bool mouseEnabled = true;
        bool mouseChildren = true;
        bool hand = false;
    };

    explicit PointerWidget(Spec spec);

    static const std::vector<std::pair<std::string, Spec>>& family();
    static void registerWidgets(engine::Library& library);

private:
    void frame1();
    Spec spec_;
};
