/*
 * Turns premultiplied ARGB32 pixels into PNG bytes and back. Encoding looks for a pixel that is
 * not opaque to choose RGB or RGBA, then feeds libpng one converted row at a time while a callback
 * gathers the output. Decoding copies the needed chunks, lets libpng read the header from that
 * copy, asks the picture budget, and only then allocates and premultiplies. Failure gives an empty
 * vector or nullopt, and no state is kept between calls.
 */
#include "engine/media/PngCodec.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/media/PictureBudget.h"

namespace engine {
namespace {

constexpr bool kLittle = std::endian::native == std::endian::little;
constexpr int kMaxSide = 32768;

// libpng calls this with each piece of output; the io pointer is the vector given to
// png_set_write_fn.
void writeBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
void flushBytes(png_structp) {}
void quietWarning(png_structp, png_const_charp) {}

// Divides the alpha back out, rounding to nearest: c = 64 at a = 128 gives (16320 + 64) / 128 =
// 128. A colour larger than its alpha would pass 255, hence the cap.
std::uint8_t unpremultiply(std::uint32_t c, std::uint32_t a) {
    if (a == 0) return 0;
    return std::uint8_t(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
}

// Bits per pixel from the header, which the reader has already checked: the first chunk is
// IHDR, whose bit depth and colour type follow the signature, length, type, width and height.
int bitsPerPixel(const std::uint8_t* png) {
    // Byte 24 is 8 of signature plus four fields of 4 bytes each. A 16-bit RGBA picture gives 64.
    const int depth = png[24];
    switch (png[25]) {
        case 2:  // RGB
            return depth * 3;
        case 4:  // grey and alpha
            return depth * 2;
        case 6:  // RGBA
            return depth * 4;
        default:  // grey, palette
            return depth;
    }
}

// What the decoder is given: the signature and the chunks a picture is drawn from. Texts,
// profiles and every other extra chunk are left out, so none of them can make it allocate
// or inflate more than the picture itself (a chunk's length may announce gigabytes, a
// compressed text inflate to them). Nothing when a chunk claims more bytes than there are.
std::optional<std::vector<std::uint8_t>> essentialChunks(const std::uint8_t* data, std::size_t size) {
    static constexpr std::string_view kKept[] = {"IHDR", "PLTE", "IDAT", "IEND", "tRNS", "gAMA", "cHRM", "sRGB"};
    std::vector<std::uint8_t> out(data, data + 8);
    std::size_t pos = 8;
    // 12 bytes are the length, type and checksum around a chunk's data. pos never passes size,
    // because each step is checked against what remains, so the subtraction cannot wrap.
    while (size - pos >= 12) {
        const std::size_t length = std::size_t(data[pos]) << 24 | std::size_t(data[pos + 1]) << 16 |
                                   std::size_t(data[pos + 2]) << 8 | data[pos + 3];
        // Compared by subtraction, since adding the length to pos could overflow where size_t has
        // 32 bits.
        if (length > size - pos - 12) {
            log("[PNG] refused a file with a chunk of " + std::to_string(length) + " bytes in " + std::to_string(size) +
                " bytes");
            return std::nullopt;
        }
        const std::string_view type(reinterpret_cast<const char*>(data + pos + 4), 4);
        // The checksum is copied along with the chunk, so libpng can still verify it.
        const std::size_t whole = 12 + length;
        if (std::find(std::begin(kKept), std::end(kKept), type) != std::end(kKept))
            out.insert(out.end(), data + pos, data + pos + whole);
        pos += whole;
        // Bytes after the end chunk are ignored.
        if (type == "IEND") break;
    }
    return out;
}

// Borrows everything it points to: the caller owns both vectors, so they outlive a longjmp and are
// destroyed normally. The stride is in bytes, which is why pixels is a byte pointer.
struct EncodeJob {
    const std::uint8_t* pixels;
    int width, height, stride, level;
    bool alpha;
    std::vector<std::uint8_t>* out;
    std::vector<std::uint8_t>* row;
};

// Kept apart so nothing with a destructor lives between setjmp and a longjmp.
bool writePng(png_structp png, png_infop info, const EncodeJob& job) {
    // A libpng error in any call below lands here a second time with a non-zero value, so this
    // must come before them.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, job.out, writeBytes, flushBytes);
    png_set_compression_level(png, std::clamp(job.level, 0, 9));
    png_set_IHDR(png, info, png_uint_32(job.width), png_uint_32(job.height), 8,
                 job.alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int channels = job.alpha ? 4 : 3;
    std::uint8_t* row = job.row->data();
    // Shifting the whole pixel value gives R, G, B order on either endianness. The one row buffer
    // is refilled each time, as libpng is done with it when png_write_row returns.
    for (int y = 0; y < job.height; ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(job.pixels + std::size_t(y) * std::size_t(job.stride));
        std::uint8_t* d = row;
        for (int x = 0; x < job.width; ++x, d += channels) {
            std::uint32_t p = src[x], a = p >> 24;
            if (job.alpha) {
                d[0] = unpremultiply((p >> 16) & 0xFF, a);
                d[1] = unpremultiply((p >> 8) & 0xFF, a);
                d[2] = unpremultiply(p & 0xFF, a);
                d[3] = std::uint8_t(a);
            } else {
                d[0] = std::uint8_t(p >> 16);
                d[1] = std::uint8_t(p >> 8);
                d[2] = std::uint8_t(p);
            }
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

std::vector<std::uint8_t> PngCodec::encode(const std::uint32_t* pixels, int width, int height, int strideBytes,
                                           int compressionLevel) {
    // The side limits come before width * 4, which therefore fits an int.
    if (!pixels || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || strideBytes < width * 4)
        return {};
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels);
    bool alpha = false;
    for (int y = 0; y < height && !alpha; ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(bytes + std::size_t(y) * std::size_t(strideBytes));
        for (int x = 0; x < width; ++x)
            if ((src[x] >> 24) != 0xFF) {
                alpha = true;
                break;
            }
    }

    std::vector<std::uint8_t> out;
    // Four bytes per pixel are enough for both RGB and RGBA rows.
    std::vector<std::uint8_t> row(std::size_t(width) * 4);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, quietWarning);
    if (!png) return {};
    png_infop info = png_create_info_struct(png);
    // Without an info struct the writer is skipped; the destroy call below runs either way.
    bool ok =
        info && writePng(png, info, EncodeJob{bytes, width, height, strideBytes, compressionLevel, alpha, &out, &row});
    png_destroy_write_struct(&png, &info);
    // After an error the output may hold part of a file, so it is dropped.
    if (!ok) {
        log("[PNG] encode failed");
        return {};
    }
    return out;
}

std::vector<std::uint8_t> PngCodec::encode(const ImageBuffer& image, int compressionLevel) {
    // A buffer shorter than its stated size would be read past its end. Negative sides count as 0
    // here and are turned away by the other overload.
    if (image.argb.size() < std::size_t(std::max(0, image.width)) * std::size_t(std::max(0, image.height))) return {};
    return encode(image.argb.data(), image.width, image.height, image.strideBytes(), compressionLevel);
}

std::optional<ImageBuffer> PngCodec::decode(const std::uint8_t* data, std::size_t size) {
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return std::nullopt;
    const auto chunks = essentialChunks(data, size);
    if (!chunks) return std::nullopt;
    png_image img;
    // libpng requires the struct zeroed, with its version set, before reading begins.
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    // Only the header has been read so far: nothing is allocated for a picture refused here.
    if (!png_image_begin_read_from_memory(&img, chunks->data(), chunks->size())) return std::nullopt;
    // The size passed is that of the kept chunks, so dropped ones do not count towards the floor.
    if (!PictureBudget::allows("[PNG]", img.width, img.height, chunks->size(),
                               PictureBudget::leastPngBytes(img.width, img.height, bitsPerPixel(chunks->data())))) {
        // Until png_image_finish_read is called, the reader's memory has to be released by hand.
        png_image_free(&img);
        return std::nullopt;
    }
    // This byte order in memory reads back as 0xAARRGGBB in a native uint32_t.
    img.format = kLittle ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    ImageBuffer image(int(img.width), int(img.height));
    if (!png_image_finish_read(&img, nullptr, image.argb.data(), png_int_32(img.width * 4), nullptr)) {
        png_image_free(&img);
        return std::nullopt;
    }
    // libpng delivers colours not multiplied by alpha, while ImageBuffer holds them premultiplied:
    // 200 at alpha 128 becomes (25600 + 127) / 255 = 100. Opaque pixels would not change and are
    // skipped.
    for (auto& p : image.argb) {
        std::uint32_t a = p >> 24;
        if (a == 255) continue;
        auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
        p = a << 24 | mul((p >> 16) & 0xFF) << 16 | mul((p >> 8) & 0xFF) << 8 | mul(p & 0xFF);
    }
    return image;
}

}  // namespace engine
