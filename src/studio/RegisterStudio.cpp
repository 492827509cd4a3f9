/*
 * Ties the polish chain's screens, feet, nails, swatch clips and tools to library names. Most
 * entries pair one class with its own CLASS_NAME, while the nails and the decoration clips put a
 * single class behind several names.
 */
#include "src/studio/RegisterStudio.h"

#include <string>

#include "engine/library/Library.h"
#include "src/studio/CareTool.h"
#include "src/studio/ColorPath.h"
#include "src/studio/ColorRect.h"
#include "src/studio/DecorationClip.h"
#include "src/studio/Game1.h"
#include "src/studio/Game2.h"
#include "src/studio/HandSkin.h"
#include "src/studio/MachineColorClip.h"
#include "src/studio/NailBox.h"
#include "src/studio/NailClip.h"
#include "src/studio/Sparkle.h"

void registerStudioClasses(engine::Library& library) {
    library.registerClass<Game1>(Game1::CLASS_NAME);
    library.registerClass<Game2>(Game2::CLASS_NAME);
    library.registerClass<HandSkin>(HandSkin::CLASS_NAME);
    library.registerClass<NailBox>(NailBox::CLASS_NAME);
    library.registerClass<MachineColorClip>(MachineColorClip::CLASS_NAME);
    library.registerClass<ColorRect>(ColorRect::CLASS_NAME);
    library.registerClass<ColorPath>(ColorPath::CLASS_NAME);
    library.registerClass<CareTool>(CareTool::CLASS_NAME);
    library.registerClass<Sparkle>(Sparkle::CLASS_NAME);
    // Each shape gets one entry per nail, counted from 0: "StudioNail_round_0",
    // "StudioNail_round_1" and so on up to HandSkin::NAILS - 1. A new shape needs its name in this
    // list.
    for (const char* shape : {"round", "square", "almond", "pointed"})
        for (int i = 0; i < HandSkin::NAILS; ++i)
            library.registerClass<NailClip>(std::string("StudioNail_") + shape + "_" + std::to_string(i));
    // The four names differ in the library but share the behaviour of DecorationClip.
    for (const char* name : {"StudioHint", "StudioDecoration", "StudioDecorationTall", "StudioDecorationSmall"})
        library.registerClass<DecorationClip>(name);
}
