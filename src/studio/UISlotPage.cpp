/*
 * Fills the hidden page's title with the same text key as UISlotPage2, provided that both the root
 * and the text field are found.
 */
#include "src/studio/UISlotPage.h"

#include "engine/display/TextField.h"
#include "src/shell/main.h"
#include "src/studio/UISlotPage2.h"

UISlotPage::UISlotPage() {
    addFrameScript(1, [this] { frame1(); });
}

void UISlotPage::frame1() {
    setVisible(false);
    main* root = main::instanse ? main::instanse : dynamic_cast<main*>(this->root().get());
    auto field = getChildAs<engine::TextField>("txt");
    if (root && field) root->locTx(field, UISlotPage2::TITLE_KEY, 3, true, "caseUp");
}
