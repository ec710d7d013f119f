#pragma once

// Heap allocations of the calling thread between start and stop, counted by
// the benchmark binary's operator new (AllocationBench.cpp).
namespace vlbench {

void startCountingAllocations();
long stopCountingAllocations();

}  // namespace vlbench
