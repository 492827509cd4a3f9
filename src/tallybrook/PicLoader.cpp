#include "src/tallybrook/PicLoader.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/display/Bitmap.h"
#include "engine/display/BitmapData.h"
#include "engine/display/DisplayEvents.h"
#include "engine/display/Sprite.h"
#include "engine/io/Digest.h"
#include "engine/media/JpegCodec.h"
#include "engine/media/PngCodec.h"
#include "engine/net/WebService.h"
#include "src/tallybrook/DsIntrsPictures.h"
#include "src/tallybrook/utils/Path.h"
#include "src/tallybrook/utils/SafeName.h"

namespace {

struct BuiltIn {
    const char* name;
    const char* libraryName;
};
// These pictures are put in memory_ by the constructor, so asking for them never touches the disk
// or the network.
constexpr BuiltIn kBuiltIns[] = {
    {PicLoader::FRAME_DEFAULT_150, "DsIntrsFrame150"},
    {PicLoader::FRAME_DEFAULT_177, "DsIntrsFrame177"},
    {PicLoader::CLOSE_DEFAULT_150, "DsIntrsBtnClose150"},
    {PicLoader::CLOSE_DEFAULT_177, "DsIntrsBtnClose177"},
    {PicLoader::ADS_DEFAULT, "DsIntrsADS"},
};

// A side of -1 means "leave as it is". The size is set after the picture, because it is the
// picture that gets stretched.
void applySize(engine::Bitmap& bitmap, int width, int height) {
    if (width != -1) bitmap.setWidth(width);
    if (height != -1) bitmap.setHeight(height);
}

}  // namespace

PicLoader::PicLoader(bool externalWriteAllowed)
    : root_(externalWriteAllowed ? engine::FileRoot::Documents : engine::FileRoot::AppStorage) {
    for (const BuiltIn& b : kBuiltIns) memory_[b.name] = DsIntrsPictures::make(b.libraryName);
    ticker_ = std::make_shared<engine::Sprite>();
    // Callbacks hold this weak token and test it before they touch the loader; the destructor
    // drops the token first, so a late callback does nothing.
    std::weak_ptr<bool> alive = alive_;
    ticker_->addEventListener(engine::DisplayEvents::ENTER_FRAME, [this, alive](engine::Event&) {
        if (alive.lock()) tick();
    });
}

PicLoader::~PicLoader() {
    alive_.reset();
    for (Entry& e : downloads_)
        if (e.loader) engine::WebService::current().cancel(e.loader);
}

bool PicLoader::isBuiltIn(std::string_view name) {
    return std::any_of(std::begin(kBuiltIns), std::end(kBuiltIns), [&](const BuiltIn& b) { return name == b.name; });
}

// Decides what may be fetched at all, since the name is also the download address. It has to be
// the service's upload folder followed by one plain file name.
bool PicLoader::isServicePicture(std::string_view name) {
    const std::string prefix = Path::base() + "images/uploads/";
    if (prefix.size() <= std::string_view("images/uploads/").size()) return false;  // no base address
    if (name.substr(0, prefix.size()) != prefix) return false;
    return SafeName::isPlainName(name.substr(prefix.size()));
}

bool PicLoader::isSecureAddress(std::string_view name) {
    constexpr std::string_view scheme = "https://";
    if (name.size() > MAX_ADDRESS || name.substr(0, scheme.size()) != scheme) return false;
    const std::string_view rest = name.substr(scheme.size());
    const std::size_t hostEnd = rest.find_first_of("/?#");
    const std::string_view host = rest.substr(0, hostEnd);
    if (host.empty()) return false;
    // A host name (and port): no user part, nothing a request line could be split with.
    for (unsigned char c : host)
        if (!(std::isalnum(c) || c == '.' || c == '-' || c == ':')) return false;
    for (unsigned char c : rest)
        if (c <= 0x20 || c == 0x7F || c == '\\') return false;
    return true;
}

bool PicLoader::mayFetch(std::string_view name) { return isServicePicture(name) || isSecureAddress(name); }

std::optional<std::string> PicLoader::fileNameOf(std::string_view name) {
    if (!mayFetch(name)) return std::nullopt;
    // The address never becomes a path itself, whatever it holds.
    return engine::sha256Hex(name);
}

std::shared_ptr<engine::BitmapData> PicLoader::inMemory(const std::string& name) const {
    auto it = memory_.find(name);
    return it == memory_.end() ? nullptr : it->second;
}

std::size_t PicLoader::waitingCount(const std::string& name) const {
    auto it = waiting_.find(name);
    return it == waiting_.end() ? 0 : it->second.size();
}

void PicLoader::replaceBmd(const std::shared_ptr<engine::Bitmap>& bitmap, int width, int height,
                           const std::string& name) {
    if (!bitmap || name.empty()) return;
    if (auto picture = inMemory(name)) {
        bitmap->setBitmapData(picture);
        applySize(*bitmap, width, height);
        return;
    }
    // Neither a built-in nor a picture that may be fetched: nothing to wait for.
    if (!mayFetch(name)) {
        engine::log("[PicLoader] refused picture name " + SafeName::forLog(name));
        return;
    }
    asked_[bitmap.get()] = AskedSize{bitmap, width, height};
    auto& list = waiting_[name];
    const bool listed =
        std::any_of(list.begin(), list.end(), [&](const Waiter& w) { return w.bitmap.lock().get() == bitmap.get(); });
    if (!listed) list.push_back(Waiter{bitmap});
    tryDisk(name);
}

