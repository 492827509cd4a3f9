#pragma once
// The game's sounds on disk: one file per library name, the name being the
// file stem ("BGM.ogg" is "BGM"). OGG Vorbis and WAV are read; when both exist
// for one name the OGG file is used.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class SoundFiles {
public:
    SoundFiles() = default;
    explicit SoundFiles(const std::filesystem::path& folder) { scan(folder); }

    // Adds the folder's sound files (not its subfolders); a missing folder adds nothing.
    void scan(const std::filesystem::path& folder);

    bool has(std::string_view name) const { return files_.find(name) != files_.end(); }
    // Null when there is no such sound.
    const std::filesystem::path* find(std::string_view name) const;
    const std::map<std::string, std::filesystem::path, std::less<>>& all() const { return files_; }

    // Length in ms from the file's headers alone (WAV format and data chunks,
    // Vorbis identification header and last page's granule); negative when it
    // can't be told.
    static double readLengthMs(const std::filesystem::path& file);

private:
    std::map<std::string, std::filesystem::path, std::less<>> files_;
};

}  // namespace engine
