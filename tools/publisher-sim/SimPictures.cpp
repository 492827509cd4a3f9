#include "SimPictures.h"

#include <png.h>
#include <turbojpeg.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace pubsim {

namespace {

struct Rgba {
    std::uint8_t r, g, b, a;
};

// Pixels lie row by row, four bytes each, with no padding. Both encoders rely on this layout.
struct Image {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    // Does not check the range: x must be below w and y below h, as they are in draw.
    void set(int x, int y, Rgba c) {
        auto* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
};

// Calls shade once per pixel, with the origin at the top left.
Image draw(int w, int h, const std::function<Rgba(int, int)>& shade) {
    Image img{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.set(x, y, shade(x, y));
    return img;
}

// A stable colour per name, so every icon looks different but never changes.
Rgba tintFor(std::string_view name) {
    // A 32-bit FNV-1a hash of the whole name. Three of its bytes give the channels, each kept
    // within 80 to 207 so the tint is neither very dark nor near white.
    std::uint32_t hash = 2166136261u;
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return Rgba{static_cast<std::uint8_t>(80 + (hash & 0x7F)), static_cast<std::uint8_t>(80 + ((hash >> 8) & 0x7F)),
                static_cast<std::uint8_t>(80 + ((hash >> 16) & 0x7F)), 255};
}

// Clamps t to 0..1, so shaders may pass values beyond the range. From 255 to 151 at t 0.5 gives
// 203; the difference is computed as int and may be negative.
std::uint8_t mix(std::uint8_t a, std::uint8_t b, double t) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * std::clamp(t, 0.0, 1.0)));
}

Rgba mix(Rgba a, Rgba b, double t) {
    return Rgba{mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), mix(a.a, b.a, t)};
}

