#pragma once
// Character and paragraph format of text; every field may be unset (keeps what is there).

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct TextFormat {
    std::optional<std::string> font;
    std::optional<double> size;
    std::optional<std::uint32_t> color;  // 0xRRGGBB
    std::optional<bool> bold, italic, underline;
    std::optional<std::string> align;  // "left", "center", "right"
    std::optional<double> leading;     // extra space between lines
    std::optional<double> letterSpacing;

    // Fields set in `over` replace ours.
    void merge(const TextFormat& over);
    // Every field set: ours where set, else the field default (Noto Sans 12, black, left, 0).
    TextFormat resolved() const;
    bool operator==(const TextFormat&) const = default;
};

}  // namespace engine
