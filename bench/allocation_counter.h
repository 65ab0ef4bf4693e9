// Counts every heap allocation made through operator new in the benchmark binary, so a benchmark
// can report allocations per frame or per step.
#pragma once

#include <cstdint>

namespace grapnel::bench {

/// Allocations made through operator new since the program started.
std::uint64_t AllocationCount();

}  // namespace grapnel::bench
