/*
 * Turns a picture into the bytes of a one-page PDF, entirely in memory. render() checks the
 * picture, gets the page size and placement from layout(), copies the pixels into a Cairo image
 * surface and paints that onto a PDF surface streaming into a byte vector. The locale helpers only
 * choose a Paper; the caller passes it to render().
 */
#include "engine/device/PdfPage.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

constexpr double kA4Width = 595.2756;    // 210 mm
constexpr double kA4Height = 841.8898;   // 297 mm
constexpr double kLetterWidth = 612.0;   // 8.5 in
constexpr double kLetterHeight = 792.0;  // 11 in

// Cairo calls this for each piece of output. closure is the vector in render(), which must live
// until the PDF surface is finished.
cairo_status_t appendToBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

std::vector<std::uint8_t> failed(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return {};
}

}  // namespace

Paper PdfPage::paperForLocale(std::string_view locale) {
    // Region is the part after "_" up to "." or "@".
    const auto underscore = locale.find('_');
    if (underscore == std::string_view::npos) return Paper::A4;
    auto region = locale.substr(underscore + 1);
    // find() gives npos, the largest value, for a missing mark, so min picks the earlier mark or
    // keeps the whole rest. "en_US.UTF-8" gives "US".
    region = region.substr(0, std::min(region.find('.'), region.find('@')));
    static constexpr std::array<std::string_view, 15> kLetterRegions = {"US", "CA", "MX", "PH", "CL", "CO", "VE", "CR",
                                                                        "GT", "PA", "PR", "SV", "NI", "DO", "HN"};
    for (auto r : kLetterRegions) {
        // The comparison is case-sensitive: "en_us" falls through to A4.
        if (region == r) return Paper::Letter;
    }
    return Paper::A4;
}

Paper PdfPage::paperFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_PAPER", "LANG"}) {
        if (const char* v = std::getenv(name); v && *v) return paperForLocale(v);
    }
    return Paper::A4;
}

PageLayout PdfPage::layout(int imageWidth, int imageHeight, Paper paper) {
    PageLayout page;
    const double shortSide = paper == Paper::Letter ? kLetterWidth : kA4Width;
    const double longSide = paper == Paper::Letter ? kLetterHeight : kA4Height;
    // A square picture stays portrait.
    page.landscape = imageWidth > imageHeight;
    page.pageWidth = page.landscape ? longSide : shortSide;
    page.pageHeight = page.landscape ? shortSide : longSide;
    // Avoids dividing by zero; the page size is already set, while the picture's rectangle stays
    // zero.
    if (imageWidth <= 0 || imageHeight <= 0) return page;
    const double areaWidth = page.pageWidth - 2 * kMargin;
    const double areaHeight = page.pageHeight - 2 * kMargin;
    // The smaller ratio keeps the proportions and fits both sides; small pictures are enlarged. A
    // 1000 by 500 picture on Letter has a 720 by 540 area, so the scale is min(0.72, 1.08) = 0.72,
    // the size 720 by 360, and x = 36, y = 126.
    const double scale = std::min(areaWidth / imageWidth, areaHeight / imageHeight);
    page.width = imageWidth * scale;
    page.height = imageHeight * scale;
    page.x = (page.pageWidth - page.width) / 2;
    page.y = (page.pageHeight - page.height) / 2;
    return page;
}

std::vector<std::uint8_t> PdfPage::render(const ImageBuffer& image, Paper paper, std::string_view title,
                                          std::string* error) {
    // Cairo's image limit; anything bigger is not a picture this game makes.
    constexpr int kMaxSide = 32767;
    // The pixel count must match the size exactly, because the row copy below relies on it.
    if (image.width <= 0 || image.height <= 0 || image.width > kMaxSide || image.height > kMaxSide ||
        image.argb.size() != std::size_t(image.width) * std::size_t(image.height)) {
        return failed(error, "no picture to print");
    }
    const PageLayout page = layout(image.width, image.height, paper);

    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
        // Cairo reports failure through an error surface rather than null, so it is released like
        // any other.
        cairo_surface_destroy(picture);
        return failed(error, "out of memory for the picture");
    }
    // Cairo requires a flush before its pixels are touched directly, and mark_dirty afterwards so
    // that it notices the change.
    cairo_surface_flush(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    unsigned char* data = cairo_image_surface_get_data(picture);
    for (int y = 0; y < image.height; ++y) {
        // Copied row by row because Cairo's stride may be wider than the picture's four bytes per
        // pixel.
        std::memcpy(data + std::size_t(y) * std::size_t(stride),
                    image.argb.data() + std::size_t(y) * std::size_t(image.width), std::size_t(image.width) * 4);
    }
    cairo_surface_mark_dirty(picture);

    std::vector<std::uint8_t> bytes;
    cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(appendToBytes, &bytes, page.pageWidth, page.pageHeight);
    const std::string titleText(title);
    if (!titleText.empty()) cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_TITLE, titleText.c_str());
    cairo_t* cr = cairo_create(pdf);
    // Translating before scaling keeps the offset in points. After the scale one unit is one
    // picture pixel, so the source and rectangle use pixel sizes.
    cairo_translate(cr, page.x, page.y);
    cairo_scale(cr, page.width / image.width, page.height / image.height);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_rectangle(cr, 0, 0, image.width, image.height);
    cairo_fill(cr);
    cairo_show_page(cr);
    // Read before the context is destroyed, as drawing errors are kept there.
    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    // Finishing writes out the rest of the PDF, so bytes is complete, and write errors are known,
    // only after this.
    cairo_surface_finish(pdf);
    const cairo_status_t written = cairo_surface_status(pdf);
    cairo_surface_destroy(pdf);
    cairo_surface_destroy(picture);
    // Checked once everything is released, so the error returns need no cleanup.
    if (drawn != CAIRO_STATUS_SUCCESS) return failed(error, cairo_status_to_string(drawn));
    if (written != CAIRO_STATUS_SUCCESS) return failed(error, cairo_status_to_string(written));
    return bytes;
}

}  // namespace engine
