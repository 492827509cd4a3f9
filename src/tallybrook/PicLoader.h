#pragma once
// The pictures of the house interstitial: the creative, the frame, the close button and
// the template's picture elements. A picture is named by its address or by one of five
// built-in names. Answers from memory, else from its own file on the device, else by
// downloading with up to LOADER_MAX_TRY tries spaced in frames; bitmaps that ask for a
// picture that is not there yet wait and receive it, at the size they asked for, when it
// arrives. Downloads stay in memory for the run and are written to files for later runs,
// whatever the advertising-consent decision (only the folder follows the owner's probe).
//
// Names come from the service's replies, so an address is used only when it points at the
// service's own pictures ("images/uploads/" + a plain name); anything else is refused
// before it can become a file name or a request.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Value.h"
#include "engine/io/FileRoots.h"
#include "engine/net/WebResult.h"

namespace engine {
class Bitmap;
class BitmapData;
class Sprite;
}  // namespace engine

class PicLoader {
public:
    static constexpr int LOADER_DELAY = 2 * 30;
    static constexpr int LOADER_MAX_TRY = 5;
    static constexpr const char* FOLDER = "tallybrook/interstitialAds/images";

    static constexpr const char* FRAME_DEFAULT_150 = "frame_default_150";
    static constexpr const char* FRAME_DEFAULT_177 = "frame_default_177";
    static constexpr const char* CLOSE_DEFAULT_150 = "close_default_150";
    static constexpr const char* CLOSE_DEFAULT_177 = "close_default_177";
    static constexpr const char* ADS_DEFAULT = "ads_default";

    // JPEG quality for the image extension's value 1 (its best).
    static constexpr int JPEG_QUALITY = 90;

    explicit PicLoader(bool externalWriteAllowed);
    ~PicLoader();
    PicLoader(const PicLoader&) = delete;
    PicLoader& operator=(const PicLoader&) = delete;

    // Gives the bitmap the named picture now or when it arrives, then sets its width and
    // height to the values that are not −1.
    void replaceBmd(const std::shared_ptr<engine::Bitmap>& bitmap, int width, int height, const std::string& name);

    // Longest picture address taken from a reply.
    static constexpr std::size_t MAX_ADDRESS = 2048;

    // The file name of a picture: the SHA-256 of its address in hexadecimal; nothing for a
    // name that may not be fetched.
    static std::optional<std::string> fileNameOf(std::string_view name);
    // Whether the name may be fetched: an address of the service's uploaded pictures, or a
    // well-formed https address on any host (creatives may live on a delivery network).
    static bool mayFetch(std::string_view name);
    static bool isServicePicture(std::string_view name);
    static bool isSecureAddress(std::string_view name);
    static bool isBuiltIn(std::string_view name);

    engine::FileRoot root() const { return root_; }
    // The picture in memory, or null.
    std::shared_ptr<engine::BitmapData> inMemory(const std::string& name) const;

    // --- for tests ---
    struct Entry {
        std::string name;
        bool loaded = false;
        int countdown = 0;
        int tries = 0;
        engine::WebHandle loader = 0;
    };
    const std::vector<Entry>& downloads() const { return downloads_; }
    std::size_t waitingCount(const std::string& name) const;
    // One frame tick, as the display's enter-frame gives it.
    void tick();

    // Bytes as a picture: PNG or JPEG; nothing when they are neither.
    static std::shared_ptr<engine::BitmapData> decodePicture(const std::uint8_t* data, std::size_t size);
    // The bytes a picture is kept in: JPEG, or PNG when it has transparent pixels (a JPEG
    // would give a round close button a square background in the next run).
    static std::vector<std::uint8_t> encodePicture(const engine::BitmapData& picture);

private:
    struct Waiter {
        std::weak_ptr<engine::Bitmap> bitmap;
    };
    struct AskedSize {
        std::weak_ptr<engine::Bitmap> bitmap;
        int width = -1;
        int height = -1;
    };

    void tryDisk(const std::string& name);
    void requestDownload(const std::string& name);
    void startTry(Entry& entry);
    void downloadDone(const std::string& name, const engine::WebResult& result);
    void deliver(const std::string& name);
    Entry* entryFor(const std::string& name);

    engine::FileRoot root_ = engine::FileRoot::AppStorage;
    std::unordered_map<std::string, std::shared_ptr<engine::BitmapData>> memory_;
    std::unordered_map<std::string, std::vector<Waiter>> waiting_;
    std::unordered_map<const engine::Bitmap*, AskedSize> asked_;
    std::vector<Entry> downloads_;
    std::shared_ptr<engine::Sprite> ticker_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
