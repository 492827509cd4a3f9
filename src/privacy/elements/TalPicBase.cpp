/*
 * Keeps the popup's pictures as bitmaps under their library names and hands them out by name. The
 * first INS() call draws the whole set, so the shared library must hold them by then; a picture
 * missing at that moment stays missing for this instance. Vector backgrounds are not stored but
 * created anew on request.
 */
#include "src/privacy/elements/TalPicBase.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/display/BitmapData.h"
#include "engine/display/MovieClip.h"
#include "engine/library/Library.h"

namespace {

constexpr const char* kPictures[] = {"BmpBgDark", "BmpBgHoney", "BmpBtnHoney", "BmpFlagUp", "BmpFlagDown"};

// The library draws each picture as a clip; it is taken once into pixels at its own size.
std::shared_ptr<engine::BitmapData> drawPicture(const char* name) {
    engine::Library* lib = engine::Library::shared();
    if (!lib || !lib->hasDefinition(name)) {
        engine::log(std::string("\t!!!\t[TalPicBase] no library picture ") + name);
        return nullptr;
    }
    auto clip = lib->create(name);
    if (!clip) return nullptr;
    const engine::Rectangle box = clip->getBounds(clip.get());
    // The bitmap starts at the clip's origin, so the offset counts too: x 2 and width 99.4 give
    // 102 pixels. An empty clip still gets one pixel.
    const int w = std::max(1, static_cast<int>(std::ceil(box.x + box.width)));
    const int h = std::max(1, static_cast<int>(std::ceil(box.y + box.height)));
    auto data = std::make_shared<engine::BitmapData>(w, h, true, 0x00000000);
    data->draw(*clip);
    return data;
}

}  // namespace

std::unique_ptr<TalPicBase>& TalPicBase::instance() {
    static std::unique_ptr<TalPicBase> ins;
    return ins;
}

TalPicBase& TalPicBase::INS() {
    auto& ins = instance();
    if (!ins) ins.reset(new TalPicBase());
    return *ins;
}

// References obtained from INS() dangle after this; the next INS() call draws the pictures again.
void TalPicBase::resetForTests() { instance().reset(); }

TalPicBase::TalPicBase() {
    for (const char* name : kPictures)
        if (auto data = drawPicture(name)) dicPic[name] = std::move(data);
}

// Callers share one bitmap per name, so a change to its pixels shows wherever it is used.
std::shared_ptr<engine::BitmapData> TalPicBase::getPic(std::string_view name) const {
    auto it = dicPic.find(name);
    return it == dicPic.end() ? nullptr : it->second;
}

std::shared_ptr<engine::MovieClip> TalPicBase::getVec(std::string_view name) const {
    if (name != "VecBgHoney" && name != "VecBgBlue") return nullptr;
    engine::Library* lib = engine::Library::shared();
    if (!lib) return nullptr;
    auto clip = lib->createAs<engine::MovieClip>(name);
    // Stopped so that its timeline does not play on.
    if (clip) clip->stop();
    return clip;
}
