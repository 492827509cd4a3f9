#pragma once
// Internal: the objects that listen for frame ticks and the clips whose frame-1 script waits.
// Entries are plain pointers that their objects withdraw on destruction; a pass in progress
// leaves holes instead of shifting, so removal during a pass is safe.

#include <cstddef>
#include <vector>

namespace engine::detail {

template <class T>
class PassRegistry {
public:
    void add(T* p) { items_.push_back(p); }
    void remove(T* p) {
        for (auto& e : items_)
            if (e == p) {
                e = nullptr;
                ++holes_;
                break;
            }
        if (passes_ == 0) compact();
    }
    // Calls fn for each entry present when the pass began, skipping withdrawn ones.
    template <class F>
    void pass(F&& fn) {
        const std::size_t n = items_.size();
        ++passes_;
        for (std::size_t i = 0; i < n; ++i) {
            T* p = items_[i];
            if (p) fn(p);
        }
        --passes_;
        if (passes_ == 0) compact();
    }
    bool empty() const { return items_.size() == holes_; }

private:
    std::vector<T*> items_;
    std::size_t holes_ = 0;
    int passes_ = 0;
    void compact() {
        if (holes_ == 0) return;
        std::size_t w = 0;
        for (std::size_t r = 0; r < items_.size(); ++r)
            if (items_[r]) items_[w++] = items_[r];
        items_.resize(w);
        holes_ = 0;
    }
};

}  // namespace engine::detail

namespace engine {
class DisplayObject;
class MovieClip;
namespace detail {
PassRegistry<DisplayObject>& enterFrameRegistry();
PassRegistry<MovieClip>& pendingFirstFrameRegistry();
}  // namespace detail
}  // namespace engine
