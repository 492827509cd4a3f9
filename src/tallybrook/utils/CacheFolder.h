#pragma once
// Where a cache of the client keeps its files: a folder of its own under "quorvane",
// under the documents folder when an empty probe file "support.tss" can be written there,
// else under the app's private storage. Without the storage decision nothing is probed
// and the cache may neither read nor write.

#include <string>
#include <string_view>

#include "engine/io/FileRoots.h"

class CacheFolder {
public:
    static constexpr const char* PROBE_FILE = "support.tss";

    // "quorvane/moreApps", "quorvane/interstitialAds", "quorvane/installedList".
    static std::string folderFor(std::string_view subfolder);

    // Probes once, at the component's making, and answers where its files go.
    static CacheFolder probe(std::string_view subfolder, bool storageAllowed);

    engine::FileRoot root() const { return root_; }
    const std::string& folder() const { return folder_; }
    // Whether the cache may read and write at all.
    bool usable() const { return usable_; }
    // The path under root() of a file of the cache; "" when `name` is not a plain name.
    std::string pathOf(std::string_view name) const;

private:
    engine::FileRoot root_ = engine::FileRoot::AppStorage;
    std::string folder_;
    bool usable_ = false;
};
