// The system's wish for less motion, for the tests that link tests/support/motion.cpp and route
// the platform's motionReduced through it (--wrap). Off until a test sets it.
#pragma once

namespace tavrin_test {

bool& motionReducedSetting();

}  // namespace tavrin_test
