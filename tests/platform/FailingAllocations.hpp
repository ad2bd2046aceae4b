#pragma once

namespace tarvo::testing {

// Allocations that fail on demand, for a program that links FailingAllocations.cpp: it
// replaces every unaligned form of operator new and delete with malloc and free, and the next
// `count` allocations of the calling thread through them throw std::bad_alloc (the nothrow
// forms answer null).
void failNextAllocations(int count);
// How many of them have not been asked for yet on the calling thread.
int allocationsStillToFail();

}  // namespace tarvo::testing
