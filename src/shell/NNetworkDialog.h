#pragma once
// The no-network dialog: the library clip "NNetworkDialogMc" with its close button `closeBtn`, its
// OK button `okBtn` (caption `ok_label`) and the message `text_label`. The message and caption are
// drawn in the clip and not localized. A press on either button closes the dialog that holds it,
// so several dialogs open at once each close on their own.

#include "engine/display/MovieClip.h"

class NNetworkDialog : public engine::MovieClip {
public:
    static constexpr const char* LIBRARY_NAME = "NNetworkDialogMc";

    NNetworkDialog();
    void childrenReady() override;

    // Removes the dialog from its parent.
    void closeGui();

private:
    void onButton(engine::Event& event);
};
