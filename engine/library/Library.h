#pragma once
// The clip library: library items by class name (UTF-8: "code.Game1", "Stuff7", "元件6_55").
//
// An item may have a definition (loaded from assets/clips/, see assets/clips/README.md), a
// C++ class, or both. create(name):
//   - class and definition: makes the class, gives it the definition's frames and children
//     (a MovieClip subclass gets the timeline; any other container gets frame 1's children),
//     then calls MovieClip::childrenReady();
//   - definition only: a plain MovieClip (or a SimpleButton for a button item);
//   - class only: the class as its constructor builds it.
// Every object made records its class name (DisplayObject::className()).
//
// Clip files are outside input: each item is checked as it is read (its name a text, every
// number finite and within the bounds below before it is converted) and a bad one is logged
// with its file and skipped. Items that place themselves (directly or through others), nest
// deeper than MAX_NESTING or would make more than MAX_OBJECTS objects are refused too.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/display/ClipDefinition.h"
#include "engine/display/DisplayObject.h"

namespace engine {

class Library {
public:
    using Factory = std::function<std::shared_ptr<DisplayObject>()>;

    static constexpr int MAX_FRAMES = 10000;             // frames of one item
    static constexpr int MAX_NESTING = 32;               // items placed inside items
    static constexpr double MAX_OBJECTS = 100000;        // objects one instance makes, all frames counted
    static constexpr double MAX_COORDINATE = 1e6;        // positions, sizes, offsets
    static constexpr double MAX_SCALE = 1e4;             // scales and colour multipliers
    static constexpr double MAX_TEXT_SIZE = 1000;        // text size, leading, letter spacing

    // `assetRoot` holds clips/ and pictures/.
    explicit Library(std::filesystem::path assetRoot = {});

    const std::filesystem::path& assetRoot() const { return assetRoot_; }
    void setAssetRoot(std::filesystem::path root) { assetRoot_ = std::move(root); }

    // Reads every *.json file under assetRoot/clips (sorted by path). Returns false (and logs
    // each bad file) when a file could not be read; good files are loaded regardless.
    bool loadClips();
    // Reads one file of definitions; false (logged) when unreadable or malformed.
    bool loadFile(const std::filesystem::path& file);
    // Reads definitions from JSON text; picture paths resolve against assetRoot/pictures.
    // False when an item was skipped or refused.
    bool loadText(std::string_view jsonText, std::string_view origin = "<text>");
    // Adds or replaces a definition made in code.
    void addDefinition(ClipDefinition definition);

    void registerFactory(const std::string& name, Factory factory);
    template <class T>
    void registerClass(const std::string& name) {
        registerFactory(name, [] { return std::static_pointer_cast<DisplayObject>(std::make_shared<T>()); });
    }

    bool hasClass(std::string_view name) const;
    bool hasDefinition(std::string_view name) const;
    // Null when there is no definition of that name.
    std::shared_ptr<const ClipDefinition> definition(std::string_view name) const;
    // Null (and a log line) when the name is unknown.
    std::shared_ptr<DisplayObject> create(std::string_view name) const;
    template <class T>
    std::shared_ptr<T> createAs(std::string_view name) const {
        return std::dynamic_pointer_cast<T>(create(name));
    }
    // Every known name (definitions and classes), sorted.
    std::vector<std::string> names() const;

    // The library code reaches when it looks items up by name (set by the host).
    static Library* shared();
    static void setShared(Library* library);

private:
    // Drops (logged) every definition that places itself or nests or grows past the bounds,
    // naming them in `refused`; false when there was one.
    bool refuseUnsound(std::vector<std::string>* refused = nullptr);
    // Definitions a loaded text replaced, with the file each came from.
    using Replaced = std::map<std::string, std::pair<std::shared_ptr<ClipDefinition>, std::string>>;
    static std::string itemLabel(const nlohmann::json& item, std::size_t index);

    std::filesystem::path assetRoot_;
    std::map<std::string, std::shared_ptr<ClipDefinition>, std::less<>> definitions_;
    std::map<std::string, std::string, std::less<>> origins_;  // the file each definition came from
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace engine
