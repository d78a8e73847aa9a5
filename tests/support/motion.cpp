/*
 * Answers wrapped motionReduced() calls from one shared, test-set flag.
 */
#include "motion.h"

namespace tavrin_test {

bool& motionReducedSetting() {
    static bool reduced = false;
    return reduced;
}

}  // namespace tavrin_test

// C linkage keeps this already mangled name from being mangled again.
extern "C" bool __wrap__Z13motionReducedv() {
    return tavrin_test::motionReducedSetting();
}
