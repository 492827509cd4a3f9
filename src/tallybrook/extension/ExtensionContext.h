#pragma once
// The native side of the client's device extension, where a system has one: named calls
// that answer a text or fail (by throwing), and status events (a code and a level text).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ExtensionContext {
public:
    using StatusListener = std::function<void(const std::string& code, const std::string& level)>;
    // Opens the context of an extension id; null when the system has none.
    using Factory = std::function<std::shared_ptr<ExtensionContext>(std::string_view extensionId)>;

    virtual ~ExtensionContext() = default;
    virtual std::string call(std::string_view name, const std::vector<std::string>& args = {}) = 0;
    virtual void setStatusListener(StatusListener listener) = 0;
    virtual void dispose() = 0;
};
