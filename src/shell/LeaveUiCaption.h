#pragma once
// The pause overlay's panel and button clips: each fills its one caption at its first frame
// through the shared string table LocalizationGAMETITLE::instance() (one line, centred), so the
// overlay keeps the language the shared table had when it was made.

#include <string>
#include <utility>
#include <vector>

#include "engine/display/MovieClip.h"

namespace engine {
class Library;
}

class LeaveUiCaption : public engine::MovieClip {
public:
    struct Spec {
        std::string field;
        std::string key;
        std::string caseOption;
    };

    explicit LeaveUiCaption(Spec spec);

    // Library name and caption of every panel and button clip of the overlay.
    static const std::vector<std::pair<std::string, Spec>>& family();
    static void registerCaptions(engine::Library& library);

private:
    void frame1();
    Spec spec_;
};
