#pragma once
// The result screen: the finished feet in the content clip `con`, saved as a JPEG picture
// ("Vayrelle.jpg") through the save dialog, printed on one page, kept in a slot (`saveBtn`),
// or cleared for a new client (`replayBt`). `btBack` returns to the decoration screen.

#include <memory>

#include "src/studio/StudioScreen.h"

namespace engine {
class BitmapData;
class MouseEvent;
}  // namespace engine

class ShowSkin : public StudioScreen {
public:
    static constexpr const char* CLASS_NAME = "code.ShowSkin";
    static constexpr double SCREEN_X = 725.4, SCREEN_Y = 658.05;
    static constexpr double FEET_X = -106.3, FEET_Y = -308.8, FEET_SCALE = 0.82;
    static constexpr int PICTURE_WIDTH = 1280, PICTURE_HEIGHT = 768;
    static constexpr int JPEG_QUALITY = 80;
    static constexpr const char* FILE_NAME = "Vayrelle.jpg";
    static constexpr const char* PRINT_JOB = "Vayrelle";

    void init() override;

    // The picture of `con` over the design stage's rectangle, on white.
    std::shared_ptr<engine::BitmapData> picture() const;
    void savePicture();
    void print();
    void replay();

    // The slot page's save call; until the slot page exists the slots button opens nothing.
    static std::function<void(engine::DisplayObject& slotPage)> slotSave;

protected:
    void onDispose() override;

private:
    void onDown(engine::MouseEvent& e);
    std::shared_ptr<engine::DisplayObjectContainer> con() const {
        return getChildAs<engine::DisplayObjectContainer>("con");
    }
};