// libpng hands over the encoded bytes in pieces; the io pointer is the output string set in
// encodePng.
void pngWrite(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

std::string encodePng(const Image& img) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here. The partial output is dropped and an empty
    // string tells pictureFor of the failure.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, pngWrite, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(img.w), static_cast<png_uint_32>(img.h), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < img.h; ++y) {
        png_write_row(png, const_cast<png_bytep>(&img.rgba[static_cast<std::size_t>(y) * img.w * 4]));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string encodeJpeg(const Image& img) {
    tjhandle tj = tjInitCompress();
    if (!tj) return {};
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    std::string out;
    // A null buffer lets the library allocate the output, hence tjFree below. Pitch 0 means
    // tightly packed rows, and the alpha byte is ignored. On failure out stays empty.
    if (tjCompress2(tj, img.rgba.data(), img.w, 0, img.h, TJPF_RGBA, &jpeg, &size, TJSAMP_420, 85, 0) == 0) {
        out.assign(reinterpret_cast<const char*>(jpeg), size);
    }
    tjFree(jpeg);
    tjDestroy(tj);
    return out;
}

bool endsWith(std::string_view s, std::string_view tail) {
    // The size test comes first because the subtraction would wrap round for a shorter s.
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool startsWith(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }

// The ratio digits before the extension: "frame_133.png" -> 133; 0 when absent.
int ratioOf(std::string_view name) {
    // Seven characters are three digits plus a four-character extension.
    if (name.size() < 7) return 0;
    const std::string_view digits = name.substr(name.size() - 7, 3);
    for (char c : digits)
        if (c < '0' || c > '9') return 0;
    return std::atoi(std::string(digits).c_str());
}

// The ratio is the picture's shape in percent of 4:3. For height 432 the widths are 576, 768 and
// 864; 0 marks an unsupported ratio, which imageFor turns down.
int widthForRatio(int ratio, int height) {
    switch (ratio) {
        case 100:
            return height * 4 / 3;
        case 133:
            return height * 16 / 9;
        case 150:
            return height * 2;
        default:
            return 0;
    }
}

std::optional<Image> imageFor(std::string_view name) {
    // The tint comes from the full name, so the creatives of one game also differ in colour
    // between ratios.
    const Rgba tint = tintFor(name);
    const Rgba white{255, 255, 255, 255};
    if (startsWith(name, "icon_") && endsWith(name, ".png")) {
        // A rounded square with a light disc, like an app icon.
        return draw(128, 128, [&](int x, int y) {
            const double cx = x - 63.5, cy = y - 63.5;
            const double corner = std::max(0.0, std::max(std::abs(cx), std::abs(cy)) - 40.0);
            // Rounds the corners with radius 24 around an inner square reaching 40 from the
            // centre. Pixel (0, 0) is 23.5 beyond it both ways, a distance of about 33, so it is
            // transparent; the middle of a side is only 23.5 away and stays filled.
            if (std::hypot(std::max(0.0, std::abs(cx) - 40.0), std::max(0.0, std::abs(cy) - 40.0)) > 24.0 && corner > 0)
                return Rgba{0, 0, 0, 0};
            const double d = std::hypot(cx + 8, cy + 8);
            return d < 34 ? mix(white, tint, d / 60.0) : mix(tint, Rgba{40, 30, 60, 255}, y / 200.0);
        });
    }
    if (name == "banner_bg_h.jpg" || name == "banner_bg_v.jpg") {
        const bool horizontal = name == "banner_bg_h.jpg";
        const int w = horizontal ? 780 : 300, h = horizontal ? 300 : 780;
        return draw(w, h, [&](int x, int y) {
            const double t = horizontal ? static_cast<double>(x) / w : static_cast<double>(y) / h;
            // Diagonal stripes 24 pixels wide, told apart by a slight shift along the gradient.
            const bool stripe = ((x + y) / 24) % 2 == 0;
            return mix(Rgba{255, 214, 102, 255}, Rgba{255, 151, 21, 255}, t + (stripe ? 0.05 : 0.0));
        });
    }
    const int ratio = ratioOf(name);
    if (startsWith(name, "creative_") && endsWith(name, ".jpg") && widthForRatio(ratio, 432) > 0) {
        const int w = widthForRatio(ratio, 432), h = 432;
        return draw(w, h, [&](int x, int y) {
            // Distance in half heights from a point a little above the middle, so the disc of 0.55
            // stays round at every width.
            const double d = std::hypot(x - w * 0.5, y - h * 0.45) / (h * 0.5);
            return d < 0.55 ? mix(white, tint, d) : mix(tint, Rgba{30, 20, 70, 255}, (d - 0.55) * 1.2);
        });
    }
    if (startsWith(name, "frame_") && endsWith(name, ".png") && widthForRatio(ratio, 432) > 0) {
        const int w = widthForRatio(ratio, 432), h = 432, border = 14;
        return draw(w, h, [&](int x, int y) {
            // Distance to the nearest side: 0 on the outermost pixels, and 14 or more in the clear
            // middle where the creative shows through.
            const int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
            if (edge >= border) return Rgba{0, 0, 0, 0};
            return mix(Rgba{255, 240, 200, 255}, Rgba{230, 120, 20, 255}, static_cast<double>(edge) / border);
        });
    }
    // Any non-zero ratio will do here, since the button is 96 by 96 whatever the ratio.
    if (startsWith(name, "close_") && endsWith(name, ".png") && ratio > 0) {
        return draw(96, 96, [&](int x, int y) {
            const double cx = x - 47.5, cy = y - 47.5, d = std::hypot(cx, cy);
            if (d > 46) return Rgba{0, 0, 0, 0};
            // The cross: close to either diagonal, inside the disc.
            const bool cross = d < 30 && (std::abs(cx - cy) < 9 || std::abs(cx + cy) < 9);
            // Tested before the disc colours, as the cross lies within the red part. Beyond radius
            // 40 a white ring runs out to 46.
            if (cross) return white;
            return d > 40 ? white : Rgba{220, 50, 60, 255};
        });
    }
    return std::nullopt;
}

void putBigEndian(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void putChunk(std::string& out, const char* type, const std::string& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    putBigEndian(out, static_cast<std::uint32_t>(
                          crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

}  // namespace

std::string pngBomb(std::uint32_t width, std::uint32_t height) {
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putBigEndian(header, width);
    putBigEndian(header, height);
    header += std::string("\x01\x00\x00\x00\x00", 5);  // 1 bit, grey, deflate, no filter, no interlace
    putChunk(out, "IHDR", header);
    // A hundred zero bytes deflated: a few rows' worth, nowhere near the whole picture.
    const std::string rows(100, '\0');
    std::string packed(compressBound(static_cast<uLong>(rows.size())), '\0');
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
              static_cast<uLong>(rows.size()), 9);
    packed.resize(packedSize);
    putChunk(out, "IDAT", packed);
    putChunk(out, "IEND", {});
    return out;
}

std::string jpegBomb(std::uint16_t width, std::uint16_t height) {
    std::string jpeg = encodeJpeg(draw(16, 16, [](int x, int y) {
        return Rgba{static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16), 200, 255};
    }));
    // Baseline frame header: FF C0, length, precision, then height and width.
    const auto sof = jpeg.find("\xFF\xC0");
    if (sof == std::string::npos || sof + 9 > jpeg.size()) return {};
    jpeg[sof + 5] = static_cast<char>(height >> 8);
    jpeg[sof + 6] = static_cast<char>(height & 0xFF);
    jpeg[sof + 7] = static_cast<char>(width >> 8);
    jpeg[sof + 8] = static_cast<char>(width & 0xFF);
    return jpeg;
}

Picture pictureBomb(std::string_view name) {
    if (endsWith(name, ".png")) return Picture{pngBomb(), "image/png"};
    return Picture{jpegBomb(), "image/jpeg"};
}

std::optional<Picture> pictureFor(std::string_view name) {
    // Never destroyed: a server thread may still be answering while the process exits, after
    // statics made later than the simulator have gone.
    static auto& mutex = *new std::mutex;
    static auto& made = *new std::map<std::string, Picture, std::less<>>;
    std::lock_guard lock(mutex);
    if (auto it = made.find(name); it != made.end()) return it->second;
    auto img = imageFor(name);
    if (!img) return std::nullopt;
    const bool png = endsWith(name, ".png");
    Picture pic{png ? encodePng(*img) : encodeJpeg(*img), png ? "image/png" : "image/jpeg"};
    if (pic.bytes.empty()) return std::nullopt;
    made.emplace(std::string(name), pic);
    return pic;
}

}  // namespace pubsim
