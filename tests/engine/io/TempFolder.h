/*
 * A test fixture that points the static state of the io classes at a new temporary folder before
 * each test and puts it back afterwards, so tests cannot affect one another.
 */
#pragma once
// A fresh data folder per test, so stores and file roots start empty.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/io/AtomicFile.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FileRoots.h"
#include "engine/io/LocalStore.h"

class TempDataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vay-io-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in pattern, so dir must be taken
        // from it afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        engine::DataFolder::setRoot(dir);
        engine::FileRoots::resetRootPaths();
        engine::LocalStore::dropAllForTests();
    }
    void TearDown() override {
        engine::AtomicFile::simulateCrashBeforeRename(false);
        engine::LocalStore::dropAllForTests();
        engine::FileRoots::resetRootPaths();
        engine::DataFolder::setRoot({});
        // The error_code overload keeps a failed clean-up from throwing.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::filesystem::path dir;
};
