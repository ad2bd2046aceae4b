#include "foundation/RecyclingAllocator.hpp"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace tarvo::foundation {
namespace {

struct Payload {
    std::array<char, 100> bytes{};
    std::string text;
};
struct SameSizeOtherType {
    std::array<char, sizeof(Payload)> bytes{};
};

// Whether the next block of a size is the one of that size just freed on the thread. Recycled,
// it is. Under AddressSanitizer, which keeps freed memory aside for a while, it never is; under
// ThreadSanitizer, whose heap may hand the block just freed straight back, either may happen, so
// the address shows nothing there.
#if defined(__SANITIZE_THREAD__)
constexpr std::optional<bool> kFreedBlockComesBack = std::nullopt;
#else
constexpr std::optional<bool> kFreedBlockComesBack = detail::kRecycle;
#endif

template <class T, class... Args>
std::shared_ptr<T> make(Args&&... args) {
    return std::allocate_shared<T>(RecyclingAllocator<T>(), std::forward<Args>(args)...);
}

TEST(RecyclingAllocator, AFreedBlockIsTakenBackByTheNextObjectOfItsSizeOnTheThread) {
    auto first = make<Payload>();
    first->text = std::string(40, 'x');  // a text of its own on the heap, freed with it
    const void* block = first.get();
    first.reset();

    auto second = make<Payload>();
    EXPECT_TRUE(second->text.empty());  // a new object, not the old one
    const bool secondReused = static_cast<const void*>(second.get()) == block;
    second.reset();
    auto other = make<SameSizeOtherType>();  // blocks are kept by size, whatever their type
    const bool otherReused = static_cast<const void*>(other.get()) == block;
    if (!kFreedBlockComesBack) GTEST_SKIP() << "the thread sanitizer's heap may reuse a block";
    EXPECT_EQ(secondReused, *kFreedBlockComesBack);
    EXPECT_EQ(otherReused, *kFreedBlockComesBack);
}

TEST(RecyclingAllocator, ABlockFreedOnAnotherThreadServesThatThread) {
    auto made = make<Payload>();
    made->text = "made here";
    const void* block = made.get();
    bool reusedThere = false;
    std::string readThere;
    std::thread worker([&] {
        readThere = made->text;
        made.reset();
        auto again = make<Payload>();
        reusedThere = static_cast<const void*>(again.get()) == block;
    });
    worker.join();
    EXPECT_EQ(readThere, "made here");
    if (kFreedBlockComesBack) {
        EXPECT_EQ(reusedThere, *kFreedBlockComesBack);
    }
}

}  // namespace
}  // namespace tarvo::foundation
