/*
 * Indexes sound files by stem and works out their lengths from headers, without decoding audio.
 * scan() fills the map that find() reads; readLengthMs() is independent of it and picks the WAV or
 * OGG parser by the file's first four bytes, not its extension. Both parsers answer -1 for
 * anything they can't make sense of.
 */
#include "engine/media/SoundFiles.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

namespace engine {
namespace {

std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }
std::uint64_t le64(const unsigned char* p) { return std::uint64_t(le32(p)) | std::uint64_t(le32(p + 4)) << 32; }

// Walks the RIFF chunks in file order. The format chunk has to come before the data chunk, since
// the length needs its rate and block size.
double wavLengthMs(std::ifstream& in) {
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return -1;
    std::uint32_t rate = 0;
    std::uint16_t blockAlign = 0;
    unsigned char head[8];
    while (in.read(reinterpret_cast<char*>(head), 8)) {
        std::uint32_t size = le32(head + 4);
        if (std::memcmp(head, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return -1;
            rate = le32(fmt + 4);
            blockAlign = le16(fmt + 12);
            // Chunks are padded to an even size, and the pad byte isn't counted in the size field.
            // A format chunk of 18 bytes leaves 2 to skip, one of 17 leaves 1 plus the pad;
            // without this the next header would be read from the wrong place.
            in.seekg(std::streamoff(size - 16 + (size & 1)), std::ios::cur);
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (rate == 0 || blockAlign == 0) return -1;
            // Whole frames only: 176400 bytes at 4 bytes per frame are 44100 frames, which at
            // 44100 Hz give 1000 ms.
            return double(size / blockAlign) * 1000.0 / rate;
        } else {
            in.seekg(std::streamoff(size + (size & 1)), std::ios::cur);
        }
    }
    return -1;
}

double oggLengthMs(std::ifstream& in, std::uintmax_t fileSize) {
    // First page: the Vorbis identification packet holds the sample rate.
    unsigned char page[27 + 255 + 30];
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(page), 27)) return -1;
    int segments = page[26];
    // The segment count is one byte, so at most 255 table bytes and the 30-byte packet follow the
    // 27-byte header, which is just what the buffer holds.
    if (!in.read(reinterpret_cast<char*>(page + 27), segments + 30)) return -1;
    const unsigned char* packet = page + 27 + segments;
    if (packet[0] != 1 || std::memcmp(packet + 1, "vorbis", 6) != 0) return -1;
    std::uint32_t rate = le32(packet + 12);
    if (rate == 0) return -1;

    // Last page: its granule position is the total number of samples.
    std::uintmax_t tail = std::min<std::uintmax_t>(fileSize, 65536);
    // An Ogg page is at most 65307 bytes, so 64 KiB from the end of the file is enough to hold the
    // start of the last page.
    std::vector<unsigned char> buf(tail);
    in.clear();
    in.seekg(std::streamoff(fileSize - tail));
    if (!in.read(reinterpret_cast<char*>(buf.data()), std::streamsize(tail))) return -1;
    // Searches backwards so that the last page is met first. Starting 27 bytes before the end
    // leaves room for a full page header, which keeps the granule read inside the buffer.
    for (std::size_t i = tail >= 27 ? tail - 27 : 0;; --i) {
        if (std::memcmp(&buf[i], "OggS", 4) == 0 && buf[i + 4] == 0) {
            std::uint64_t granule = le64(&buf[i + 6]);
            // All bits set means that no packet ends on this page, so it carries no sample count.
            if (granule == ~std::uint64_t(0)) return -1;
            return double(granule) * 1000.0 / rate;
        }
        if (i == 0) break;
    }
    return -1;
}

}  // namespace

void SoundFiles::scan(const std::filesystem::path& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        auto ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (ext != ".ogg" && ext != ".wav") continue;
        auto name = entry.path().stem().string();
        // Directory order is unspecified, so either file may come first: an OGG replaces whatever
        // is stored, while a WAV only fills a free name, also across several scans.
        auto it = files_.find(name);
        if (it != files_.end() && ext == ".wav") continue;  // an OGG of that name wins
        files_[name] = entry.path();
    }
}

const std::filesystem::path* SoundFiles::find(std::string_view name) const {
    auto it = files_.find(name);
    return it == files_.end() ? nullptr : &it->second;
}

double SoundFiles::readLengthMs(const std::filesystem::path& file) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec || size < 12) return -1;
    std::ifstream in(file, std::ios::binary);
    char magic[4];
    if (!in.read(magic, 4)) return -1;
    // The parsers expect to read the signature themselves.
    in.seekg(0);
    if (std::memcmp(magic, "RIFF", 4) == 0) return wavLengthMs(in);
    if (std::memcmp(magic, "OggS", 4) == 0) return oggLengthMs(in, size);
    return -1;
}

}  // namespace engine
