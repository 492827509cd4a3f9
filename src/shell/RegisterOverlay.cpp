/*
 * Binds the overlay's library names to their C++ classes. LeaveUiCaption and PointerWidget
 * register families of names themselves, while the other four classes each go in under a single
 * LIBRARY_NAME.
 */
#include "src/shell/RegisterOverlay.h"

#include "engine/library/Library.h"
#include "src/shell/LeaveUiCaption.h"
#include "src/shell/LoadingCover.h"
#include "src/shell/NNetwork.h"
#include "src/shell/NNetworkDialog.h"
#include "src/shell/PointerWidget.h"
#include "src/shell/Symbol127_6.h"

void registerOverlayClasses(engine::Library& library) {
    LeaveUiCaption::registerCaptions(library);
    library.registerClass<NNetworkDialog>(NNetworkDialog::LIBRARY_NAME);
    library.registerClass<NNetwork>(NNetwork::LIBRARY_NAME);
    PointerWidget::registerWidgets(library);
    library.registerClass<LoadingCover>(LoadingCover::LIBRARY_NAME);
    library.registerClass<Symbol127_6>(Symbol127_6::LIBRARY_NAME);
}
