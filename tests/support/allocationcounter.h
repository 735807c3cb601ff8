// Counts heap allocations made by the current thread, for tests that prove a hot path
// allocates nothing. The counting operator new lives in allocationcounter.cpp.
#pragma once

#include <cstddef>

namespace halvane::testing {

std::size_t allocationsSoFar();

}  // namespace halvane::testing
