/*
 * Fills the popup controller's table of element kinds. Each prefix is stored with a factory that
 * builds a fresh element and hands it over as a display object, so the controller needs no
 * knowledge of the concrete classes.
 */
#include "src/privacy/elements/RegisterElements.h"

#include <memory>

#include "src/privacy/PopupElementKinds.h"
#include "src/privacy/elements/TalAge20Btn.h"
#include "src/privacy/elements/TalAge9Btn.h"
#include "src/privacy/elements/TalButton.h"
#include "src/privacy/elements/TalEf.h"
#include "src/privacy/elements/TalParentsTask.h"
#include "src/privacy/elements/TalPicture.h"
#include "src/privacy/elements/TalScroll.h"
#include "src/privacy/elements/TalText.h"
#include "src/privacy/elements/TalVector.h"

namespace {

// T must derive from engine::DisplayObject and have a default constructor, since the factory
// passes no arguments.
template <class T>
void kind(const char* prefix) {
    PopupElementKinds::add(prefix,
                           [] { return std::static_pointer_cast<engine::DisplayObject>(std::make_shared<T>()); });
}

}  // namespace

void registerPopupElements() {
    kind<TalEf>("ctrl");
    kind<TalPicture>("pic");
    kind<TalVector>("vec");
    kind<TalText>("txt");
    kind<TalButton>("btn");
    kind<TalScroll>("scroll");
    kind<TalAge9Btn>("agebtns9");
    kind<TalAge20Btn>("agebtns20");
    kind<TalParentsTask>("prtask");
}
