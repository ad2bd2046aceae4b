#pragma once

#include <cstdint>

// Counts the heap allocations of the benchmark program while a scope is open: the number of
// calls to operator new and the peak of the bytes live beyond what was live when the scope
// opened. Outside a scope nothing is counted, so timed loops pay one predictable branch per
// allocation. One thread at a time: the counters are plain.
namespace tarvo::bench {

class AllocationScope {
  public:
    AllocationScope();
    ~AllocationScope();
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;

    std::int64_t allocations() const;
    // Peak of the bytes allocated and not yet freed since the scope opened (usable sizes).
    std::int64_t peakBytes() const;
};

}  // namespace tarvo::bench
