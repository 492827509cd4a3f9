#pragma once
// Opening an address outside the app (the browser or the store).
//
// Only http(s) addresses and store links are opened. Store links have no handler
// on a desktop, so they are mapped to the store's web page:
//   market://details?id=X   -> https://play.google.com/store/apps/details?id=X
//   market://search?q=X     -> https://play.google.com/store/search?q=X
//   itms-apps://HOST/PATH   -> https://apps.apple.com/PATH (itunes.apple.com and apps.apple.com)
// Any other market:// or itms-apps:// form is refused, as are file:, javascript:,
// data: and every other scheme, addresses without a host, and addresses holding
// control characters (they could split an argument or a log line).
//
// The game opens through UrlOpener::current(); the host installs the desktop
// opener, tests a RecordingUrlOpener. Until one is installed, addresses are only
// logged, so headless runs never start a browser.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    // window is the target name the game gives ("_blank" for a new window); the
    // desktop browser decides where a page opens, so it is only recorded.
    // Answers whether the address was accepted and handed on.
    bool open(std::string_view url, std::string_view window = {});

    // The address that would be opened for url, or nothing when it is refused.
    static std::optional<std::string> vet(std::string_view url);

    static UrlOpener& current();
    static void setCurrent(UrlOpener* opener);  // nullptr restores the logging default

protected:
    // Called with an address that passed vet().
    virtual bool launch(const std::string& url, std::string_view window) = 0;
    // Called with an address that vet() refused.
    virtual void refused(std::string_view url) {}
};

}  // namespace engine
