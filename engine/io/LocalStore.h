#pragma once
// Named local key-value stores that persist between runs.
//
// getLocal(name) hands out one shared object per name for the whole run; its
// data() is read from disk on first use. Changes reach the disk at flush(),
// and at every orderly end through flushAll(), which the host calls at exit,
// window close and SIGTERM. Each store is one file under <data>/stores,
// replaced whole on every write, so a crash leaves the last flushed content.
// A file that is damaged or too large is renamed aside ("<file>.corrupt") and the
// store starts empty; a path that cannot be read at all is left alone and the
// store runs in memory for the whole run.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Value.h"

namespace engine {

class LocalStore {
public:
    // A larger store file is not read: it is kept aside as corrupt and the store starts empty.
    static constexpr std::size_t kMaxFileBytes = 16u * 1024u * 1024u;

    static std::shared_ptr<LocalStore> getLocal(const std::string& name);

    // Writes every store handed out so far; true when all of them were written.
    static bool flushAll();

    // Where the store files go (the "stores" folder of the data folder).
    static std::filesystem::path folder();
    // The file name a store name maps to: every byte outside [A-Za-z0-9._-],
    // and a leading ".", is written as %XX, so names never leave the folder
    // and distinct names never share a file.
    static std::string fileNameFor(const std::string& name);

    // Forgets every store object without writing it, as a fresh start of the app
    // would (tests use it to read the files again).
    static void dropAllForTests();

    const std::string& name() const { return name_; }
    ValueMap& data() { return data_; }
    const ValueMap& data() const { return data_; }

    // Writes the store now. False when it could not be written (logged).
    bool flush();
    // Empties the store and removes its file.
    void clear();

    // True when the store's path held something that could not be read (a folder, a
    // link to nothing, a file it may not read): the store then lives in memory only,
    // and the path is never written or removed.
    bool inMemoryOnly() const { return inMemoryOnly_; }

    // Called right before each write, so an owner whose live state is kept
    // elsewhere can put it into data() in time for any flush, flushAll included.
    void setBeforeFlush(std::function<void(LocalStore&)> hook) { beforeFlush_ = std::move(hook); }

    std::filesystem::path filePath() const;

    explicit LocalStore(std::string name);

private:
    void load();

    std::string name_;
    ValueMap data_;
    std::function<void(LocalStore&)> beforeFlush_;
    // What was last read or written, and where, so an unchanged store is not rewritten.
    std::optional<Bytes> persisted_;
    std::filesystem::path persistedAt_;
    bool inMemoryOnly_ = false;
    bool flushRefusalLogged_ = false;
};

}  // namespace engine
