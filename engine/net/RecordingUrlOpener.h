#pragma once
// Records what the game asked to open, for tests; nothing is started.

#include <string>
#include <vector>

#include "engine/net/UrlOpener.h"

namespace engine {

class RecordingUrlOpener : public UrlOpener {
public:
    struct Opened {
        std::string url;  // as it would have been opened (store links mapped)
        std::string window;
    };

    const std::vector<Opened>& opened() const { return opened_; }
    const std::vector<std::string>& refusedUrls() const { return refused_; }
    void clear() {
        opened_.clear();
        refused_.clear();
    }

protected:
    bool launch(const std::string& url, std::string_view window) override {
        opened_.push_back({url, std::string(window)});
        return true;
    }
    void refused(std::string_view url) override { refused_.emplace_back(url); }

private:
    std::vector<Opened> opened_;
    std::vector<std::string> refused_;
};

}  // namespace engine
