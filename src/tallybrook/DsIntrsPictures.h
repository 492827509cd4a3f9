#pragma once
// The house interstitial's built-in pictures, drawn in code so the panel has a frame and a
// close button before (or without) the service's own: DsIntrsFrame150 / DsIntrsFrame177 (a
// rounded frame ring with a clear middle, for 3:2 and 16:9 screens), DsIntrsBtnClose150 /
// DsIntrsBtnClose177 (a round close button) and DsIntrsADS (a placeholder creative).

#include <memory>
#include <string_view>

namespace engine {
class BitmapData;
}  // namespace engine

class DsIntrsPictures {
public:
    // Null for an unknown name.
    static std::shared_ptr<engine::BitmapData> make(std::string_view libraryName);
};
