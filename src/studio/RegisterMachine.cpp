/*
 * Ties the popup, its body, mixer, sparkle, three tubes and hint hand to the library names they
 * declare in CLASS_NAME. Symbol310_518 looks up its body by instance name and type together, and
 * casts the mixer's sparkle to Symbol365_539, so a class and its library name must stay paired
 * here.
 */
#include "src/studio/RegisterMachine.h"

#include "engine/library/Library.h"
#include "src/studio/MachineHintHand.h"
#include "src/studio/Symbol310_518.h"
#include "src/studio/Symbol365_539.h"
#include "src/studio/Symbol6copy3_530.h"
#include "src/studio/Symbol7copy3_538.h"
#include "src/studio/tubecopy4_531.h"
#include "src/studio/tubecopy5_536.h"
#include "src/studio/tubecopy6_537.h"

void registerMachineClasses(engine::Library& library) {
    library.registerClass<Symbol310_518>(Symbol310_518::CLASS_NAME);
    library.registerClass<Symbol6copy3_530>(Symbol6copy3_530::CLASS_NAME);
    library.registerClass<Symbol7copy3_538>(Symbol7copy3_538::CLASS_NAME);
    library.registerClass<Symbol365_539>(Symbol365_539::CLASS_NAME);
    library.registerClass<tubecopy4_531>(tubecopy4_531::CLASS_NAME);
    library.registerClass<tubecopy5_536>(tubecopy5_536::CLASS_NAME);
    library.registerClass<tubecopy6_537>(tubecopy6_537::CLASS_NAME);
    library.registerClass<MachineHintHand>(MachineHintHand::CLASS_NAME);
}
