#pragma once
// The no-network dialog's owner, library class "com.nnetwork.NNetwork". Every offline case makes a
// new one on the stage and shows its dialog; INS is the newest. Callers look the class up by name
// first and skip the dialog when this build has none (showOffline does both).

#include <memory>

#include "engine/display/Sprite.h"

namespace engine {
class DisplayObjectContainer;
}

class NNetworkDialog;

class NNetwork : public engine::Sprite {
public:
    static constexpr const char* LIBRARY_NAME = "com.nnetwork.NNetwork";

    // The newest NNetwork (null before the first).
    static std::shared_ptr<NNetwork> INS;

    // Makes a new one for `container` (the stage) with a new dialog, and makes it INS.
    static std::shared_ptr<NNetwork> create(const std::shared_ptr<engine::DisplayObjectContainer>& container);
    // The offline case of a caller: when the shared library has "com.nnetwork.NNetwork", a new
    // NNetwork on `stage` shows its dialog; false when the class is absent.
    static bool showOffline(const std::shared_ptr<engine::DisplayObjectContainer>& stage);

    // Use create(); a bare one has no container and shows nothing.
    explicit NNetwork(std::shared_ptr<engine::DisplayObjectContainer> container = nullptr);

    // Centres the dialog on the container (taken as the stage) and puts it on top of its children.
    void showDialog();
    // Removes the dialog from its parent.
    void closeDialog();

    const std::shared_ptr<NNetworkDialog>& dialog() const { return dialog_; }

    static void resetForTests() { INS.reset(); }

private:
    std::weak_ptr<engine::DisplayObjectContainer> container_;
    std::shared_ptr<NNetworkDialog> dialog_;
};
