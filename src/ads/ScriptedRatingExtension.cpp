/*
 * Records the rating set-up and, given a live host and a library, puts one RateDialog on that host
 * whose choices come back as events through report().
 */
#include "src/ads/ScriptedRatingExtension.h"

#include "engine/core/Log.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/library/Library.h"
#include "src/ads/RateDialog.h"

void ScriptedRatingExtension::setApplicationId(Implementation implementation, const std::string& id) {
    idImplementation = implementation;
    applicationId = id;
}

void ScriptedRatingExtension::showRatingDialog() {
    // Counted first, so requests that bring up no dialog still show in the record.
    ++dialogShows;
    auto host = host_.lock();
    auto* library = engine::Library::shared();
    if (!host || !library || dialog_.lock()) return;
    auto dialog = library->createAs<RateDialog>(RateDialog::LIBRARY_NAME);
    if (!dialog) {
        engine::log("[RateBox] no rating dialog clip");
        return;
    }
    // The dialog's callback holds the service weakly, so a dialog outliving it does nothing. The
    // service must itself be owned by a shared_ptr.
    std::weak_ptr<ScriptedRatingExtension> self = std::static_pointer_cast<ScriptedRatingExtension>(shared_from_this());
    dialog->setName("rateDialog");
    dialog->setTexts(texts);
    dialog->onChoice = [self](const std::string& choice) {
        if (auto me = self.lock()) me->report(choice);
    };
    host->addChild(dialog);
    dialog_ = dialog;
    report(DIALOG_DISPLAYED);
}

void ScriptedRatingExtension::report(const std::string& type) {
    engine::Event event(type);
    dispatchEvent(event);
}
