#include "src/spa/RegisterSpa.h"

#include <initializer_list>

#include "engine/library/Library.h"
#include "src/spa/Symbol10copy_168.h"
#include "src/spa/Symbol17copy3_205.h"
#include "src/spa/Symbol21_120.h"
#include "src/spa/Symbol33_172.h"
#include "src/spa/Symbol34_183.h"
#include "src/spa/Symbol35_140.h"
#include "src/spa/Symbol37_148.h"
#include "src/spa/Symbol43_161.h"
#include "src/spa/Symbol44_184.h"
#include "src/spa/Symbol48_187.h"
#include "src/spa/Symbol54_169.h"
#include "src/spa/Symbol57_177.h"
#include "src/spa/Symbol57copy2_180.h"
#include "src/spa/Symbol58_206.h"
#include "src/spa/ToolLook.h"
#include "src/spa/cover_copy_127.h"
#include "src/spa/cover_nail_126.h"

namespace {

// Registers the class under its own name and under the names of its other arts.
template <class T>
void registerWithArts(engine::Library& library, std::initializer_list<const char*> arts) {
    library.registerClass<T>(T::CLASS_NAME);
    for (const char* art : arts) library.registerClass<T>(art);
}

}  // namespace

void registerSpaClasses(engine::Library& library) {
    library.registerClass<Symbol21_120>(Symbol21_120::CLASS_NAME);
    library.registerClass<cover_nail_126>(cover_nail_126::CLASS_NAME);
    registerWithArts<Symbol17copy3_205>(library, {"Symbol17copy3_205_R"});
    // Spots: one class per behaviour, one library name per foot or nail it is drawn for.
    registerWithArts<Symbol33_172>(library, {"Symbol33_172_R"});
    registerWithArts<Symbol35_140>(
        library, {"Symbol35_140_0", "Symbol35_140_1", "Symbol35_140_2", "Symbol35_140_3", "Symbol35_140_4"});
    registerWithArts<Symbol37_148>(
        library, {"Symbol37_148_5", "Symbol37_148_6", "Symbol37_148_7", "Symbol37_148_8", "Symbol37_148_9"});
    // The feet's soap spots of steps 4, 5 and 7 follow the water's contract (idle at 1, done
    // at 100) with foam for art.
    registerWithArts<Symbol43_161>(library, {"SpaFootFoam_L", "SpaFootFoam_R"});
    registerWithArts<Symbol44_184>(library, {});
    registerWithArts<Symbol34_183>(library, {"Symbol34_183_1", "Symbol34_183_2", "Symbol34_183_3", "Symbol34_183_4"});
    registerWithArts<Symbol48_187>(library, {});
    registerWithArts<Symbol54_169>(library, {"Symbol54_169_R"});
    registerWithArts<Symbol57_177>(library, {"Symbol57_177_R"});
    registerWithArts<Symbol57copy2_180>(library, {"Symbol57copy2_180_R"});
    registerWithArts<Symbol10copy_168>(library, {"Symbol10copy_168_R", "Symbol10copy_168_GL", "Symbol10copy_168_GR"});
    // Timers: the clock of step 2 waits 1000 ms after its end, the hourglass of step 12 2000 ms.
    library.registerClass<Symbol58_206>(Symbol58_206::CLASS_NAME);
    library.registerClass<cover_copy_127>(cover_copy_127::CLASS_NAME);
    // The rub tools' in-use looks, one library name per tool.
    registerWithArts<Symbol1copy22_231>(
        library, {"Symbol1copy22_231_8", "Symbol1copy22_231_9", "Symbol1copy22_231_13", "Symbol1copy22_231_14"});
    registerWithArts<sagedxg_261>(library, {"sagedxg_261_16", "sagedxg_261_18", "sagedxg_261_19"});
}
