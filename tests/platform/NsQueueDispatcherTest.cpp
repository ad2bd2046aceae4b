#include "platform/NsQueueDispatcher.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "foundation/Failure.hpp"
#include "platform/headless/ManualMainQueue.hpp"

namespace tarvo::platform {
namespace {

TEST(NsQueueDispatcher, PostsAndNeverRunsInline) {
    auto queue = std::make_shared<headless::ManualMainQueue>();
    NsQueueDispatcher dispatcher(queue);
    bool ran = false;
    dispatcher.dispatch([&] { ran = true; });
    EXPECT_FALSE(ran);
    queue->runUntilIdle();
    EXPECT_TRUE(ran);
    EXPECT_THROW(NsQueueDispatcher().dispatch([] {}), foundation::Failure);
}

TEST(MainThreadDispatcher, IsHandedOutOnTheMainThreadOnly) {
    auto queue = std::make_shared<headless::ManualMainQueue>();
    MainThreadDispatcher holder("ApplicationDispatcher", queue);
    EXPECT_EQ(holder.get().dispatchQueue(), queue);

    std::optional<foundation::Failure> failure;
    std::thread([&] {
        try {
            holder.get().dispatch([] {});
        } catch (const foundation::Failure& f) {
            failure = f;
        }
    }).join();
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->typeName(), "IllegalThreadAccess");
    EXPECT_NE(failure->messageOrNull().find("ApplicationDispatcher"), std::string::npos);
    EXPECT_EQ(queue->pending(), 0u);
}

}  // namespace
}  // namespace tarvo::platform
