/*
 * Replaces the program's global unaligned operator new and delete, routing them through allocate
 * and release, which update one set of file-wide counters. An AllocationScope zeroes those
 * counters and turns counting on, and its destructor turns it off. Scopes must not nest: an inner
 * one resets the outer's figures and ends its counting.
 */
#include "Allocations.hpp"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace {

bool counting = false;
std::int64_t allocations = 0;
// Goes negative when blocks from before the scope are freed inside it: freeing 64 bytes, then
// allocating 100, gives a peak of 36.
std::int64_t liveBytes = 0;
std::int64_t peakBytes = 0;

void* allocate(std::size_t size) {
    // malloc(0) may return null, which would look like exhaustion here.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    if (counting) {
        ++allocations;
        liveBytes += static_cast<std::int64_t>(malloc_usable_size(p));
        if (liveBytes > peakBytes) peakBytes = liveBytes;
    }
    return p;
}

void release(void* p) {
    if (p == nullptr) return;
    // The size must be read before free, while the block is still valid.
    if (counting) liveBytes -= static_cast<std::int64_t>(malloc_usable_size(p));
    std::free(p);
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    release(p);
}

namespace tarvo::bench {

AllocationScope::AllocationScope() {
    ::allocations = 0;
    ::liveBytes = 0;
    ::peakBytes = 0;
    ::counting = true;
}

AllocationScope::~AllocationScope() {
    ::counting = false;
}

std::int64_t AllocationScope::allocations() const {
    return ::allocations;
}
std::int64_t AllocationScope::peakBytes() const {
    return ::peakBytes;
}

}  // namespace tarvo::bench
