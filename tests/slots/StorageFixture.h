/*
 * Gives a storage test its own data folder and clears what the engine holds in memory around it.
 * Setup points the engine at the folder first and then drops paths, stores and scheduled work left
 * from before; teardown drops pending work and stores before it deletes the folder. The static
 * helpers read and write the bytes behind the storage classes, so a test can check or damage a
 * file directly.
 */
#pragma once
// A fresh, empty data folder for each test, so the app's storage and the local stores start
// empty, with helpers to look at the raw files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "engine/anim/Scheduler.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FileRoots.h"
#include "engine/io/LocalStore.h"

class StorageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id keeps parallel runs apart and the counter keeps tests of one run apart.
        dir = std::filesystem::temp_directory_path() /
              ("vay-slots-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::DataFolder::setRoot(dir);
        engine::FileRoots::resetRootPaths();
        engine::LocalStore::dropAllForTests();
        engine::Scheduler::instance().resetForTests();
    }
    void TearDown() override {
        engine::Scheduler::instance().resetForTests();
        engine::LocalStore::dropAllForTests();
        engine::DataFolder::setRoot({});
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    static std::filesystem::path storagePath(const std::string& name) {
        return engine::FileRoots::rootPath(engine::FileRoot::AppStorage) / name;
    }
    static std::string rawFile(const std::string& name) {
        auto bytes = engine::FileRoots::readBytes(engine::FileRoot::AppStorage, name);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
    }
    static void writeRaw(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(engine::FileRoots::writeWhole(
            engine::FileRoot::AppStorage, name,
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())));
    }
    // The length-prefixed form of a text.
    static std::string prefixed(const std::string& text) {
        // High byte first: 299 bytes of text begin with 0x01 0x2B. The count reaches 65,535.
        std::string out;
        out += static_cast<char>((text.size() >> 8) & 0xFF);
        out += static_cast<char>(text.size() & 0xFF);
        return out + text;
    }

    std::filesystem::path dir;
};
