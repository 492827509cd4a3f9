#pragma once

#include <cstdint>

namespace engine {

// Refers to one tween; stale once it has ended or been killed.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::uint64_t id) : id_(id) {}

    void kill() const;  // no onComplete
    bool active() const;
    std::uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

private:
    std::uint64_t id_ = 0;
};

}  // namespace engine
