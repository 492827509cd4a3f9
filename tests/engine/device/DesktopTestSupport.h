/*
 * Gives desktop tests a fixture with a throwaway home folder and helpers to write its folder
 * settings and read files back. SetUp() creates the home but not the config folder or Documents,
 * so a test can tell what the code under test created. Tests pass places to that code to keep it
 * inside root.
 */
#pragma once
// A temporary home for each test, so nothing lands in the real home folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/device/UserFolders.h"

class TempHome : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vay-desktop-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        places.home = root / "home";
        places.configHome = places.home / ".config";
        std::filesystem::create_directories(places.home);
    }
    void TearDown() override {
        // The error code overload keeps a failed cleanup from throwing out of TearDown().
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    void writeUserDirs(const std::string& text) {
        std::filesystem::create_directories(places.configHome);
        std::ofstream(places.configHome / "user-dirs.dirs") << text;
    }

    static std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::string readText(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::vector<std::string> names(const std::filesystem::path& folder) {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            out.push_back(entry.path().filename().string());
        }
        // Directory iteration has no fixed order, so sorting makes lists comparable. A folder that
        // cannot be opened gives an empty list.
        std::sort(out.begin(), out.end());
        return out;
    }

    std::filesystem::path root;
    engine::UserFolderPlaces places;
};
