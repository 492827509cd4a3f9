#pragma once
// The language picker: a small box showing the current entry's flag and name, with a grid of
// flag buttons (one per entry) that fades in above the box while the pointer is over it, or
// after a press on the box (touch screens have no hover); a list opened by a press stays open
// until a flag is chosen, the box is pressed again or a press lands elsewhere. A tap on a flag
// hands that entry to the localizer's language change.
//
// The box is the library clip "LocComboBoxMc" (frame 1 closed, frame 2 open; children `flag`
// and `txt`); the grid lives in `popup`, a container added last so it lies above the box. The
// popup opens and closes by 0.5 of opacity per displayed frame, and the frame step runs only
// while the picker is on the stage.

#include <memory>
#include <string>
#include <vector>

#include "engine/display/MovieClip.h"
#include "src/localization/LocPicker.h"
#include "src/localization/Localization.h"

namespace engine {
class Event;
class Library;
class MouseEvent;
class Sprite;
}  // namespace engine

class LocBtnMc;

class McComboBox : public engine::MovieClip, public LocPicker {
public:
    static constexpr const char* CLIP_NAME = "LocComboBoxMc";
    static constexpr const char* BUTTON_NAME = "LocBtnMc";
    // The flag frame shown when an entry's own flag label is missing.
    static constexpr const char* FALLBACK_FLAG = "gg";
    // The grid's row pitch: each flag button is a finger tall.
    static constexpr double ROW_HEIGHT = 44;

    // Builds the picker from `library`'s "LocComboBoxMc" (null when the library lacks it).
    // The library makes the flag buttons as entries are added, so it must outlive that.
    static std::shared_ptr<McComboBox> create(engine::Library& library, Localization& owner,
                                              Localization::LanguageChange change, int columns, std::string alignment);

    McComboBox(engine::Library& library, Localization& owner, Localization::LanguageChange change, int columns,
               std::string alignment);
    ~McComboBox() override;

    // --- LocPicker ---
    void addLang(const std::shared_ptr<const LocLanguage>& entry) override;
    void redrawChosenLang(const LocLanguage& entry) override;
    std::shared_ptr<engine::DisplayObject> displayObject() override { return self(); }

    // The opening and closing step, once per displayed frame.
    void step();
    // Hands the entry to the language change, then closes the popup at once.
    void choose(const std::shared_ptr<const LocLanguage>& entry);

    const std::shared_ptr<engine::Sprite>& popup() const { return popup_; }
    const std::vector<std::shared_ptr<LocBtnMc>>& buttons() const { return buttons_; }
    bool wantsOpen() const { return wantOpen_; }
    // Opened by a press (stays open when the pointer leaves).
    bool pinned() const { return pinned_; }
    int columns() const { return columns_; }
    const std::string& alignment() const { return alignment_; }

private:
    engine::Library* library_;
    Localization& owner_;
    Localization::LanguageChange change_;
    int columns_;
    std::string alignment_;
    std::shared_ptr<engine::Sprite> popup_;
    bool wantOpen_ = false;
    bool pinned_ = false;
    std::weak_ptr<engine::DisplayObject> stage_;
    std::vector<std::shared_ptr<LocBtnMc>> buttons_;

    void build();
    void closeNow();
    void onOver(engine::MouseEvent& e);
    void onOut(engine::MouseEvent& e);
    void onDown(engine::MouseEvent& e);
    void onStageDown(engine::MouseEvent& e);
    void closeSoon();
    void onEnterFrame(engine::Event& e);
    void onAddedToStage(engine::Event& e);
    void onRemovedFromStage(engine::Event& e);
};
