/*
 * Ties the classes of the decoration and result screens to library names. The fixed classes bring
 * their own CLASS_NAME, while the stickers share one class under many names.
 */
#include "src/studio/RegisterDecor.h"

#include <string>

#include "engine/library/Library.h"
#include "src/studio/Game3.h"
#include "src/studio/ItemPanel.h"
#include "src/studio/ItemPanelChip.h"
#include "src/studio/ItemPanelTray.h"
#include "src/studio/ShowSkin.h"
#include "src/studio/Stuff.h"
#include "src/studio/ToolBar.h"

void registerDecorClasses(engine::Library& library) {
    library.registerClass<Game3>(Game3::CLASS_NAME);
    library.registerClass<ShowSkin>(ShowSkin::CLASS_NAME);
    library.registerClass<ItemPanel>(ItemPanel::CLASS_NAME);
    library.registerClass<ItemPanelTray>(ItemPanelTray::CLASS_NAME);
    library.registerClass<ItemPanelChip>(ItemPanelChip::CLASS_NAME);
    library.registerClass<ToolBar>(ToolBar::CLASS_NAME);
    // Id 7 becomes "Stuff7", while an id that Stuff::exists() refuses, such as 3, gets no entry.
    for (int id = 1; id <= Stuff::MAX_ID; ++id)
        if (Stuff::exists(id)) library.registerClass<Stuff>(Stuff::classOf(std::to_string(id)));
}
