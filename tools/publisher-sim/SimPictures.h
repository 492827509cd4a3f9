#pragma once
// Pictures the simulated service hands out under "images/uploads/": icons,
// banner backgrounds, interstitial creatives, frames and close buttons, drawn
// on first request and kept. Names decide size and kind:
//   icon_<id>.png                      128 x 128 PNG
//   banner_bg_h.jpg / banner_bg_v.jpg  780 x 300 / 300 x 780 JPEG
//   creative_<id>_<ratio>.jpg          432 high, 4:3 / 16:9 / 2:1 for ratio 100 / 133 / 150
//   frame_<ratio>.png                  a border with a transparent middle, same shapes
//   close_<ratio>.png                  96 x 96 round close button
// Any other name is not there (404).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pubsim {

struct Picture {
    std::string bytes;
    std::string contentType;  // "image/png" or "image/jpeg"
};

std::optional<Picture> pictureFor(std::string_view name);

// Picture bombs: a few hundred bytes whose header announces a giant picture.
// A 69-byte 1-bit grey PNG whose data stops after a few rows;
std::string pngBomb(std::uint32_t width = 16384, std::uint32_t height = 16384);
// a small real JPEG (about 650 bytes) whose frame header claims the size;
std::string jpegBomb(std::uint16_t width = 65500, std::uint16_t height = 65500);
// the bomb of the kind the name's extension asks for (".png", else JPEG).
Picture pictureBomb(std::string_view name);

}  // namespace pubsim
