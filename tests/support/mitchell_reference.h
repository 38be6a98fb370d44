// The Mitchell-Netravali (B = C = 1/3) two-pass shrink written plainly in double precision, for
// the tests and the benchmarks to hold the fast one to. Same contract as shrink_mitchell.
#pragma once

#include "platform/platform.h"

namespace huebox::test {

Picture reference_mitchell(const Picture& picture, int width, int height);

}  // namespace huebox::test
