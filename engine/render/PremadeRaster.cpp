/*
 * Saves a rendered Cairo surface to a file and later maps that file back as a ready surface.
 * Writing puts a header and the pixels in one buffer and hands it to AtomicFile; reading checks
 * the header, the file's size and the SVG's digest before it maps anything. Both sides share the
 * Header struct, so they must change together. A surface that was read owns its mapping, which
 * goes when Cairo destroys the surface.
 */
#include "engine/render/PremadeRaster.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/io/AtomicFile.h"
#include "engine/io/Digest.h"

namespace engine {

namespace {

constexpr char kMagic[8] = {'V', 'A', 'Y', 'R', 'A', 'S', 'T', 'R'};
constexpr std::uint32_t kVersion = 1;
constexpr std::uint32_t kOpaqueFlag = 1;

// Copied to and from the file as raw memory, so field order and sizes are the format: 8 + 6×4 +
// 5×8 + 64 = 136 bytes, with no padding between fields. A change here needs a new kVersion, or
// older files would be misread.
struct Header {
    char magic[8];
    std::uint32_t version, width, height, stride, flags, reserved;
    double scale, boxX, boxY, boxW, boxH;
    char svgSha256[64];
};
static_assert(sizeof(Header) <= PremadeRaster::kHeaderBytes);

std::optional<std::string> fileDigest(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return sha256Hex(bytes.str());
}

struct Mapping {
    void* base;
    std::size_t length;
};
// Cairo tells user data apart by the key's address; its contents are not used.
cairo_user_data_key_t mappingKey;
// Cairo calls this as the surface's destroy callback. It needs the mapping's own base, since the
// surface only knows the pixel address kHeaderBytes further on.
void unmap(void* data) {
    auto* m = static_cast<Mapping*>(data);
    munmap(m->base, m->length);
    delete m;
}

}  // namespace

bool PremadeRaster::write(const std::filesystem::path& target, const std::filesystem::path& svgFile,
                          cairo_surface_t* surface, double scale, const Rectangle& box, bool opaque,
                          std::string* error) {
    auto digest = fileDigest(svgFile);
    // The header field holds the 64 hex digits with no terminator, so another length could not be
    // copied into it.
    if (!digest || digest->size() != sizeof(Header::svgSha256)) {
        if (error) *error = "cannot read " + svgFile.string();
        return false;
    }
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
        if (error) *error = "not an ARGB32 surface";
        return false;
    }
    // Finishes pending drawing before the pixels are read directly below.
    cairo_surface_flush(surface);
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kVersion;
    h.width = static_cast<std::uint32_t>(cairo_image_surface_get_width(surface));
    h.height = static_cast<std::uint32_t>(cairo_image_surface_get_height(surface));
    h.stride = static_cast<std::uint32_t>(cairo_image_surface_get_stride(surface));
    h.flags = opaque ? kOpaqueFlag : 0;
    h.scale = scale;
    h.boxX = box.x;
    h.boxY = box.y;
    h.boxW = box.width;
    h.boxH = box.height;
    std::memcpy(h.svgSha256, digest->data(), sizeof h.svgSha256);
    const std::size_t pixels = std::size_t(h.stride) * h.height;
    std::vector<std::uint8_t> bytes(kHeaderBytes + pixels, 0);
    std::memcpy(bytes.data(), &h, sizeof h);
    std::memcpy(bytes.data() + kHeaderBytes, cairo_image_surface_get_data(surface), pixels);
    return AtomicFile::write(target, bytes, error);
}

std::optional<PremadeRaster> PremadeRaster::read(const std::filesystem::path& file,
                                                 const std::filesystem::path& svgFile) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    Header h{};
    struct stat st {};
    const bool headerRead = ::fstat(fd, &st) == 0 && ::pread(fd, &h, sizeof h, 0) == ssize_t(sizeof h);
    auto fail = [fd]() -> std::optional<PremadeRaster> {
        ::close(fd);
        return std::nullopt;
    };
    if (!headerRead || std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.version != kVersion) return fail();
    // The sides are bounded first, so the casts to int and the length below cannot overflow. The
    // stride must be the one Cairo would choose: 400 for a width of 100.
    if (h.width < 1 || h.height < 1 || h.width > kMaxSide || h.height > kMaxSide ||
        h.stride != std::uint32_t(cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, int(h.width))))
        return fail();
    const std::size_t length = kHeaderBytes + std::size_t(h.stride) * h.height;
    // An exact match, since touching mapped pages past the file's end would crash: 100×50 needs
    // 4096 + 400×50 = 24096 bytes.
    if (st.st_size < 0 || std::size_t(st.st_size) != length) return fail();
    const Rectangle box{h.boxX, h.boxY, h.boxW, h.boxH};
    if (!std::isfinite(h.scale) || h.scale <= 0 || !std::isfinite(box.x) || !std::isfinite(box.y) ||
        !std::isfinite(box.width) || !std::isfinite(box.height) || box.isEmpty())
        return fail();
    // Only a raster of the SVG as it stands: an edited picture is drawn afresh.
    auto digest = fileDigest(svgFile);
    // The length is given because the stored digits have no terminator.
    if (!digest || digest->compare(0, std::string::npos, h.svgSha256, sizeof h.svgSha256) != 0) return fail();

    // Private and writable: the cache never writes into a raster, and if anyone did, the file
    // would stay as it is.
    void* base = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (base == MAP_FAILED) return std::nullopt;
    cairo_surface_t* s =
        cairo_image_surface_create_for_data(static_cast<unsigned char*>(base) + kHeaderBytes, CAIRO_FORMAT_ARGB32,
                                            int(h.width), int(h.height), int(h.stride));
    auto* mapping = new Mapping{base, length};
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(s, &mappingKey, mapping, unmap) != CAIRO_STATUS_SUCCESS) {
        // The callback was not attached on either failure, so destroying the surface leaves the
        // mapping alone and it is released by hand, once.
        cairo_surface_destroy(s);
        unmap(mapping);
        return std::nullopt;
    }
    PremadeRaster r;
    r.surface = shareSurface(s);
    r.scale = h.scale;
    r.box = box;
    r.opaque = (h.flags & kOpaqueFlag) != 0;
    return r;
}

}  // namespace engine