void PicLoader::tryDisk(const std::string& name) {
    const auto file = fileNameOf(name);
    if (!file) return;
    const std::string path = std::string(FOLDER) + "/" + *file;
    const auto bytes = engine::FileRoots::readBytes(root_, path);
    if (!bytes || bytes->empty()) {
        requestDownload(name);
        return;
    }
    // Bytes that are not a picture count as missing: the download replaces the file.
    auto picture = decodePicture(bytes->data(), bytes->size());
    if (!picture) {
        requestDownload(name);
        return;
    }
    // Stored before deliver(), which reads the picture back from memory_.
    memory_[name] = std::move(picture);
    deliver(name);
}

PicLoader::Entry* PicLoader::entryFor(const std::string& name) {
    for (Entry& e : downloads_)
        if (e.name == name) return &e;
    return nullptr;
}

// Only queues; tick() makes the first try. A name already in the queue keeps its count of tries.
void PicLoader::requestDownload(const std::string& name) {
    if (entryFor(name)) return;
    downloads_.push_back(Entry{name});
}

void PicLoader::tick() {
    if (downloads_.empty()) return;
    for (std::size_t i = downloads_.size(); i-- > 0;) {
        Entry& e = downloads_[i];
        if (e.loaded) {
            downloads_.erase(downloads_.begin() + std::ptrdiff_t(i));
            continue;
        }
        if (--e.countdown > 0) continue;
        if (++e.tries > LOADER_MAX_TRY) {
            if (e.loader) engine::WebService::current().cancel(e.loader);
            downloads_.erase(downloads_.begin() + std::ptrdiff_t(i));
            continue;
        }
        e.countdown = e.tries * LOADER_DELAY;
        startTry(e);
    }
}

void PicLoader::startTry(Entry& entry) {
    auto& web = engine::WebService::current();
    // One download per name: a try that starts while the last one still runs restarts it.
    if (entry.loader) web.cancel(entry.loader);
    std::weak_ptr<bool> alive = alive_;
    const std::string name = entry.name;
    entry.loader = web.loadBytes(name, [this, alive, name](const engine::WebResult& result) {
        if (alive.lock()) downloadDone(name, result);
    });
}

void PicLoader::downloadDone(const std::string& name, const engine::WebResult& result) {
    Entry* entry = entryFor(name);
    if (!entry) return;
    // The load is over, so neither tick() nor the destructor should cancel it any more.
    entry->loader = 0;
    // An error or content that is not a picture: the schedule goes on.
    if (!result.ok) return;
    auto picture = decodePicture(result.body.data(), result.body.size());
    if (!picture) return;
    entry->loaded = true;
    memory_[name] = picture;
    if (const auto file = fileNameOf(name)) {
        // What goes to disk is the decoded picture encoded anew, not the bytes received.
        const auto bytes = encodePicture(*picture);
        // A failed write only costs the next run a download.
        if (bytes.empty() || !engine::FileRoots::writeWhole(root_, std::string(FOLDER) + "/" + *file, bytes))
            engine::log("[PicLoader] could not write " + SafeName::forLog(*file));
    }
    deliver(name);
}

void PicLoader::deliver(const std::string& name) {
    auto it = waiting_.find(name);
    if (it == waiting_.end()) return;
    const auto picture = inMemory(name);
    std::vector<Waiter> list = std::move(it->second);
    // The list is taken out of the map before any bitmap is set, so each waiter is served once per
    // request.
    waiting_.erase(it);
    for (auto w = list.rbegin(); w != list.rend(); ++w) {
        auto bitmap = w->bitmap.lock();
        if (!bitmap) continue;
        bitmap->setBitmapData(picture);
        auto asked = asked_.find(bitmap.get());
        if (asked != asked_.end()) {
            // asked_ is keyed by address, and a new bitmap may sit where a dead one was; comparing
            // the weak pointer keeps it from getting the other's size.
            if (asked->second.bitmap.lock() == bitmap) applySize(*bitmap, asked->second.width, asked->second.height);
            asked_.erase(asked);
        }
    }
}

std::shared_ptr<engine::BitmapData> PicLoader::decodePicture(const std::uint8_t* data, std::size_t size) {
    std::optional<engine::ImageBuffer> image;
    // The format is told by the leading bytes and not by the name, which encodePicture() relies
    // on. The size is tested first so that short input is not read past its end.
    if (size >= 8 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G')
        image = engine::PngCodec::decode(data, size);
    else if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        image = engine::JpegCodec::decode(data, size);
    if (!image || image->width <= 0 || image->height <= 0) return nullptr;
    auto bmd = std::make_shared<engine::BitmapData>(image->width, image->height, true, 0);
    bmd->pixels() = std::move(image->argb);
    bmd->markChanged();
    return bmd;
}

std::vector<std::uint8_t> PicLoader::encodePicture(const engine::BitmapData& picture) {
    const std::uint32_t* px = picture.data();
    const std::size_t n = std::size_t(picture.width()) * std::size_t(picture.height());
    const bool opaque = std::all_of(px, px + n, [](std::uint32_t p) { return (p >> 24) == 0xFF; });
    if (opaque)
        return engine::JpegCodec::encode(px, picture.width(), picture.height(), picture.stride(), JPEG_QUALITY,
                                         0xFFFFFF, true);
    return engine::PngCodec::encode(px, picture.width(), picture.height(), picture.stride(), 1);
}
