#include "foundation/RecyclingAllocator.hpp"

#include <gtest/gtest.h>

#include <array>
#include <memory>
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

template <class T, class... Args>
std::shared_ptr<T> make(Args&&... args) {
    return std::allocate_shared<T>(RecyclingAllocator<T>(), std::forward<Args>(args)...);
}

TEST(RecyclingAllocator, AFreedBlockIsTakenBackByTheNextObjectOfItsSizeOnTheThread) {
    if (!detail::kRecycle) GTEST_SKIP() << "the sanitizers see every block come from the heap";
    auto first = make<Payload>();
    first->text = std::string(40, 'x');  // a text of its own on the heap, freed with it
    const void* block = first.get();
    first.reset();

    auto second = make<Payload>();
    EXPECT_EQ(static_cast<const void*>(second.get()), block);
    EXPECT_TRUE(second->text.empty());  // a new object, not the old one
    second.reset();
    auto other = make<SameSizeOtherType>();  // blocks are kept by size, whatever their type
    EXPECT_EQ(static_cast<const void*>(other.get()), block);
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
    EXPECT_EQ(reusedThere, detail::kRecycle);
}

}  // namespace
}  // namespace tarvo::foundation
