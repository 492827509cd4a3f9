/*
 * Checks how sound files are found by name and how their length is read. The early tests build
 * their own WAV files byte by byte in a temporary folder, so the expected length follows from the
 * rate and frame count. Broken, missing and same-named files are tried there too. The last test
 * turns to the shipped sounds and asks the recording mixer for the length of every name in its
 * table.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "engine/media/RecordingMixer.h"
#include "engine/media/SoundFiles.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

fs::path soundsFolder() { return fs::path(VAY_SOURCE_DIR) / "assets" / "sounds"; }

// A folder that lives as long as the object and is deleted with its contents. Create it inside a
// running test, because its name is built from the current test's info, which is null elsewhere.
class TempFolder {
public:
    TempFolder() {
        // The process id keeps test programs running at the same time apart, and the test name
        // separates tests within one process.
        path_ = fs::temp_directory_path() /
                ("vay-media-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(path_);
    }
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Lowest byte first, as WAV wants: 22050 is 0x5622 and becomes 22 56 00 00.
void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}
void put16(std::string& s, std::uint16_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char(v >> 8));
}

// A silent 16-bit WAV; `extraChunk` puts a LIST chunk between fmt and data.
void writeWav(const fs::path& file, std::uint32_t rate, std::uint16_t channels, std::uint32_t frames,
              bool extraChunk = false) {
    std::string fmt, body;
    // These six fields make 16 bytes, the fmt size written below. Format 1 is plain PCM. For 44100
    // Hz stereo the byte rate is 44100 * 2 * 2 = 176400 and a frame takes 4 bytes.
    put16(fmt, 1);
    put16(fmt, channels);
    put32(fmt, rate);
    put32(fmt, rate * channels * 2);
    put16(fmt, std::uint16_t(channels * 2));
    put16(fmt, 16);
    body += "WAVEfmt ";
    put32(body, std::uint32_t(fmt.size()));
    body += fmt;
    if (extraChunk) {
        body += "LIST";
        // The size says 5 although 6 bytes follow, since padding isn't counted. A reader that
        // steps over 5 bytes lands on the pad byte and misses the data chunk.
        put32(body, 5);
        body += "abcde";
        body.push_back('\0');  // chunks are padded to even sizes
    }
    body += "data";
    put32(body, frames * channels * 2);
    body.append(std::size_t(frames) * channels * 2, '\0');
    std::string riff = "RIFF";
    // The RIFF size covers everything after itself, which is just what body holds: without the
    // extra chunk, 36 bytes plus the samples.
    put32(riff, std::uint32_t(body.size()));
    // The stream is a temporary, so the file is closed and complete when this statement ends.
    std::ofstream(file, std::ios::binary) << riff << body;
}

TEST(SoundFiles, ReadsWavLengthFromItsHeaders) {
    TempFolder tmp;
    struct Case {
        std::uint32_t rate;
        std::uint16_t channels;
        std::uint32_t frames;
        bool extra;
        double ms;
    };
    // Length is frames / rate: 11025 / 22050 gives 500 ms. No frames gives 0, a valid length,
    // while a negative one means unreadable.
    for (Case c : {Case{22050, 1, 11025, false, 500}, Case{44100, 2, 44100, true, 1000}, Case{8000, 1, 0, false, 0}}) {
        auto file = tmp.path() / "a.wav";
        writeWav(file, c.rate, c.channels, c.frames, c.extra);
        EXPECT_DOUBLE_EQ(SoundFiles::readLengthMs(file), c.ms) << c.rate << " " << c.channels;
    }
}

TEST(SoundFiles, UnreadableFilesHaveNoLength) {
    TempFolder tmp;
    std::ofstream(tmp.path() / "junk.ogg", std::ios::binary) << "OggS this is not a vorbis stream at all";
    // The explicit 16 is needed because the text contains zero bytes; without it the string would
    // end after the fifth character.
    std::ofstream(tmp.path() / "junk.wav", std::ios::binary) << std::string("RIFF\x10\0\0\0WAVEdata", 16);
    EXPECT_LT(SoundFiles::readLengthMs(tmp.path() / "junk.ogg"), 0);
    EXPECT_LT(SoundFiles::readLengthMs(tmp.path() / "junk.wav"), 0);
    EXPECT_LT(SoundFiles::readLengthMs(tmp.path() / "missing.wav"), 0);
}

TEST(SoundFiles, NamesAreFileStemsAndOggWinsOverWav) {
    TempFolder tmp;
    writeWav(tmp.path() / "pop.wav", 22050, 1, 100);
    fs::copy_file(soundsFolder() / "click.ogg", tmp.path() / "pop.ogg");
    writeWav(tmp.path() / "only.wav", 22050, 1, 100);
    std::ofstream(tmp.path() / "notes.txt") << "not a sound";
    SoundFiles files(tmp.path());
    // Four files but two names: the two pop files share one entry, and the text file isn't a
    // sound.
    EXPECT_EQ(files.all().size(), 2u);
    ASSERT_NE(files.find("pop"), nullptr);
    EXPECT_EQ(files.find("pop")->extension(), ".ogg");
    EXPECT_TRUE(files.has("only"));
    EXPECT_FALSE(files.has("notes"));
    // A folder that doesn't exist acts as one without sounds.
    EXPECT_FALSE(SoundFiles(tmp.path() / "absent").has("pop"));
}

// Every sound the game plays by name is shipped, with a length the mixers can read.
TEST(GameSounds, EveryNamedSoundExistsWithALength) {
    RecordingMixer mixer(soundsFolder());
    struct Case {
        const char* name;
        double minMs, maxMs;
    };
    // The bounds are wide, in milliseconds, so a sound may be edited a little but not swapped for
    // one of a quite different length.
    const Case cases[] = {
        {"BGM", 30000, 60000},       {"click", 20, 400},       {"starmc", 200, 2500},        {"sprays", 100, 2000},
        {"scissorsso", 100, 1500},   {"cleanso", 100, 2000},   {"dsound", 100, 2000},        {"clickso", 20, 800},
        {"insertso", 50, 1500},      {"wat1", 1000, 10000},    {"PaoPaoSound", 1000, 10000}, {"timesound", 500, 5000},
        {"Game1Sound", 2000, 15000}, {"GoodSound", 300, 3000}, {"ClickSound", 20, 800},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(mixer.hasSound(c.name)) << c.name;
        double len = mixer.soundLengthMs(c.name);
        EXPECT_GE(len, c.minMs) << c.name;
        EXPECT_LE(len, c.maxMs) << c.name;
    }
}

}  // namespace
}  // namespace engine
