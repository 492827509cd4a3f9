#pragma once
// The app-group shared-defaults store that the maker's apps on one device share. Enabled only
// on iOS and Mac, once the store has reported that it is ready; this platform has no app-group
// store, so the ready notice never comes, isEnabled() stays false and the operations answer
// as a store that holds nothing. Callers test isEnabled() first.

#include <optional>
#include <string>

class AppGroup {
public:
    static constexpr const char* GROUP_IDENTIFIER = "group.quorvane";

    // Makes the one instance if there is none; later calls keep it.
    static AppGroup& init();
    // Throws std::logic_error("Call init method first") before init().
    static AppGroup& instance();
    static bool hasInstance();

    // Reserved to init(): throws std::logic_error("Instantiate with init() first") without
    // init()'s token.
    explicit AppGroup(const void* token = nullptr);

    bool isEnabled() const { return enabled_; }
    // The stored text for `key`, or nothing.
    std::optional<std::string> getKeyValue(const std::string& key) const;
    // Whether the store took the value.
    bool setKeyValue(const std::string& key, const std::string& value);
    void RemoveKeyValue(const std::string& key);
    void RemoveAll();

    // The store's ready notice: enables the store on a device whose manufacturer string
    // names "Mac" or "iOS" (exact case).
    void onStoreReady();

    // The set-up values handed to the store when it is made.
    const std::string& setupKey() const { return setupKey_; }
    const std::string& storeType() const { return storeType_; }
    int setupCount() const { return setupCount_; }

    // Forgets the instance, as a new run starts.
    static void resetForTests();

private:
    void setUpStore();

    bool enabled_ = false;
    std::string setupKey_;
    std::string storeType_;
    int setupCount_ = 0;
};
