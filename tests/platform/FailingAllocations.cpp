#include "platform/FailingAllocations.hpp"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

thread_local int allocationsToFail = 0;

// A block of `size` bytes, or null when it is to fail or there is no memory.
void* allocateUnlessFailing(std::size_t size) noexcept {
    if (allocationsToFail > 0) {
        --allocationsToFail;
        return nullptr;
    }
    return std::malloc(size == 0 ? 1 : size);
}

void* allocateOrFail(std::size_t size) {
    if (void* block = allocateUnlessFailing(size)) return block;
    throw std::bad_alloc();
}

}  // namespace

namespace tarvo::testing {

void failNextAllocations(int count) {
    allocationsToFail = count;
}
int allocationsStillToFail() {
    return allocationsToFail;
}

}  // namespace tarvo::testing

// Every unaligned form, so that no block is taken by one allocator and given back to another.
void* operator new(std::size_t size) {
    return allocateOrFail(size);
}
void* operator new[](std::size_t size) {
    return allocateOrFail(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocateUnlessFailing(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocateUnlessFailing(size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
