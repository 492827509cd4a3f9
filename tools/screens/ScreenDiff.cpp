// Compares two folders of screenshots picture by picture.
//
//   screen-diff OLD_DIR NEW_DIR [TOLERANCE]
//
// A pixel differs when one of its channels is off by more than TOLERANCE (2 by default:
// rounding in blending). Prints a line a picture and exits 1 when a picture differs in more
// than 0.1 % of its pixels, has another size, or is missing on one side.

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Png {
    cairo_surface_t* s = nullptr;
    explicit Png(const fs::path& p) : s(cairo_image_surface_create_from_png(p.c_str())) {}
    ~Png() { cairo_surface_destroy(s); }
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;
    bool ok() const { return cairo_surface_status(s) == CAIRO_STATUS_SUCCESS; }
    int w() const { return cairo_image_surface_get_width(s); }
    int h() const { return cairo_image_surface_get_height(s); }
    const std::uint32_t* row(int y) const {
        return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                      y * cairo_image_surface_get_stride(s));
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: screen-diff OLD_DIR NEW_DIR [TOLERANCE]\n");
        return 64;
    }
    const fs::path oldDir = argv[1], newDir = argv[2];
    const int tolerance = argc > 3 ? std::atoi(argv[3]) : 2;
    std::set<std::string> names;
    for (const fs::path& dir : {oldDir, newDir})
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".png") names.insert(e.path().filename().string());
    bool same = !names.empty();
    for (const std::string& name : names) {
        Png a(oldDir / name), b(newDir / name);
        if (!a.ok() || !b.ok() || a.w() != b.w() || a.h() != b.h()) {
            std::printf("%-40s missing or of another size\n", name.c_str());
            same = false;
            continue;
        }
        long differing = 0;
        int worst = 0;
        for (int y = 0; y < a.h(); ++y) {
            const std::uint32_t *ra = a.row(y), *rb = b.row(y);
            for (int x = 0; x < a.w(); ++x) {
                int d = 0;
                for (int shift = 0; shift < 32; shift += 8)
                    d = std::max(d, std::abs(int((ra[x] >> shift) & 0xFF) - int((rb[x] >> shift) & 0xFF)));
                worst = std::max(worst, d);
                if (d > tolerance) ++differing;
            }
        }
        const double share = 100.0 * double(differing) / (double(a.w()) * a.h());
        const bool ok = share <= 0.1;
        std::printf("%-40s %s  %ld pixels off by more than %d (%.3f %%), largest difference %d\n", name.c_str(),
                    ok ? "same" : "DIFFERS", differing, tolerance, share, worst);
        same = same && ok;
    }
    return same ? 0 : 1;
}
