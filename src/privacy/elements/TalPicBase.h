#pragma once
// The built-in pictures of the popups: one shared bitmap each of the library pictures
// "BmpBgDark", "BmpBgHoney", "BmpBtnHoney", "BmpFlagUp" and "BmpFlagDown", made once and
// kept for the run, and the vector clips "VecBgHoney" and "VecBgBlue", made anew on each
// request. Only these names are ever looked up, whatever a description asks for.

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class BitmapData;
class MovieClip;
}  // namespace engine

class TalPicBase {
public:
    static TalPicBase& INS();
    // Drops the registry (its bitmaps were drawn with the previous library and renderer).
    static void resetForTests();

    // The shared picture of that name, or null.
    std::shared_ptr<engine::BitmapData> getPic(std::string_view name) const;
    // A new vector clip of that name, or null for any other name.
    std::shared_ptr<engine::MovieClip> getVec(std::string_view name) const;

    std::map<std::string, std::shared_ptr<engine::BitmapData>, std::less<>> dicPic;

private:
    TalPicBase();
    static std::unique_ptr<TalPicBase>& instance();
};
