#pragma once
// One printed page holding a picture: the paper by the locale (Letter in the
// Americas' Letter countries, A4 elsewhere), turned to landscape when the
// picture is wider than tall, the picture fitted inside the margins and
// centred. Written as a one-page PDF with Cairo.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/ImageBuffer.h"

namespace engine {

enum class Paper { A4, Letter };

struct PageLayout {
    double pageWidth = 0;  // points (1/72 inch)
    double pageHeight = 0;
    bool landscape = false;
    // Where the picture lands on the page, in points.
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

class PdfPage {
public:
    static constexpr double kMargin = 36.0;  // half an inch on every side

    // A POSIX locale name ("en_US.UTF-8"); "C", empty or unknown regions give A4.
    static Paper paperForLocale(std::string_view locale);
    // The locale that decides paper: LC_ALL, else LC_PAPER, else LANG.
    static Paper paperFromEnvironment();

    static PageLayout layout(int imageWidth, int imageHeight, Paper paper);

    // The PDF's bytes, or empty with error set (an empty or broken picture).
    static std::vector<std::uint8_t> render(const ImageBuffer& image, Paper paper, std::string_view title,
                                            std::string* error = nullptr);
};

}  // namespace engine
