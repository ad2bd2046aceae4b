#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstddef>
#include <new>

namespace tarvo::foundation {

// An allocator for small objects made and freed at a high rate (a bus request, an observer's
// slot, a single-value stream's state): a freed block goes onto a short list kept by the thread
// that freed it, and the next object of the same size made on that thread takes it back, which
// costs a few instructions where the general heap costs over a hundred.
//
// - Only single objects are recycled; arrays go to the heap.
// - Lists are per block size and per thread, so no locking; a block may be freed on another
//   thread than the one that made it (it joins that thread's list).
// - A list holds at most kKeptPerSize blocks; the rest go back to the heap. A thread's blocks go
//   back to the heap when it ends, and blocks freed after that (by destructors that run later in
//   the thread's exit) go straight to the heap.
// - Under AddressSanitizer and ThreadSanitizer every block comes from the heap, so that their
//   checks see every object's lifetime.
template <class T>
struct RecyclingAllocator;

namespace detail {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kRecycle = false;
#else
inline constexpr bool kRecycle = true;
#endif

inline constexpr unsigned kKeptPerSize = 32;

struct FreeBlock {
    FreeBlock* next;
};

// Plain data, so it stays readable while the thread's other thread-local objects are destroyed.
struct FreeBlocks {
    FreeBlock* head = nullptr;
    unsigned count = 0;
    bool watched = false;  // the thread's end has been arranged to empty the list
    bool closed = false;   // the thread is ending: nothing more is kept
};

template <std::size_t Size>
FreeBlocks& freeBlocks() {
    // Initial-exec: read at a fixed offset from the thread pointer, without a call.
    [[gnu::tls_model("initial-exec")]] static thread_local constinit FreeBlocks blocks;
    return blocks;
}

// Empties the list when the thread ends. Made on the first block kept, so that it is destroyed
// before every thread-local object made earlier, whose destructors may still free blocks.
template <std::size_t Size>
[[gnu::noinline]] void watchThreadEnd() {
    struct Emptier {
        ~Emptier() {
            FreeBlocks& blocks = freeBlocks<Size>();
            blocks.closed = true;
            while (FreeBlock* block = blocks.head) {
                blocks.head = block->next;
                ::operator delete(block);
            }
            blocks.count = 0;
        }
    };
    static thread_local Emptier emptier;
    (void)emptier;
    freeBlocks<Size>().watched = true;
}

template <std::size_t Size>
void* takeBlock() {
    if constexpr (kRecycle) {
        FreeBlocks& blocks = freeBlocks<Size>();
        if (FreeBlock* block = blocks.head) {
            blocks.head = block->next;
            --blocks.count;
            return block;
        }
    }
    return ::operator new(Size);
}

template <std::size_t Size>
void giveBlock(void* p) noexcept {
    if constexpr (kRecycle) {
        FreeBlocks& blocks = freeBlocks<Size>();
        if (!blocks.closed && blocks.count < kKeptPerSize) {
            if (!blocks.watched) watchThreadEnd<Size>();
            blocks.head = ::new (p) FreeBlock{blocks.head};
            ++blocks.count;
            return;
        }
    }
    ::operator delete(p);
}

}  // namespace detail

template <class T>
struct RecyclingAllocator {
    using value_type = T;

    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "over-aligned objects");

    RecyclingAllocator() noexcept = default;
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}

    // Sizes are rounded to 16 bytes, so that objects of nearby sizes share a list.
    static constexpr std::size_t kBlockSize =
        ((sizeof(T) < sizeof(detail::FreeBlock) ? sizeof(detail::FreeBlock) : sizeof(T)) + 15) /
        16 * 16;

    T* allocate(std::size_t n) {
        if (n != 1) return static_cast<T*>(::operator new(n * sizeof(T)));
        return static_cast<T*>(detail::takeBlock<kBlockSize>());
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n != 1) {
            ::operator delete(p);
            return;
        }
        detail::giveBlock<kBlockSize>(p);
    }

    template <class U>
    bool operator==(const RecyclingAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace tarvo::foundation
