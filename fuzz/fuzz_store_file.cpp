// Store files as the app finds them on disk: any content opens as a store (empty when it
// cannot be read, the file then kept aside), and whatever was read is written back and
// read again unchanged.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/LocalStore.h"
#include "engine/io/ValueCodec.h"

namespace {

const std::filesystem::path& folder() {
    static const std::filesystem::path dir = [] {
        // Memory-backed when the machine has it: the target writes a file per input.
        std::filesystem::path base = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                         : std::filesystem::temp_directory_path();
        auto d = base / ("vay-fuzz-store-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        engine::DataFolder::setRoot(d);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(engine::DataFolder::root(), ec);
        });
        return d;
    }();
    return dir;
}

}  // namespace

// Refusals are logged; millions of log lines would only slow the run down.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setSink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    folder();
    std::error_code ec;
    std::filesystem::remove_all(engine::LocalStore::folder(), ec);
    std::filesystem::create_directories(engine::LocalStore::folder());
    const auto file = engine::LocalStore::folder() / engine::LocalStore::fileNameFor("fuzz");
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));

    engine::LocalStore::dropAllForTests();
    auto store = engine::LocalStore::getLocal("fuzz");
    if (store->inMemoryOnly()) std::abort();  // a plain file is always readable
    store->data()["written"] = true;
    const auto before = engine::ValueCodec::encode(engine::Value(store->data()));
    if (!before) std::abort();
    if (!store->flush()) std::abort();

    engine::LocalStore::dropAllForTests();
    auto again = engine::LocalStore::getLocal("fuzz");
    const auto after = engine::ValueCodec::encode(engine::Value(again->data()));
    if (!after || *after != *before) std::abort();
    engine::LocalStore::dropAllForTests();
    return 0;
}
