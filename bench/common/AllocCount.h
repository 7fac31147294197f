#pragma once
// Heap allocations made by this benchmark binary so far. Linking
// AllocCount.cpp replaces the global operator new with a counting one and
// points GMP's allocation at counting functions.

#include <cstdint>

namespace benchalloc {
uint64_t Count();
}  // namespace benchalloc
