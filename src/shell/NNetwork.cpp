/*
 * Pairs a container with a dialog and centres the one on the other. showOffline runs the whole
 * path: check the class, create the pair, show it.
 */
#include "src/shell/NNetwork.h"

#include "engine/display/Stage.h"
#include "engine/library/Library.h"
#include "src/shell/NNetworkDialog.h"

std::shared_ptr<NNetwork> NNetwork::INS;

NNetwork::NNetwork(std::shared_ptr<engine::DisplayObjectContainer> container) : container_(container) {
    engine::Library* library = engine::Library::shared();
    if (library) dialog_ = library->createAs<NNetworkDialog>(NNetworkDialog::LIBRARY_NAME);
    // Falls back to a plain dialog without the library's artwork, so dialog_ is never null after
    // construction.
    if (!dialog_) dialog_ = std::make_shared<NNetworkDialog>();
}

std::shared_ptr<NNetwork> NNetwork::create(const std::shared_ptr<engine::DisplayObjectContainer>& container) {
    // Replaces the previous owner without closing its dialog.
    INS = std::make_shared<NNetwork>(container);
    return INS;
}

bool NNetwork::showOffline(const std::shared_ptr<engine::DisplayObjectContainer>& stage) {
    engine::Library* library = engine::Library::shared();
    if (!library || !library->hasClass(LIBRARY_NAME)) return false;
    create(stage);
    INS->showDialog();
    return true;
}

void NNetwork::showDialog() {
    auto container = container_.lock();
    if (!container || !dialog_) return;
    double w = 1280, h = 768;
    auto* stage = dynamic_cast<engine::Stage*>(container.get());
    // The container may be the stage itself or something placed on it; with neither, 1280 × 768 is
    // used.
    if (!stage) stage = container->stageRaw();
    if (stage) {
        w = stage->stageWidth();
        h = stage->stageHeight();
    }
    // A dialog 600 wide on a 1280 stage lands at x = 340.
    dialog_->setX((w - dialog_->width()) / 2);
    dialog_->setY((h - dialog_->height()) / 2);
    container->addChild(dialog_);
}

void NNetwork::closeDialog() {
    if (dialog_) dialog_->closeGui();
}
