#pragma once
// Opens addresses with xdg-open, started with an argument vector (never through a
// shell) and never waited for: the child is reaped later without blocking.

#include <string>
#include <vector>

#include <sys/types.h>

#include "engine/net/UrlOpener.h"

namespace engine {

class DesktopUrlOpener : public UrlOpener {
public:
    // program is looked up on PATH; tests may name a harmless stand-in.
    explicit DesktopUrlOpener(std::string program = "xdg-open");
    ~DesktopUrlOpener() override;

    // Collects children that have exited; called on every open as well.
    void reapChildren();
    std::size_t runningChildren() const { return children_.size(); }

protected:
    bool launch(const std::string& url, std::string_view window) override;
    void refused(std::string_view url) override;

private:
    std::string program_;
    std::vector<pid_t> children_;
};

}  // namespace engine
